/**
 * A staff member's own attendance page: the statuses and their looks, the figures of the year's
 * records, today's record, the month grid, the history query, and the texts of a refused sign-in.
 */
import {
  mdiAccountCancel,
  mdiAccountCheck,
  mdiAccountClock,
  mdiAirplane,
  mdiHelpCircleOutline,
  mdiShieldCheck,
} from '@mdi/js';
import { isSameUtcDay, toUtcDayKey } from '@/core/format/utcDay';
import { desktopSystem, sessionLabel, type DesktopSystem, type SessionOption } from '@/features/structure';

export type StaffStatus = 'PRESENT' | 'ABSENT' | 'LATE' | 'EXCUSED' | 'ON_LEAVE' | 'NOT_MARKED';
export type StaffTone = 'present' | 'absent' | 'late' | 'excused' | 'leave' | 'default';

export const STAFF_ATTENDANCE_STATUS: Readonly<Record<StaffStatus, { label: string; tone: StaffTone; icon: string }>> =
  {
    PRESENT: { label: 'Present', tone: 'present', icon: mdiAccountCheck },
    ABSENT: { label: 'Absent', tone: 'absent', icon: mdiAccountCancel },
    LATE: { label: 'Late', tone: 'late', icon: mdiAccountClock },
    EXCUSED: { label: 'Excused', tone: 'excused', icon: mdiShieldCheck },
    ON_LEAVE: { label: 'On Leave', tone: 'leave', icon: mdiAirplane },
    NOT_MARKED: { label: 'Not Marked', tone: 'default', icon: mdiHelpCircleOutline },
  };

/** The note on desktop location accuracy, naming the system that does the estimating. */
export function locationAccuracyNote(system: DesktopSystem = desktopSystem()): string {
  return `Computers don't have GPS, so ${system ?? 'your computer'} estimates your location from Wi-Fi or your internet connection. It can be off by hundreds of metres, so sign-in may say you're too far from school even when you're inside. If that happens, sign in from the QEN mobile app instead.`;
}

export const LOCATION_ACCURACY_NOTE = locationAccuracyNote();

/** A staff attendance record as the server answers it. */
export interface StaffRecord {
  id: string;
  date?: string | null;
  status?: string | null;
  late?: boolean | number | null;
  earlyDeparture?: boolean | number | null;
  signInTime?: string | null;
  signOutTime?: string | null;
  markedBy?: string | null;
  reason?: string | null;
  notes?: string | null;
  hoursWorked?: number | null;
  formattedSignIn?: string | null;
  formattedSignOut?: string | null;
}

/** A status the table does not know reads as NOT_MARKED. */
export function staffStatusOf(status: unknown): StaffStatus {
  return typeof status === 'string' && Object.hasOwn(STAFF_ATTENDANCE_STATUS, status)
    ? (status as StaffStatus)
    : 'NOT_MARKED';
}

export const isLate = (record: Pick<StaffRecord, 'late'>) => record.late === true || record.late === 1;

export interface MyFigures {
  present: number;
  late: number;
  excusedOrLeave: number;
  absent: number;
  /** Whole per cent of the marked records that are PRESENT; null when none is marked. */
  rate: number | null;
}

export function myFigures(records: readonly StaffRecord[]): MyFigures {
  const count = (test: (r: StaffRecord) => boolean) => records.filter(test).length;
  const present = count((r) => r.status === 'PRESENT');
  const marked = count((r) => staffStatusOf(r.status) !== 'NOT_MARKED');
  return {
    present,
    late: count((r) => r.status === 'LATE' || isLate(r)),
    excusedOrLeave: count((r) => r.status === 'EXCUSED' || r.status === 'ON_LEAVE'),
    absent: count((r) => r.status === 'ABSENT'),
    rate: marked > 0 ? Math.round((present / marked) * 100) : null,
  };
}

/** The record of today's UTC day: records carry their day as its 00:00 UTC, whatever the computer's zone. */
export function todaysRecord<T extends StaffRecord>(records: readonly T[], now = new Date()): T | null {
  return records.find((r) => !!r.date && isSameUtcDay(r.date, now)) ?? null;
}

export type TodayState = 'none' | 'signedIn' | 'complete' | 'marked';

export function todayState(record: StaffRecord | null): TodayState {
  if (!record) return 'none';
  if (record.signInTime && !record.signOutTime) return 'signedIn';
  if (record.signInTime && record.signOutTime) return 'complete';
  return 'marked';
}

/** One month in UTC: the empty cells before the 1st (weeks begin on Sunday), then one cell per day. */
export function monthGrid(year: number, month: number): Array<{ day: number; key: string } | null> {
  const first = new Date(Date.UTC(year, month, 1));
  const days = new Date(Date.UTC(year, month + 1, 0)).getUTCDate();
  const cells: Array<{ day: number; key: string } | null> = Array.from({ length: first.getUTCDay() }, () => null);
  for (let day = 1; day <= days; day += 1) cells.push({ day, key: toUtcDayKey(Date.UTC(year, month, day)) });
  return cells;
}

/** The month `step` months from the given one, wrapping the year. */
export function shiftMonth(at: { year: number; month: number }, step: number): { year: number; month: number } {
  const index = at.year * 12 + at.month + step;
  return { year: Math.floor(index / 12), month: ((index % 12) + 12) % 12 };
}

export const isLocationRequiredError = (message: string) => /location is required/i.test(message);
export const isGeofenceRadiusError = (message: string) => /you must be within.* meters/i.test(message);

/** The toast of a refused sign-in: why the location matters, or the server's words with the desktop caveat. */
export function signInFailureText(message: string | null | undefined, fixError: string | null): string {
  const text = message ?? '';
  if (isLocationRequiredError(text) && fixError) return `Your school needs your location to sign you in. ${fixError}`;
  if (isGeofenceRadiusError(text)) return `${text}. ${LOCATION_ACCURACY_NOTE}`;
  return text || 'Sign in failed';
}

/** A session as the non-teaching staff's session query answers it. */
export interface NtsSession {
  id: string;
  year?: number | null;
  currentTerm?: number | null;
  terms?: ReadonlyArray<{ id?: string | null; name?: string | null } | null> | null;
}

/** The filter's session choices built from the server's sessions: newest first. */
export function ntsSessionOptions(sessions: readonly NtsSession[]): SessionOption[] {
  return [...sessions]
    .sort((a, b) => (b.year ?? -Infinity) - (a.year ?? -Infinity))
    .map((session) => {
      const terms = (session.terms ?? [])
        .filter((t): t is { id: string; name?: string | null } => !!t?.id)
        .map((t) => ({ id: t.id, name: t.name ?? '' }));
      const current = terms[session.currentTerm ?? -1] ?? terms[0];
      return {
        id: session.id,
        year: session.year ?? null,
        label: sessionLabel(session),
        terms,
        currentTermId: current?.id ?? '',
      };
    });
}

export interface HistoryFilters {
  sessionId: string;
  termId: string;
  dateFrom: string;
  dateTo: string;
}

export const NO_HISTORY_FILTERS: HistoryFilters = { sessionId: '', termId: '', dateFrom: '', dateTo: '' };

export const YEAR_QUERY = { limit: 365, page: 1, sortOrder: 'DESC' } as const;

export const hasHistoryFilter = (f: HistoryFilters) => !!(f.sessionId || f.termId || f.dateFrom || f.dateTo);

/** The filtered history query's input, or null while no filter is set. */
export function historyQuery(f: HistoryFilters): Record<string, unknown> | null {
  if (!hasHistoryFilter(f)) return null;
  return {
    ...YEAR_QUERY,
    ...(f.termId ? { term: f.termId } : f.sessionId ? { session: f.sessionId } : {}),
    ...(f.dateFrom ? { dateFrom: f.dateFrom } : {}),
    ...(f.dateTo ? { dateTo: f.dateTo } : {}),
  };
}

const byDateDesc = (a: StaffRecord, b: StaffRecord) => String(b.date ?? '').localeCompare(String(a.date ?? ''));

/** The list under the filters: the filtered answer, or the year's latest thirty. */
export function historyList(
  filters: HistoryFilters,
  year: readonly StaffRecord[],
  filtered: readonly StaffRecord[],
): { title: 'History' | 'Recent History'; items: StaffRecord[] } {
  if (hasHistoryFilter(filters)) return { title: 'History', items: [...filtered].sort(byDateDesc) };
  return { title: 'Recent History', items: [...year].sort(byDateDesc).slice(0, 30) };
}

/**
 * The clean local copy of a record the server answered: what the local table keeps of it. The school
 * is left out while it is not known.
 */
export function staffLocalCopy(
  record: StaffRecord & { staff?: { id?: unknown } | null; staffType?: unknown },
  schoolId: string,
  staffId = String(record.staff?.id ?? ''),
): Record<string, unknown> {
  return {
    id: record.id,
    ...(schoolId ? { school: { id: schoolId } } : {}),
    staff: { id: staffId },
    ...(record.staffType ? { staffType: record.staffType } : {}),
    date: record.date ?? null,
    status: record.status ?? null,
    late: record.late ?? false,
    ...(record.earlyDeparture != null ? { earlyDeparture: record.earlyDeparture } : {}),
    signInTime: record.signInTime ?? null,
    signOutTime: record.signOutTime ?? null,
    markedBy: record.markedBy ?? null,
    reason: record.reason ?? null,
    notes: record.notes ?? null,
  };
}
