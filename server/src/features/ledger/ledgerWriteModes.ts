/**
 * How the writes of the code running reach the ledger when not as the caller's plain change; apart
 * from the write follower so that the entry writer can note the entries an operation wrote itself.
 */
import { AsyncLocalStorage } from 'node:async_hooks';
import type { Services } from '../../graphql/context.js';
import type { LedgerActor, LedgerInput } from './ledgerChain.js';

/**
 * How the writes of the code running are recorded, when not as the caller's plain change:
 * `beforeLedger` for records that stand for what was there before the ledger started (seeding, test
 * fixtures); `as` for a writer no token names (a student's exam client); `ownEntries` for an operation that writes a fuller entry of its own (a correction with
 * its reason), which must then write one for each record it changed.
 */
export type WriteMode =
  | { kind: 'beforeLedger' }
  | { kind: 'as'; actor: LedgerActor; via: LedgerInput['via'] }
  | { kind: 'ownEntries'; unrecorded: Map<string, string> };

const modes = new AsyncLocalStorage<WriteMode>();

/** The mode of the code running, if any. */
export function currentWriteMode(): WriteMode | undefined {
  return modes.getStore();
}

/** The key of one record among those an operation changed. */
export const recordKey = (model: string, id: string) => `${model}\n${id}`;

/** Runs fn writing records that stand for what was there before the ledger started: no entries. */
export function writtenBeforeLedger<T>(fn: () => T): T {
  return modes.run({ kind: 'beforeLedger' }, fn);
}

/** Runs fn writing as someone no token names (a student handing in a script): entries name them. */
export function writtenAs<T>(actor: LedgerActor, via: LedgerInput['via'], fn: () => T): T {
  return modes.run({ kind: 'as', actor, via }, fn);
}

/**
 * Runs fn in one transaction, recording no plain entry for its writes of followed records: fn writes
 * its own entry for each record it changed (through `recordLedgerEntry`). Throws, undoing
 * everything, when a changed record is left without one.
 */
export function withOwnEntries<T>(services: Pick<Services, 'storage'>, fn: () => T): T {
  return services.storage.transaction(() => {
    const mode: WriteMode = { kind: 'ownEntries', unrecorded: new Map() };
    const result = modes.run(mode, fn);
    const [left] = mode.unrecorded.values();
    if (left) throw new Error(`A change of ${left} was left without its ledger entry.`);
    return result;
  });
}

/** Notes that the operation running has written the entry of one record. */
export function noteOwnEntry(record: { model: string; id: string }): void {
  const mode = modes.getStore();
  if (mode?.kind === 'ownEntries') mode.unrecorded.delete(recordKey(record.model, record.id));
}
