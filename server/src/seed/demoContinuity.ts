/**
 * The demo school's continuity records: a power cut last month, run through and closed with its
 * checklist, log and summary; an internet outage whose log was partly written offline on the
 * office computer and sent when the line came back; and two of the school's own INTERNET steps.
 * The first demo teacher may manage incidents.
 */
import { CONTINUITY_CHECKLISTS, type ContinuityKind } from '@qen/contract';
import {
  ADMIN_NAME,
  INCIDENTS as CONTINUITY_INCIDENTS,
  SCHOOL_ITEMS as CONTINUITY_SCHOOL_ITEMS,
  type ChecklistItem,
  type LogEntry,
} from '../features/continuity/continuityRecords.js';
import { schoolItemKey } from '../features/continuity/continuityChecklist.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { grantDemoPermission } from './demoPermissions.js';

export interface DemoContinuityPlace {
  schoolId: string;
  managerTeacherId: string;
  today: Date;
}

/** The two INTERNET steps the demo school added to QEN's own. */
export const DEMO_CONTINUITY_ITEMS = [
  { phase: 'DURING', label: 'Ring the internet provider on 0700 555 0142 and note the fault number', order: 0 },
  { phase: 'RECOVERY', label: 'Restart the office router and check the gate phone reconnects', order: 1 },
] as const;

const HOUR = 3_600_000;
const MINUTE = 60_000;

function checklistOf(kind: ContinuityKind, doneAt: (index: number) => string | null, extra: ChecklistItem[] = []) {
  const items: ChecklistItem[] = CONTINUITY_CHECKLISTS[kind].map((step, i) => {
    const at = doneAt(i);
    return {
      key: step.key,
      label: step.label,
      phase: step.phase,
      kind,
      link: step.link,
      done: at !== null,
      doneAt: at,
      doneByName: at ? ADMIN_NAME : null,
      note: null,
      changedAt: at,
    };
  });
  return [...items, ...extra];
}

const entry = (kind: string, text: string, deviceAt: number, receivedAt: number, byName = ADMIN_NAME): LogEntry => ({
  id: newId(),
  kind,
  text,
  byName,
  deviceAt: new Date(deviceAt).toISOString(),
  receivedAt: new Date(receivedAt).toISOString(),
  writtenOffline: receivedAt - deviceAt > 2 * MINUTE,
});

function putIncident(storage: Storage, schoolId: string, data: Record<string, unknown>, at: number) {
  const id = newId();
  const updatedAt = new Date(at).toISOString();
  storage.putRecord({
    collection: CONTINUITY_INCIDENTS,
    id,
    schoolId,
    updatedMs: at,
    deleted: false,
    version: 1,
    data: { ...data, id, schoolId, createdAt: updatedAt, updatedAt, version: 1 },
  });
  return id;
}

export function seedDemoContinuity(storage: Storage, { schoolId, managerTeacherId, today }: DemoContinuityPlace): void {
  grantDemoPermission(storage, managerTeacherId, 'MANAGE_CONTINUITY');
  const itemIds = DEMO_CONTINUITY_ITEMS.map((item) => {
    const id = newId();
    storage.saveDocument(CONTINUITY_SCHOOL_ITEMS, id, schoolId, { ...item, id, kind: 'INTERNET', schoolId });
    return id;
  });

  // Last month's power cut: a morning without power, the generator running, closed the next day.
  const day = new Date(today.getFullYear(), today.getMonth() - 1, 12, 8, 10).getTime();
  const iso = (ms: number) => new Date(ms).toISOString();
  const powerLog = [
    entry('STATUS', `${ADMIN_NAME} started the incident.`, day, day),
    entry(
      'NOTE',
      'Mains power off across the school since 8:00. Generator started at 8:05, tank about half full.',
      day + MINUTE,
      day + MINUTE,
    ),
    entry(
      'DECISION',
      'Computer room stays closed until power is back; lessons there move to classrooms.',
      day + 20 * MINUTE,
      day + 20 * MINUTE,
    ),
    entry(
      'CHECK',
      'Office computers shut down properly at 12:40 before the generator was switched off.',
      day + 270 * MINUTE,
      day + 270 * MINUTE,
    ),
    entry('STATUS', `${ADMIN_NAME} marked the incident over; recovery started.`, day + 7 * HOUR, day + 7 * HOUR),
    entry('STATUS', `${ADMIN_NAME} closed the incident.`, day + 26 * HOUR, day + 26 * HOUR),
  ];
  putIncident(
    storage,
    schoolId,
    {
      kinds: ['POWER'],
      title: 'Power cut after the transformer fault',
      status: 'CLOSED',
      startedAt: iso(day),
      startedByName: ADMIN_NAME,
      recoveringAt: iso(day + 7 * HOUR),
      closedAt: iso(day + 26 * HOUR),
      closedByName: ADMIN_NAME,
      summary:
        'The transformer on our street failed and the school had no mains power from 8:00 to 15:10. The generator ran ' +
        'the office and staff room until 12:45. All computers were shut down safely and every register was taken on ' +
        'paper and entered the next morning. Next time: keep the generator tank full on Fridays and print spare ' +
        'register sheets at the start of each term.',
      affected: { classSections: [], staff: [], devices: ['Office computer', 'Computer room'] },
      checklist: checklistOf('POWER', (i) => iso(day + (i < 3 ? 30 + i * 60 : 8 * 60 + i * 90) * MINUTE)),
      log: powerLog,
    },
    day + 26 * HOUR,
  );

  // Two weeks ago: the line was down all morning; the office kept its log on the desktop.
  const outage = new Date(today.getFullYear(), today.getMonth(), today.getDate() - 14, 7, 45).getTime();
  const back = outage + 5 * HOUR;
  const ownItems: ChecklistItem[] = DEMO_CONTINUITY_ITEMS.map((item, i) => ({
    key: schoolItemKey(itemIds[i]),
    label: item.label,
    phase: item.phase,
    kind: 'INTERNET',
    link: null,
    done: true,
    doneAt: iso(i === 0 ? outage + 10 * MINUTE : back + 20 * MINUTE),
    doneByName: ADMIN_NAME,
    note: i === 0 ? 'Fault number NX-48213.' : null,
    changedAt: iso(i === 0 ? outage + 10 * MINUTE : back + 20 * MINUTE),
  }));
  putIncident(
    storage,
    schoolId,
    {
      kinds: ['INTERNET'],
      title: 'No internet after the storm',
      status: 'CLOSED',
      startedAt: iso(outage),
      startedByName: ADMIN_NAME,
      recoveringAt: iso(back),
      closedAt: iso(back + 2 * HOUR),
      closedByName: ADMIN_NAME,
      summary:
        'The storm took the line down from 7:30 to 12:45. Registers were marked on the office computer and sent when ' +
        'the line came back; the gate phone kept its scans. The provider fixed a cable at the mast. Next time: ' +
        "keep the provider's fault line on the notice board.",
      affected: { classSections: [], staff: [], devices: ['Office computer', 'Gate phone'] },
      checklist: checklistOf(
        'INTERNET',
        (i) => iso(i < 4 ? outage + (15 + i * 5) * MINUTE : back + (10 + i) * MINUTE),
        ownItems,
      ),
      log: [
        entry('STATUS', `${ADMIN_NAME} started the incident.`, outage, back),
        entry(
          'NOTE',
          'Line down since about 7:30. Provider says a cable at the mast was hit by the storm.',
          outage + 12 * MINUTE,
          back,
        ),
        entry(
          'DECISION',
          'Registers are marked on the office computer; classes without a computer use paper.',
          outage + 25 * MINUTE,
          back,
        ),
        entry('STATUS', `${ADMIN_NAME} marked the incident over; recovery started.`, back, back),
        entry(
          'CHECK',
          "Sync Centre on the office computer shows nothing waiting; the day's gate scans arrived.",
          back + 40 * MINUTE,
          back + 40 * MINUTE,
        ),
        entry('STATUS', `${ADMIN_NAME} closed the incident.`, back + 2 * HOUR, back + 2 * HOUR),
      ],
    },
    back + 2 * HOUR,
  );
}
