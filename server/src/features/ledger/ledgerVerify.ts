/**
 * Checking the ledger: the walk over every entry that finds the first one missing, changed or out of
 * order; checkpoints (the last entry's number and code at a moment, e-mailed to the school); and
 * the comparison of a number and code from such an e-mail.
 */
import type { LedgerProblem, LedgerVerification } from '@qen/contract';
import type { Services } from '../../graphql/context.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { sendMail } from '../../shared/accounts.js';
import { GENESIS, entryCode, entryOfRow, keyIdOf, ledgerHead, type LedgerRow } from './ledgerChain.js';

export interface LedgerCheckpoint {
  id: string;
  seq: number;
  hash: string;
  at: string;
  emailedTo: string | null;
  emailedAt: string | null;
}

/** How many missing numbers an answer lists; a larger gap is still reported by its first number. */
const MAX_MISSING_LISTED = 200;

/**
 * Walks the school's ledger in order. An entry is EDITED when its code no longer matches its content
 * (entries signed with an earlier key cannot be recomputed and are only counted in `otherKey`),
 * OUT_OF_ORDER when it does not carry its own number or does not chain to the entry before, and a
 * number up to the last one written that has no entry is MISSING. Checkpoints then compare the codes
 * they kept with the entries now.
 */
export function verifyLedger(
  storage: Storage,
  schoolId: string,
  key: string | null,
  nowMs: number,
): LedgerVerification {
  const head = ledgerHead(storage, schoolId);
  const currentKeyId = key ? keyIdOf(key) : null;
  const missing: number[] = [];
  let firstBrokenSeq: number | null = null;
  let problem: LedgerProblem | null = null;
  const broken = (seq: number, kind: LedgerProblem) => {
    if (firstBrokenSeq === null) {
      firstBrokenSeq = seq;
      problem = kind;
    }
  };
  const noteMissing = (seq: number) => {
    if (missing.length < MAX_MISSING_LISTED) missing.push(seq);
    broken(seq, 'MISSING');
  };
  let expected = 1;
  let previous = GENESIS;
  let checked = 0;
  let otherKey = 0;
  let seenSigned = false;
  const rows = storage.db
    .prepare('SELECT seq, content, prev, hash, key_id FROM ledger_entries WHERE school_id = ? ORDER BY seq')
    .iterate(schoolId) as IterableIterator<Pick<LedgerRow, 'seq' | 'content' | 'prev' | 'hash' | 'key_id'>>;
  for (const row of rows) {
    checked += 1;
    const afterGap = row.seq > expected;
    for (; expected < row.seq; expected += 1) noteMissing(expected);
    let recomputed: string | null;
    // Once entries are signed, an unsigned one after them was written by someone without the key.
    if (row.key_id === null && seenSigned && key) recomputed = '';
    else if (row.key_id === null) recomputed = entryCode(row.prev, row.content, null);
    else if (row.key_id === currentKeyId) recomputed = entryCode(row.prev, row.content, key);
    else {
      recomputed = null;
      otherKey += 1;
    }
    const entry = entryOfRow(row);
    if (!entry || (recomputed !== null && recomputed !== row.hash)) broken(row.seq, 'EDITED');
    else if (entry.seq !== row.seq || (!afterGap && row.prev !== previous)) broken(row.seq, 'OUT_OF_ORDER');
    previous = row.hash;
    expected = row.seq + 1;
    if (row.key_id !== null) seenSigned = true;
  }
  for (; expected <= head.lastSeq; expected += 1) noteMissing(expected);

  const checkpoints = checkpointsOf(storage, schoolId, Number.MAX_SAFE_INTEGER);
  const codeAt = storage.db.prepare('SELECT hash FROM ledger_entries WHERE school_id = ? AND seq = ?');
  const checkpointMismatches = checkpoints
    .filter((cp) => (codeAt.get(schoolId, cp.seq) as { hash: string } | undefined)?.hash !== cp.hash)
    .map((cp) => cp.seq)
    .sort((a, b) => a - b);
  if (firstBrokenSeq === null && checkpointMismatches.length > 0)
    broken(checkpointMismatches[0], 'CHECKPOINT_MISMATCH');
  return {
    ok: firstBrokenSeq === null,
    checked,
    lastSeq: head.lastSeq,
    firstBrokenSeq,
    problem,
    missing,
    otherKey,
    keyed: key !== null,
    checkedAt: new Date(nowMs).toISOString(),
    checkpointsChecked: checkpoints.length,
    checkpointMismatches: [...new Set(checkpointMismatches)],
  };
}

interface CheckpointRow {
  id: string;
  seq: number;
  hash: string;
  at: string;
  emailed_to: string | null;
  emailed_at: string | null;
}

/** The school's checkpoints, newest first, at most `limit`. */
export function checkpointsOf(storage: Storage, schoolId: string, limit: number): LedgerCheckpoint[] {
  const rows = storage.db
    .prepare('SELECT * FROM ledger_checkpoints WHERE school_id = ? ORDER BY at DESC, seq DESC LIMIT ?')
    .all(schoolId, limit) as CheckpointRow[];
  return rows.map((row) => ({
    id: row.id,
    seq: row.seq,
    hash: row.hash,
    at: row.at,
    emailedTo: row.emailed_to,
    emailedAt: row.emailed_at,
  }));
}

const EMAILS_SETTING = (schoolId: string) => `ledger-checkpoint-emails:${schoolId}`;

/** Whether the weekly checkpoint e-mail is on (it is until the administrator switches it off). */
export function checkpointEmailsEnabled(storage: Storage, schoolId: string): boolean {
  return storage.getMeta(EMAILS_SETTING(schoolId)) !== 'off';
}

export function setCheckpointEmails(storage: Storage, schoolId: string, enabled: boolean): void {
  storage.setMeta(EMAILS_SETTING(schoolId), enabled ? 'on' : 'off');
}

/** The address checkpoints go to: the school's own e-mail, or null when it has none. */
export function checkpointAddress(storage: Storage, schoolId: string): string | null {
  const email = storage.getRecord('schools', schoolId)?.data.email;
  return typeof email === 'string' && email.includes('@') ? email.trim() : null;
}

/**
 * Takes a checkpoint of the ledger's last entry and e-mails it to the school; answers it, or null
 * when the ledger is empty. Without an address it is kept but not e-mailed.
 */
export function sendCheckpoint(
  services: Pick<Services, 'storage' | 'onMail'>,
  schoolId: string,
  nowMs: number,
): LedgerCheckpoint | null {
  const { storage } = services;
  const head = ledgerHead(storage, schoolId);
  if (head.lastSeq === 0) return null;
  const at = new Date(nowMs).toISOString();
  const to = checkpointAddress(storage, schoolId);
  const checkpoint: LedgerCheckpoint = {
    id: newId(),
    seq: head.lastSeq,
    hash: head.lastHash,
    at,
    emailedTo: to,
    emailedAt: to ? at : null,
  };
  storage.db
    .prepare(
      'INSERT INTO ledger_checkpoints (id, school_id, seq, hash, at, emailed_to, emailed_at) VALUES (?, ?, ?, ?, ?, ?, ?)',
    )
    .run(checkpoint.id, schoolId, checkpoint.seq, checkpoint.hash, at, checkpoint.emailedTo, checkpoint.emailedAt);
  if (to) {
    sendMail(services, {
      to,
      subject: `Ledger checkpoint: entry #${checkpoint.seq}`,
      body: [
        'This is your copy of the accountability ledger as it stood when this e-mail was sent.',
        `Entry number: ${checkpoint.seq}`,
        `Its code: ${checkpoint.hash}`,
        'Keep this e-mail. To check the ledger against it, open Reports > Ledger > Check ledger and compare the number and code.',
      ].join('\n'),
      code: null,
    });
  }
  return checkpoint;
}

const WEEK_MS = 7 * 24 * 60 * 60 * 1000;

/**
 * The weekly checkpoint, when it is due: switched on, the ledger has entries newer than the last
 * checkpoint, and the last one is a week old (or there is none). The stand-in has no scheduler, so
 * the ledger's reads run this. Answers the checkpoint taken, or null.
 */
export function weeklyCheckpointIfDue(
  services: Pick<Services, 'storage' | 'onMail'>,
  schoolId: string,
  nowMs: number,
): LedgerCheckpoint | null {
  const { storage } = services;
  if (!checkpointEmailsEnabled(storage, schoolId)) return null;
  const head = ledgerHead(storage, schoolId);
  const [last] = checkpointsOf(storage, schoolId, 1);
  if (head.lastSeq === 0 || (last && last.seq >= head.lastSeq)) return null;
  if (last && nowMs - Date.parse(last.at) < WEEK_MS) return null;
  return sendCheckpoint(services, schoolId, nowMs);
}

export type EntryCheckResult = 'FOUND_MATCH' | 'FOUND_DIFFERENT' | 'NOT_FOUND';

/** Compares a number and code from a checkpoint e-mail with the entry the ledger holds now. */
export function checkEntry(
  storage: Storage,
  schoolId: string,
  seq: number,
  hash: string,
): { result: EntryCheckResult; at: string | null } {
  const row = storage.db
    .prepare('SELECT at, hash FROM ledger_entries WHERE school_id = ? AND seq = ?')
    .get(schoolId, seq) as { at: string; hash: string } | undefined;
  if (!row) return { result: 'NOT_FOUND', at: null };
  return { result: row.hash === hash.trim().toLowerCase() ? 'FOUND_MATCH' : 'FOUND_DIFFERENT', at: row.at };
}
