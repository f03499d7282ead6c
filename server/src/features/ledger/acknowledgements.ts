import type { Identity, Services } from '../../graphql/context.js';
import type { StoredRecord } from '../../storage/db.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { textOf, type Data } from '../grades/index.js';
import { actorOf, FOLLOWED, INCIDENTS, recordLedgerEntry, studentOf } from './ledgerRecords.js';

/** Writes the entry of an incident's acknowledgement. */
export function recordAcknowledgement(
  services: Services,
  identity: Identity,
  incident: StoredRecord,
  acknowledgement: { role: string; name: string; note: string | null },
): void {
  const student = studentOf(services.storage, identity.schoolId, incident.data as Data);
  recordLedgerEntry(services, identity.schoolId, {
    action: 'INCIDENT_ACKNOWLEDGED',
    actionLabel: 'Incident acknowledged',
    actor: actorOf(services.storage, identity),
    record: { model: FOLLOWED[INCIDENTS].model, id: incident.id },
    recordLabel: FOLLOWED[INCIDENTS].label(services.storage, identity.schoolId, incident.data as Data),
    studentName: student.name,
    student: student.id,
    term: textOf((incident.data as Data).termId) || null,
    reason: acknowledgement.note,
    changes: [{ field: 'acknowledgedAs', label: 'Acknowledged as', from: null, to: acknowledgement.role }],
    at: new Date(schoolNow(services)).toISOString(),
  });
}
