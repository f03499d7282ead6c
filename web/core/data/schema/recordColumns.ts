/**
 * The bookkeeping columns every data table carries, in this order, right after
 * its own columns. Encryption, the change log and tombstones all rely on them.
 */
export const RECORD_COLUMNS = [
  'enc_payload',
  'dek_iv',
  'dek_cipher',
  'updated_at',
  'created_at',
  'is_dirty',
  '_deleted',
  'deleted_at',
] as const;

/** The column definitions of `RECORD_COLUMNS`, to splice into a CREATE TABLE. */
export const RECORD_COLUMNS_SQL = [
  'enc_payload TEXT',
  'dek_iv TEXT',
  'dek_cipher TEXT',
  'updated_at TEXT',
  'created_at TEXT',
  'is_dirty INTEGER DEFAULT 0',
  '_deleted INTEGER DEFAULT 0',
  'deleted_at TEXT',
].join(',\n  ');
