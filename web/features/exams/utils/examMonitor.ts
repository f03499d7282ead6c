/** The live monitor's rows: what a sitting shows, how an event of the paper's room changes the list. */
import { SITTING_STATUSES, type SittingStatus } from '@qen/contract';

export const SESSION_STATUS_LABELS: Readonly<Record<SittingStatus, string>> = {
  ACTIVE: 'Active',
  PAUSED: 'Paused',
  SUBMITTED: 'Submitted',
  NOT_STARTED: 'Not Started',
  FLAGGED: 'Flagged',
};

/** The status's label; an unknown status shows its own text. */
export const sessionStatusLabel = (status: unknown): string =>
  isKnownStatus(status) ? SESSION_STATUS_LABELS[status] : String(status ?? '');

export const isKnownStatus = (status: unknown): status is SittingStatus =>
  (SITTING_STATUSES as readonly unknown[]).includes(status);

/** Less time left than this is shown as a warning. */
export const LOW_TIME_SECS = 300;

/** Ids the server made: 24 hexadecimal digits. Anything else is no paper the server knows. */
export const isServerId = (id: unknown): id is string => typeof id === 'string' && /^[0-9a-f]{24}$/i.test(id);

export interface SessionOverride {
  extraTime?: number | null;
  attemptLimit?: number | null;
  allowAccess?: boolean | null;
}

/** One student's row. */
export interface MonitorRow {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  class?: number | null;
  isExternalCandidate?: boolean;
  examAccessCode?: string | null;
  status?: string | null;
  questionsAnswered?: number | null;
  totalQuestions?: number | null;
  violations?: number | null;
  timeAllowedSecs?: number | null;
  timeUsedSecs?: number | null;
  extraTimeSecs?: number | null;
  pausedAt?: string | null;
  startedAt?: string | null;
  submittedAt?: string | null;
  override?: SessionOverride | null;
}

export interface SessionStats {
  registered?: number | null;
  active?: number | null;
  paused?: number | null;
  submitted?: number | null;
  notStarted?: number | null;
  flagged?: number | null;
  avgProgress?: number | null;
  avgTimeRemaining?: number | null;
  totalStudents?: number | null;
}

/** What the room sends for a changed sitting. */
export interface SessionEvent {
  session?: (Omit<MonitorRow, 'id'> & { studentId?: string | null; deleted?: boolean | null }) | null;
  stats?: SessionStats | null;
  error?: string | null;
}

const isCount = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/** "m:ss" of a number of seconds; "—" when there is none. */
export function formatMinutesSeconds(seconds: number | null | undefined): string {
  if (!isCount(seconds)) return '—';
  const whole = Math.max(0, Math.floor(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

/** Seconds the student has left, or null when the paper gives no time. */
export function remainingSecs(row: Pick<MonitorRow, 'timeAllowedSecs' | 'extraTimeSecs' | 'timeUsedSecs'>) {
  if (!isCount(row.timeAllowedSecs)) return null;
  const extra = isCount(row.extraTimeSecs) ? row.extraTimeSecs : 0;
  const used = isCount(row.timeUsedSecs) ? row.timeUsedSecs : 0;
  return Math.max(0, row.timeAllowedSecs + extra - used);
}

type Progress = Pick<MonitorRow, 'questionsAnswered' | 'totalQuestions'>;

/** "answered/total", "?" for a total the sitting does not give. */
export function answeredText(row: Progress): string {
  const answered = isCount(row.questionsAnswered) ? row.questionsAnswered : 0;
  return `${answered}/${isCount(row.totalQuestions) ? row.totalQuestions : '?'}`;
}

/** `answeredText`, with the share in percent when the paper has questions. */
export function progressText(row: Progress): string {
  const total = row.totalQuestions;
  if (!isCount(total) || total <= 0) return answeredText(row);
  const answered = isCount(row.questionsAnswered) ? row.questionsAnswered : 0;
  return `${answeredText(row)} (${Math.round((answered / total) * 100)}%)`;
}

/** "First Last", or "Student " and the id when the sitting names nobody. */
export const studentName = (row: Pick<MonitorRow, 'id' | 'firstName' | 'lastName'>): string =>
  `${row.firstName ?? ''} ${row.lastName ?? ''}`.trim() || `Student ${row.id}`;

/**
 * The rows after one room event. A deletion removes the student's row (an unknown student changes
 * nothing); any other event replaces the student's row, or adds one, keeping what only the server's
 * list carries (override, candidate mark and code). An event naming no student changes no row.
 */
export function mergeSessionEvent(rows: readonly MonitorRow[], event: SessionEvent | null | undefined): MonitorRow[] {
  const session = event?.session;
  const id = session?.studentId;
  if (!session || typeof id !== 'string' || id === '') return rows as MonitorRow[];
  const index = rows.findIndex((row) => row.id === id);
  if (session.deleted) return index < 0 ? (rows as MonitorRow[]) : rows.filter((row) => row.id !== id);
  const known = index < 0 ? null : rows[index];
  const row: MonitorRow = {
    id,
    firstName: session.firstName,
    lastName: session.lastName,
    class: session.class,
    status: session.status,
    questionsAnswered: session.questionsAnswered,
    totalQuestions: session.totalQuestions,
    violations: session.violations,
    timeUsedSecs: session.timeUsedSecs,
    timeAllowedSecs: session.timeAllowedSecs,
    extraTimeSecs: session.extraTimeSecs,
    pausedAt: session.pausedAt,
    override: known ? known.override : null,
    isExternalCandidate: known ? known.isExternalCandidate : false,
    examAccessCode: known ? known.examAccessCode : null,
  };
  return index < 0 ? [...rows, row] : rows.map((existing, i) => (i === index ? row : existing));
}

export type StatusFilter = 'ALL' | SittingStatus;

/** The rows whose name holds the search text and whose status is the chosen one. */
export function filterRows(rows: readonly MonitorRow[], search: string, status: StatusFilter): MonitorRow[] {
  const needle = search.trim().toLowerCase();
  return rows.filter(
    (row) =>
      `${row.firstName ?? ''} ${row.lastName ?? ''}`.toLowerCase().includes(needle) &&
      (status === 'ALL' || row.status === status),
  );
}
