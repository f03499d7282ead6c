/**
 * What the ledger keeps of an incident: each status change and each checklist tick or untick,
 * written in the same transaction as the change, whether it came through an operation or the
 * administrator's push.
 */
import { CONTINUITY_STATUSES, continuityWords } from '@qen/contract';
import type { Identity, Services } from '../../graphql/context.js';
import { actorOf, recordLedgerEntry } from '../ledger/index.js';
import { listOf, type ChecklistItem } from './continuityRecords.js';

export const LEDGER_MODEL = 'ContinuityIncident';

type Data = Record<string, unknown> | null | undefined;

/** Writes the ledger entries one stored change of an incident calls for. */
export function recordIncidentChange(
  services: Services,
  identity: Identity,
  change: { id: string; before: Data; after: Data; viaSync?: boolean },
) {
  const { id, before, after } = change;
  if (!after) return;
  const actor = actorOf(services.storage, identity);
  const base = {
    actor,
    via: change.viaSync ? { kind: 'SYNC' as const, name: 'SyncContinuityIncident' } : null,
    record: { model: LEDGER_MODEL, id },
    recordLabel: typeof after.title === 'string' ? after.title : 'Incident',
  };
  const wasStatus = before?.status ?? null;
  if (wasStatus !== after.status) {
    recordLedgerEntry(services, identity.schoolId, {
      ...base,
      action: before ? 'CONTINUITY_STATUS_CHANGED' : 'CONTINUITY_STARTED',
      actionLabel: before ? 'Incident status changed' : 'Incident started',
      changes: [
        {
          field: 'status',
          label: 'Status',
          from: wasStatus ? continuityWords(CONTINUITY_STATUSES, wasStatus) : null,
          to: continuityWords(CONTINUITY_STATUSES, after.status),
        },
      ],
    });
  }
  const wasDone = new Map(listOf<ChecklistItem>(before?.checklist).map((i) => [i.key, i.done === true]));
  for (const item of listOf<ChecklistItem>(after.checklist)) {
    const done = item.done === true;
    if ((wasDone.get(item.key) ?? false) === done) continue;
    recordLedgerEntry(services, identity.schoolId, {
      ...base,
      action: done ? 'CONTINUITY_ITEM_TICKED' : 'CONTINUITY_ITEM_UNTICKED',
      actionLabel: done ? 'Checklist item ticked' : 'Checklist item unticked',
      changes: [{ field: 'checklist', label: item.label, from: !done, to: done }],
    });
  }
}
