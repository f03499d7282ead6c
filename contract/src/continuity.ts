/**
 * What the page and the stand-in agree on about school continuity incidents: the kinds, statuses,
 * phases and log kinds with their words, QEN's own checklist steps for each kind, the lengths both
 * sides hold an incident to, and the two rules read from a record (written offline, open recovery
 * items).
 */
export const CONTINUITY_KINDS = [
  ['INTERNET', 'No internet'],
  ['POWER', 'Power cut'],
  ['STAFF_SHORTAGE', 'Staff shortage'],
  ['DEVICE', 'Device problem'],
  ['OTHER', 'Other'],
] as const;
export type ContinuityKind = (typeof CONTINUITY_KINDS)[number][0];

export const CONTINUITY_STATUSES = [
  ['ACTIVE', 'Going on'],
  ['RECOVERING', 'Recovering'],
  ['CLOSED', 'Closed'],
] as const;
export type ContinuityStatus = (typeof CONTINUITY_STATUSES)[number][0];

export const CONTINUITY_PHASES = [
  ['DURING', 'During the incident'],
  ['RECOVERY', 'Recovery'],
] as const;
export type ContinuityPhase = (typeof CONTINUITY_PHASES)[number][0];

export const CONTINUITY_LOG_KINDS = [
  ['NOTE', 'Note'],
  ['DECISION', 'Decision'],
  ['CHECK', 'Check'],
  ['STATUS', 'Status'],
] as const;
export type ContinuityLogKind = (typeof CONTINUITY_LOG_KINDS)[number][0];

/** Where a checklist step leads, by name; each role's screens turn it into a route. */
export type ContinuityLink =
  'ATTENDANCE' | 'SYNC_CENTRE' | 'GATE_LOG' | 'BACKUP_RESTORE' | 'STAFF_ATTENDANCE' | 'CONTROL_ROOM';

export const CONTINUITY_TITLE_MAX = 200;
export const CONTINUITY_LOG_TEXT_MAX = 4000;
export const CONTINUITY_SUMMARY_MAX = 5000;
export const CONTINUITY_ITEM_LABEL_MAX = 300;
export const CONTINUITY_ITEM_NOTE_MAX = 1000;
/** A log entry whose device time is further than this from its received time was written offline. */
export const CONTINUITY_OFFLINE_GAP_MS = 120_000;

export interface ContinuityStep {
  key: string;
  phase: ContinuityPhase;
  label: string;
  link: ContinuityLink | null;
}

const step = (key: string, phase: ContinuityPhase, label: string, link: ContinuityLink | null = null) => ({
  key,
  phase,
  label,
  link,
});

/** QEN's own steps for each kind, in the order an incident lists them. */
export const CONTINUITY_CHECKLISTS: Readonly<Record<ContinuityKind, readonly ContinuityStep[]>> = {
  INTERNET: [
    step(
      'internet.registers_desktop',
      'DURING',
      'Keep marking registers on the desktop (they are saved on the computer)',
      'ATTENDANCE',
    ),
    step(
      'internet.paper_registers',
      'DURING',
      'Use paper registers where no computer is available, and keep them for entry later',
    ),
    step('internet.tell_staff', 'DURING', "Tell staff the staff app and online screens won't work for now"),
    step('internet.gate_paper', 'DURING', "Record gate arrivals on paper if the gate phone can't send scans"),
    step('internet.enter_paper', 'RECOVERY', 'Enter the paper registers', 'ATTENDANCE'),
    step('internet.sync_all', 'RECOVERY', 'Open QEN on every computer so each one sends its changes'),
    step(
      'internet.sync_centre',
      'RECOVERY',
      "Check the Sync Centre on each computer for changes the server didn't take",
      'SYNC_CENTRE',
    ),
    step('internet.gate_check', 'RECOVERY', "Check the day's gate scans arrived", 'GATE_LOG'),
  ],
  POWER: [
    step('power.generator_log', 'DURING', 'Note when the generator started and how much fuel is left'),
    step('power.shutdown', 'DURING', 'Shut computers down properly before the backup power runs out'),
    step('power.paper_registers', 'DURING', 'Use paper registers while computers are off'),
    step('power.devices_safe', 'RECOVERY', 'Note which devices were shut down safely and which lost power'),
    step('power.check_database', 'RECOVERY', 'Open QEN on each computer and check its records open normally'),
    step(
      'power.restore_backup',
      'RECOVERY',
      "If a computer's records won't open, restore its latest backup",
      'BACKUP_RESTORE',
    ),
    step('power.enter_paper', 'RECOVERY', 'Enter the paper registers', 'ATTENDANCE'),
    step('power.sync_centre', 'RECOVERY', 'Check the Sync Centre for changes waiting to send', 'SYNC_CENTRE'),
  ],
  STAFF_SHORTAGE: [
    step('staff.who_is_away', 'DURING', 'Record which staff are away today', 'STAFF_ATTENDANCE'),
    step('staff.cover_plans', 'DURING', "Plan cover for each absent teacher's lessons", 'STAFF_ATTENDANCE'),
    step('staff.merge_classes', 'DURING', 'Decide which classes are combined or supervised if there is no cover'),
    step('staff.duties', 'DURING', 'Check gate, break and dismissal duties are still covered'),
    step('staff.tell_parents', 'DURING', 'Decide whether parents need to be told of any change to the day'),
    step(
      'staff.missed_lessons',
      'RECOVERY',
      'List the lessons that were not taught, to catch up later',
      'CONTROL_ROOM',
    ),
  ],
  DEVICE: [
    step('device.which', 'DURING', 'Record which devices are not working'),
    step('device.unsent', 'DURING', 'Check whether a broken computer had changes not yet sent', 'SYNC_CENTRE'),
    step('device.other_computer', 'DURING', 'Move the work to another computer and sign in there'),
    step(
      'device.restore',
      'RECOVERY',
      'Restore the latest backup on the repaired or replacement computer',
      'BACKUP_RESTORE',
    ),
    step('device.sync_centre', 'RECOVERY', 'Check the Sync Centre once it is back online', 'SYNC_CENTRE'),
  ],
  OTHER: [
    step('other.decide', 'DURING', 'Decide who is in charge and how staff will be told'),
    step('other.records', 'DURING', 'Keep a note of any records written on paper'),
    step('other.enter_records', 'RECOVERY', 'Enter the records written on paper'),
  ],
};

export const isContinuityKind = (value: unknown): value is ContinuityKind =>
  CONTINUITY_KINDS.some(([kind]) => kind === value);
export const isContinuityStatus = (value: unknown): value is ContinuityStatus =>
  CONTINUITY_STATUSES.some(([status]) => status === value);
export const isContinuityPhase = (value: unknown): value is ContinuityPhase =>
  CONTINUITY_PHASES.some(([phase]) => phase === value);
export const isContinuityLogKind = (value: unknown): value is ContinuityLogKind =>
  CONTINUITY_LOG_KINDS.some(([kind]) => kind === value);

/** The words of a kind, status, phase or log kind; the value itself when it is not in the list. */
export function continuityWords(list: ReadonlyArray<readonly [string, string]>, value: unknown): string {
  return list.find(([key]) => key === value)?.[1] ?? String(value ?? '');
}

/** The kinds' words in the order given, joined with ", ". */
export const continuityKindWords = (kinds: readonly unknown[]): string =>
  kinds.map((kind) => continuityWords(CONTINUITY_KINDS, kind)).join(', ');

/**
 * Whether a log entry was written offline: its own flag when it has one; else whether both times
 * exist and lie more than two minutes apart (exactly two minutes is not).
 */
export function continuityWrittenOffline(
  entry: { writtenOffline?: boolean | null; deviceAt?: string | null; receivedAt?: string | null },
  useFlag = true,
): boolean {
  if (useFlag && typeof entry.writtenOffline === 'boolean') return entry.writtenOffline;
  if (!entry.deviceAt || !entry.receivedAt) return false;
  const device = Date.parse(entry.deviceAt);
  const received = Date.parse(entry.receivedAt);
  if (Number.isNaN(device) || Number.isNaN(received)) return false;
  return Math.abs(received - device) > CONTINUITY_OFFLINE_GAP_MS;
}

/** The recovery items not yet ticked. */
export const continuityOpenRecoveryItems = (checklist: ReadonlyArray<{ phase?: unknown; done?: unknown }>): number =>
  checklist.filter((item) => item.phase === 'RECOVERY' && !item.done).length;
