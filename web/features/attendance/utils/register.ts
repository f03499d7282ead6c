/**
 * The class register's entries: one per student, filled from the day's records, changed by the
 * status buttons, the times, "Mark all present" and voice results, and turned into the entries of
 * one bulk save.
 */
import { startOfUtcDay, toClockHHMM } from '@/core/format/utcDay';
import { studentCount, type AttendanceStatus, type VoiceIntent } from './voiceAttendance';

export type EntryStatus = AttendanceStatus | 'NOT_MARKED';

export interface RegisterEntry {
  studentId: string;
  recordId: string | null;
  status: EntryStatus;
  late: boolean;
  /** "HH:MM" in local time, or empty. */
  timein: string;
  timeout: string;
  reason: string;
  source: string | null;
}

export type Rec = Record<string, unknown>;

const LOCKING_SOURCES = new Set(['GATE_QR', 'DEVICE']);
const TIMES_EMPTIED = new Set<EntryStatus>(['ABSENT', 'EXCUSED']);

/** The id a reference carries, as `x: "id"` or `x: {id}`. */
export function refId(value: unknown): string | null {
  if (typeof value === 'string' && value) return value;
  const id = (value as { id?: unknown } | null | undefined)?.id;
  return typeof id === 'string' && id ? id : null;
}

/** The student a record belongs to: its student's id, else its studentId. */
export const recordStudentId = (record: Rec): string | null =>
  refId(record.student) ?? (typeof record.studentId === 'string' ? record.studentId : null);

/** A gate scan or a kiosk check-in that said the student came: only the administrator changes it. */
export function isLocked(entry: Pick<RegisterEntry, 'source' | 'status'>): boolean {
  return LOCKING_SOURCES.has(entry.source ?? '') && (entry.status === 'PRESENT' || entry.status === 'LATE');
}

export function blankEntry(studentId: string): RegisterEntry {
  return {
    studentId,
    recordId: null,
    status: 'NOT_MARKED',
    late: false,
    timein: '',
    timeout: '',
    reason: '',
    source: null,
  };
}

/** Fresh entries for the students, each filled by its record of the day when it has one. */
export function entriesFromRecords(students: readonly Rec[], records: readonly Rec[]): Record<string, RegisterEntry> {
  const entries: Record<string, RegisterEntry> = {};
  for (const student of students) entries[String(student.id)] = blankEntry(String(student.id));
  for (const record of records) {
    const studentId = recordStudentId(record);
    if (!studentId || !entries[studentId]) continue;
    entries[studentId] = {
      studentId,
      recordId: typeof record.id === 'string' ? record.id : null,
      status: (typeof record.status === 'string' && record.status ? record.status : 'NOT_MARKED') as EntryStatus,
      late: record.late === true || record.late === 1,
      timein: toClockHHMM(record.timein as string),
      timeout: toClockHHMM(record.timeout as string),
      reason: typeof record.reason === 'string' ? record.reason : '',
      source: typeof record.source === 'string' ? record.source : null,
    };
  }
  return entries;
}

/** A status button: late exactly for LATE; absent and excused students have no times. */
export function withStatus(entry: RegisterEntry, status: AttendanceStatus): RegisterEntry {
  const next = { ...entry, status, late: status === 'LATE' };
  if (TIMES_EMPTIED.has(status)) return { ...next, timein: '', timeout: '' };
  return next;
}

/** A typed time: a time in on an unmarked student marks them present; absent and excused keep none. */
export function withTime(entry: RegisterEntry, field: 'timein' | 'timeout', value: string): RegisterEntry {
  if (TIMES_EMPTIED.has(entry.status)) return entry;
  if (field === 'timein' && entry.status === 'NOT_MARKED' && value)
    return { ...entry, timein: value, status: 'PRESENT' };
  return { ...entry, [field]: value };
}

/** Every unmarked student present and on time; marked and locked students stay as they are. */
export function markAllPresent(entries: Record<string, RegisterEntry>): Record<string, RegisterEntry> {
  const next: Record<string, RegisterEntry> = {};
  for (const [id, entry] of Object.entries(entries)) {
    next[id] = entry.status === 'NOT_MARKED' ? { ...entry, status: 'PRESENT', late: false } : entry;
  }
  return next;
}

/**
 * Voice intents applied to the register. A locked entry is left alone unless the user may override
 * the gate: a spoken "everyone absent" must not undo a scan the buttons could not undo either.
 */
export function applyIntents(
  entries: Record<string, RegisterEntry>,
  intents: readonly VoiceIntent[],
  canOverrideGate: boolean,
): { entries: Record<string, RegisterEntry>; applied: number } {
  const next = { ...entries };
  let applied = 0;
  for (const intent of intents) {
    const entry = next[intent.studentId];
    if (!entry || (!canOverrideGate && isLocked(entry))) continue;
    next[intent.studentId] = withStatus(entry, intent.status);
    applied += 1;
  }
  return { entries: next, applied };
}

export function appliedText(applied: number): string {
  return `Applied to ${studentCount(applied)} below — review and Save when ready.`;
}

export interface BulkEntry {
  student: string;
  class: string;
  term: string;
  school: string;
  date: string;
  status: AttendanceStatus;
  late: boolean;
  timein?: string;
  timeout?: string;
  reason?: string;
  markedBy: 'TEACHER';
}

/** The local date and "HH:MM" time as an ISO-8601 UTC text; undefined without both. */
export function localDateTimeIso(dateText: string, time: string): string | undefined {
  if (!dateText || !time) return undefined;
  const at = new Date(`${dateText}T${time}:00`);
  return Number.isNaN(at.getTime()) ? undefined : at.toISOString();
}

export const MISSING_CONTEXT = 'Missing class, term, or school context.';

/** The attendance pages' words for the saves they can only make online. */
export const MARKING_NEEDS_CONNECTION = 'Marking attendance requires a connection';

/** The register is saved in one server call: offline, the marks wait on screen for the next press. */
export const REGISTER_NEEDS_CONNECTION = `${MARKING_NEEDS_CONNECTION} — your marks stay on this screen. Press Save again when you're back online.`;

/** The note of the pages that show the stored records while offline. */
export const OFFLINE_MARKING_NOTE = `${MARKING_NEEDS_CONNECTION} — records shown are from the last sync.`;

/** The entries of one bulk save, or the reason nothing can be sent. */
export function bulkEntries(
  entries: readonly RegisterEntry[],
  context: { classId?: string | null; termId?: string | null; schoolId?: string | null; date: string },
): { entries: BulkEntry[] } | { error: string } {
  const { classId, termId, schoolId, date } = context;
  if (!classId || !termId || !schoolId) return { error: MISSING_CONTEXT };
  const day = startOfUtcDay(date).toISOString();
  return {
    entries: entries.map((entry) => {
      const reason = entry.reason.trim();
      const timein = localDateTimeIso(date, entry.timein);
      const timeout = localDateTimeIso(date, entry.timeout);
      return {
        student: entry.studentId,
        class: classId,
        term: termId,
        school: schoolId,
        date: day,
        status: entry.status === 'NOT_MARKED' ? 'ABSENT' : entry.status,
        late: entry.late,
        ...(timein ? { timein } : {}),
        ...(timeout ? { timeout } : {}),
        ...(reason ? { reason } : {}),
        markedBy: 'TEACHER',
      };
    }),
  };
}

/** The entries after a save: each returned record's id, and its status, late flag and source where it has them. */
export function afterSave(entries: Record<string, RegisterEntry>, saved: readonly Rec[]) {
  const next = { ...entries };
  const savedIds = new Set<string>();
  for (const record of saved) {
    const studentId = recordStudentId(record);
    if (!studentId || !next[studentId]) continue;
    const entry = {
      ...next[studentId],
      recordId: typeof record.id === 'string' ? record.id : next[studentId].recordId,
    };
    if (typeof record.status === 'string') entry.status = record.status as EntryStatus;
    if (typeof record.late === 'boolean') entry.late = record.late;
    if (typeof record.source === 'string') entry.source = record.source;
    next[studentId] = entry;
    savedIds.add(studentId);
  }
  return { entries: next, savedIds };
}

/** The counts shown as pills, in this order; a status without students has no pill. */
export const PILL_LABELS: ReadonlyArray<[EntryStatus, string]> = [
  ['PRESENT', 'Present'],
  ['LATE', 'Late'],
  ['ABSENT', 'Absent'],
  ['EXCUSED', 'Excused'],
  ['NOT_MARKED', 'Unmarked'],
];
