/**
 * The rules of the accountability screen: the tiles, what needs attention, the proof of a lesson,
 * the report's cells and its CSV file.
 */
import { DAY_MS } from '@qen/contract';
import { formatPersonName } from '@/core/format/personName';
import { figureCsv, quotedCsv } from '@/core/ui/csv/csv';

export type AccountabilityTone = 'ok' | 'warn' | 'bad' | 'info' | 'muted' | 'plain';

export const CHECKIN_METHOD_LABELS: Readonly<Record<string, string>> = {
  GEOFENCE_DEVICE: 'On grounds, own phone',
  QR: 'Classroom code',
  CLASS_DEVICE_CODE: 'Classroom screen',
  SELF: 'Self-reported',
  ADMIN: 'Marked by admin',
  POST_QR: 'Post code',
};

/** An evidence method's label; a method the table doesn't know reads as its code. */
export const checkInMethodLabel = (method: string) => CHECKIN_METHOD_LABELS[method] ?? method;

export const ACCOUNTABILITY_BADGE_KINDS: Readonly<Record<string, AccountabilityTone>> = {
  PRESENT: 'ok',
  EXCUSED: 'info',
  SCHEDULED: 'muted',
  CANCELLED: 'muted',
  MISSED: 'bad',
  ABSENT: 'bad',
  DISPUTED: 'bad',
  COMPLETED: 'ok',
  IN_PROGRESS: 'warn',
};

export const statusTone = (status: string | null | undefined): AccountabilityTone =>
  ACCOUNTABILITY_BADGE_KINDS[status ?? ''] ?? 'plain';

/** A lesson's status word: "Upcoming" for one not yet due. */
export const lessonStatusWord = (status: string | null | undefined, humanize: (s: string) => string) =>
  status === 'SCHEDULED' ? 'Upcoming' : humanize(status ?? '');

export interface Person {
  id?: string;
  firstName?: string | null;
  lastName?: string | null;
  [field: string]: unknown;
}

export interface AccountabilityLesson {
  id: string;
  date?: string | null;
  period?: number | null;
  timeStart?: string | null;
  timeEnd?: string | null;
  event?: string | null;
  status?: string | null;
  late?: boolean | null;
  teacher?: Person | null;
  subject?: { name?: string | null } | null;
  classSection?: { section?: string | null; class?: { name?: string | null } | null } | null;
  evidence?: { methods?: string[] | null; distanceM?: number | null } | null;
  repConfirmation?: { answer?: string | null } | null;
  excuse?: { reason?: string | null; status?: string | null } | null;
  checkInAttempts?: Array<{ failed?: boolean | null }> | null;
}

export interface AccountabilityDuty {
  id: string;
  status?: string | null;
  late?: boolean | null;
}

export interface AccountabilitySummary {
  lessons: number;
  present: number;
  late: number;
  missed: number;
  disputed: number;
  excused: number;
  upcoming: number;
  unconfirmed: number;
  duties: number;
  dutiesDone: number;
  dutiesMissed: number;
}

/** "Maths · JSS 1 A": the subject, else the event, else "Lesson", and the class when there is one. */
export function lessonLabel(lesson: AccountabilityLesson): string {
  const name = lesson.subject?.name || lesson.event || 'Lesson';
  const section = lesson.classSection;
  if (!section) return name;
  const klass = [section.class?.name, section.section].filter(Boolean).join(' ');
  return klass ? `${name} · ${klass}` : name;
}

export interface Tile {
  value: string;
  label: string;
  bad?: boolean;
}

/** The day's tiles, in order. */
export function accountabilityTiles(s: AccountabilitySummary): Tile[] {
  return [
    { value: `${s.present}/${s.lessons - s.upcoming - s.excused}`, label: 'lessons taken so far' },
    { value: String(s.missed), label: 'missed', bad: s.missed > 0 },
    { value: String(s.disputed), label: 'disputed by a class rep', bad: s.disputed > 0 },
    { value: String(s.late), label: 'late' },
    {
      value: `${s.dutiesDone}/${s.duties}`,
      label: s.dutiesMissed > 0 ? `duties done · ${s.dutiesMissed} missed` : 'duties done',
    },
  ];
}

const BAD_LESSON = ['MISSED', 'ABSENT', 'DISPUTED'];

export const lessonNeedsAttention = (lesson: AccountabilityLesson) =>
  BAD_LESSON.includes(lesson.status ?? '') ||
  lesson.late === true ||
  (lesson.evidence?.methods ?? []).includes('SELF') ||
  (lesson.checkInAttempts ?? []).some((a) => a.failed);

export const dutyNeedsAttention = (duty: AccountabilityDuty) => duty.status === 'MISSED' || duty.late === true;

export interface ProofBadge {
  text: string;
  tone: AccountabilityTone;
}

const REP_WORDS: Readonly<Record<string, string>> = { YES: 'came', LATE: 'came late' };

/** A lesson's proof: a badge per method, the distance, the rep's answer or "Unconfirmed", refused attempts. */
export function lessonProof(
  lesson: AccountabilityLesson,
  summaryUnconfirmed: number,
): { badges: ProofBadge[]; notes: string[] } {
  const badges: ProofBadge[] = (lesson.evidence?.methods ?? []).map((method) => ({
    text: checkInMethodLabel(method),
    tone: method === 'SELF' ? 'warn' : method === 'ADMIN' ? 'info' : 'ok',
  }));
  const notes: string[] = [];
  const distance = lesson.evidence?.distanceM;
  if (distance != null) notes.push(`${Math.round(distance)} m from school`);
  const answer = lesson.repConfirmation?.answer;
  if (answer) {
    badges.push({ text: `Rep: ${REP_WORDS[answer] ?? "didn't come"}`, tone: answer === 'NO' ? 'bad' : 'ok' });
  } else if (summaryUnconfirmed > 0 && lesson.status === 'PRESENT') {
    badges.push({ text: 'Unconfirmed', tone: 'warn' });
  }
  const refused = (lesson.checkInAttempts ?? []).filter((a) => a.failed).length;
  if (refused > 0) notes.push(`${refused} refused attempt(s)`);
  return { badges, notes };
}

export interface ReportRow {
  staff: Person;
  lessons: number;
  present: number;
  late: number;
  missed: number;
  excused: number;
  disputed: number;
  attendanceRate?: number | null;
  duties: number;
  dutiesDone: number;
  dutiesVerified: number;
  dutiesMissed: number;
  flags: Array<{ code: string; message: string }>;
}

/** The rate's badge: 90 and up ok, 75 and up warn, lower bad; none without a rate. */
export function rateBadge(rate: number | null | undefined): ProofBadge | null {
  if (rate == null) return null;
  return { text: `${rate}%`, tone: rate >= 90 ? 'ok' : rate >= 75 ? 'warn' : 'bad' };
}

export function dutiesDoneCell(row: Pick<ReportRow, 'duties' | 'dutiesDone' | 'dutiesVerified'>): string {
  if (!row.duties) return '—';
  const confirmed = row.dutiesVerified > 0 ? ` (${row.dutiesVerified} confirmed)` : '';
  return `${row.dutiesDone}/${row.duties}${confirmed}`;
}

const REPORT_SPAN_MS = 30 * DAY_MS;
const utcDate = (ms: number) => new Date(ms).toISOString().slice(0, 10);

/** The report's first range: thirty days back to today, as UTC dates. */
export const initialReportRange = (nowMs: number) => ({ from: utcDate(nowMs - REPORT_SPAN_MS), to: utcDate(nowMs) });

const REPORT_HEADINGS = [
  'Staff',
  'Lessons',
  'Present',
  'Late',
  'Missed',
  'Excused',
  'Disputed',
  'Attendance %',
  'Duties',
  'Duties done',
  'Duties confirmed',
  'Duties missed',
  'Flags',
];

/**
 * The report file: an unquoted heading line, then every cell quoted and guarded against formulas,
 * lines joined by line feeds with none after the last.
 */
export function accountabilityCsv(rows: readonly ReportRow[]): string {
  const cells = rows.map((row) => [
    formatPersonName(row.staff),
    row.lessons,
    row.present,
    row.late,
    row.missed,
    row.excused,
    row.disputed,
    row.attendanceRate,
    row.duties,
    row.dutiesDone,
    row.dutiesVerified,
    row.dutiesMissed,
    row.flags.map((f) => f.message).join(' | '),
  ]);
  const heading = figureCsv([REPORT_HEADINGS], '\n');
  return cells.length > 0 ? `${heading}\n${quotedCsv(cells, '\n')}` : heading;
}

export const accountabilityFileName = (from: string, to: string) => `staff-accountability-${from}-to-${to}.csv`;
