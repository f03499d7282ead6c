/**
 * The database's own settings and cursors as text. The journal-mode line is
 * skipped by the runner: the SQL bridge decides the journal mode.
 */
export const CREATE_META = `
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS _meta (
  key TEXT PRIMARY KEY,
  value TEXT
);
`;

/** The change log: one row per local change the server has not confirmed yet. */
export const CREATE_SYNC_LOG = `
CREATE TABLE IF NOT EXISTS sync_log (
  id TEXT PRIMARY KEY,
  store_name TEXT NOT NULL,
  record_id TEXT NOT NULL,
  operation TEXT NOT NULL,
  payload TEXT,
  base_version INTEGER DEFAULT 0,
  status TEXT DEFAULT 'pending',
  retry_count INTEGER DEFAULT 0,
  last_error TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_sync_log_status ON sync_log (status, created_at ASC);
CREATE INDEX IF NOT EXISTS idx_sync_log_store ON sync_log (store_name, status);
CREATE INDEX IF NOT EXISTS idx_sync_log_record ON sync_log (store_name, record_id);
`;

/** Failure kinds, the retry schedule and the server's copy reported with a failure. */
export const SYNC_LOG_STEP_122 = `
ALTER TABLE sync_log ADD COLUMN failure_kind TEXT;
ALTER TABLE sync_log ADD COLUMN next_attempt_at TEXT;
ALTER TABLE sync_log ADD COLUMN sent_count INTEGER DEFAULT 0;
ALTER TABLE sync_log ADD COLUMN synced_at TEXT;
ALTER TABLE sync_log ADD COLUMN base_updated_at TEXT;
ALTER TABLE sync_log ADD COLUMN server_copy TEXT;
CREATE INDEX IF NOT EXISTS idx_sync_log_record_id ON sync_log (record_id);
`;
