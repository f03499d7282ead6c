/**
 * Every write of a record the ledger follows brings its entry, whichever operation makes it (a push,
 * a mutation, an import, a removal): the storage shows the ledger each such write inside its
 * transaction, and the entry names the request's caller. A write with nobody to name is refused,
 * so an operation added later cannot change a score or a payment behind the ledger's back.
 */
import { currentCaller } from '../../graphql/caller.js';
import type { Services } from '../../graphql/context.js';
import type { StoredRecord } from '../../storage/db.js';
import type { LedgerActor, LedgerInput } from './ledgerChain.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { actorOf, describeChange, FOLLOWED, recordLedgerEntry } from './ledgerRecords.js';
import { currentWriteMode, recordKey } from './ledgerWriteModes.js';

/** The kind of change a write makes, or null for rewriting a removed record. */
function operationOf(before: StoredRecord | null, after: StoredRecord): 'create' | 'update' | 'delete' | null {
  const wasLive = before !== null && !before.deleted;
  if (after.deleted) return wasLive ? 'delete' : null;
  return wasLive ? 'update' : 'create';
}

/** The request's caller as entries name them, or null outside a signed-in request. */
function callerOf(services: Services): { actor: LedgerActor; via: LedgerInput['via'] } | null {
  const { identity, throughSync } = currentCaller();
  if (!identity) return null;
  return { actor: actorOf(services.storage, identity), via: throughSync ? { kind: 'SYNC', name: null } : null };
}

/**
 * Has the storage show the ledger every write of the collections it follows. Throws, undoing the
 * write, when nobody is signed in to answer for it.
 */
export function followLedgerWrites(services: Services): void {
  for (const [store, followed] of Object.entries(FOLLOWED)) {
    services.storage.observeWrites(store, (before, after) => {
      const mode = currentWriteMode();
      if (mode?.kind === 'beforeLedger') return;
      const operation = operationOf(before, after);
      if (!operation) return;
      if (mode?.kind === 'ownEntries') {
        mode.unrecorded.set(recordKey(followed.model, after.id), store);
        return;
      }
      const writer = mode?.kind === 'as' ? mode : callerOf(services);
      if (!writer || !after.schoolId)
        throw new Error(`A change of ${store} has nobody to answer for it in the ledger.`);
      const input = describeChange(
        services.storage,
        after.schoolId,
        store,
        after.id,
        operation,
        before && !before.deleted ? before.data : null,
        operation === 'delete' ? null : after.data,
        { actor: writer.actor, via: writer.via, at: new Date(schoolNow(services)).toISOString() },
      );
      if (input) recordLedgerEntry(services, after.schoolId, input);
    });
  }
}
