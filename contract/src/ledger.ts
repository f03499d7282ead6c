/**
 * What the page and the stand-in agree on about the accountability ledger: the parts of an entry
 * both read, the answer of the check and of a checkpoint, and the shortest reason a correction takes.
 */

/** One changed field of an entry; `from` is null for a value that did not exist before. */
export interface LedgerChange {
  field: string;
  label: string;
  from: unknown;
  to: unknown;
}

/** A related record; a link to model "LedgerEvent" points to another entry. */
export interface LedgerLink {
  model: string;
  id: string;
  label?: string | null;
}

export type LedgerProblem = 'MISSING' | 'EDITED' | 'OUT_OF_ORDER' | 'CHECKPOINT_MISMATCH';

/** The answer of the whole ledger's check. */
export interface LedgerVerification {
  ok: boolean;
  checked: number;
  lastSeq: number;
  firstBrokenSeq: number | null;
  problem: LedgerProblem | null;
  missing: number[];
  otherKey: number;
  keyed: boolean;
  checkedAt: string;
  checkpointsChecked: number;
  checkpointMismatches: number[];
}

/** The last entry's number at a moment, and whether and where it was e-mailed. */
export interface LedgerCheckpointSummary {
  id: string;
  seq: number;
  at?: string | null;
  emailedTo?: string | null;
  emailedAt?: string | null;
}

/** The shortest reason a score correction, reversal or undone reconciliation takes. */
export const MIN_CORRECTION_REASON = 5;
