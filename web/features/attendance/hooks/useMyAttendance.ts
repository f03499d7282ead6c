import { useMutation, useQuery } from '@apollo/client';
import { useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import type { ServerRecord } from '@/core/app/store/records';
import { DB } from '@/core/data/DB';
import { startOfUtcDay } from '@/core/format/utcDay';
import { useNotify } from '@/core/ui/kit/useNotify';
import { getCurrentLocation, type SessionTermOptions } from '@/features/structure';
import {
  MARK_OWN_ATTENDANCE,
  MY_ATTENDANCE_HISTORY,
  NTS_SCHOOL_SESSIONS,
  STAFF_SIGN_IN,
  STAFF_SIGN_OUT,
} from '../api/staffAttendance';
import {
  historyList,
  historyQuery,
  myFigures,
  NO_HISTORY_FILTERS,
  ntsSessionOptions,
  signInFailureText,
  staffLocalCopy,
  todaysRecord,
  todayState,
  YEAR_QUERY,
  type HistoryFilters,
  type NtsSession,
  type StaffRecord,
} from '../utils/staffAttendance';

export type AttendanceVariant = 'teacher' | 'staff';
export type AttendanceTab = 'today' | 'history' | 'calendar';

export interface StaffSettings {
  markLateAfter?: string | null;
  markAbsentAfter?: string | null;
  closeTime?: string | null;
  geofencingEnabled?: boolean | null;
}

const messageOf = (error: unknown) =>
  error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string'
    ? (error as { message: string }).message
    : '';

const idOf = (value: unknown) =>
  value && typeof value === 'object'
    ? String((value as { id?: unknown }).id ?? '')
    : typeof value === 'string'
      ? value
      : '';

/** The school's staff rules, when the person's record holds the school itself and not only its id. */
const settingsOf = (person: ServerRecord): StaffSettings | null => {
  const school = person.school;
  if (!school || typeof school !== 'object') return null;
  const settings = (school as { staffAttendanceSettings?: unknown }).staffAttendanceSettings;
  return settings && typeof settings === 'object' ? (settings as StaffSettings) : null;
};

/**
 * The signed-in teacher's or staff member's own attendance: the year's record and the filtered
 * history from the server, today's state, and signing in, signing out and marking oneself away.
 */
export function useMyAttendance(variant: AttendanceVariant) {
  const notify = useNotify();
  const person = useAppSelector((state) =>
    variant === 'teacher' ? state.teacher.teacher : state.nonTeachingStaff.nonTeachingStaff,
  );
  const staffId = typeof person.id === 'string' ? person.id : '';
  const schoolId = idOf(person.school);
  const settings = settingsOf(person);
  const [tab, setTab] = useState<AttendanceTab>('today');
  const [busy, setBusy] = useState(false);
  const [marking, setMarking] = useState<'ON_LEAVE' | 'EXCUSED' | null>(null);
  const [reason, setReason] = useState('');
  const [filters, setFilters] = useState<HistoryFilters>(NO_HISTORY_FILTERS);

  const year = useQuery<{ myAttendanceHistory: { items: StaffRecord[] } }>(MY_ATTENDANCE_HISTORY, {
    variables: { input: YEAR_QUERY },
    skip: !staffId,
    fetchPolicy: 'cache-and-network',
  });
  const filteredInput = historyQuery(filters);
  const filtered = useQuery<{ myAttendanceHistory: { items: StaffRecord[] } }>(MY_ATTENDANCE_HISTORY, {
    variables: { input: filteredInput },
    skip: !staffId || !filteredInput,
    fetchPolicy: 'cache-and-network',
  });
  const sessions = useQuery<{ sessions: { items: NtsSession[] } }>(NTS_SCHOOL_SESSIONS, {
    variables: { school: schoolId },
    skip: variant !== 'staff' || !schoolId,
  });
  const [signInMutation] = useMutation(STAFF_SIGN_IN, { errorPolicy: 'all' });
  const [signOutMutation] = useMutation(STAFF_SIGN_OUT, { errorPolicy: 'all' });
  const [markMutation] = useMutation(MARK_OWN_ATTENDANCE, { errorPolicy: 'all' });

  // A failed read leaves the figures at 0 and today unmarked; the actions stay.
  const items = useMemo(
    () => (year.error ? [] : (year.data?.myAttendanceHistory.items ?? [])),
    [year.data, year.error],
  );
  const figures = myFigures(items);
  const today = todaysRecord(items);
  const state = todayState(today);
  const list = historyList(filters, items, filtered.data?.myAttendanceHistory.items ?? []);
  const sessionOptions = useMemo<SessionTermOptions | undefined>(() => {
    if (variant !== 'staff') return undefined;
    const options = ntsSessionOptions(sessions.data?.sessions.items ?? []);
    const termsOf = (id: string) => options.find((o) => o.id === id)?.terms ?? [];
    return {
      sessions: options,
      loading: sessions.loading,
      currentSessionId: options[0]?.id ?? '',
      termsOf,
      termIdsOf: (id: string) => termsOf(id).map((t) => t.id),
      sessionOfTerm: (termId: string) => options.find((o) => o.terms.some((t) => t.id === termId)) ?? null,
    };
  }, [variant, sessions.data, sessions.loading]);

  const keepLocal = (record: StaffRecord | undefined) => {
    if (variant !== 'teacher' || !record) return;
    DB.put('staff_attendance', staffLocalCopy(record, schoolId, staffId), false).catch((failure: unknown) => {
      console.warn('[TeacherAttendance] local save failed:', failure instanceof Error ? failure.message : failure);
    });
  };

  const run = async (
    loading: string,
    send: (location: { latitude: number; longitude: number } | null) => Promise<{ data?: unknown; errors?: unknown }>,
    done: (data: Record<string, StaffRecord>) => string,
    failed: (message: string, fixError: string | null) => string,
    withFix: boolean,
  ) => {
    setBusy(true);
    let fixError: string | null = null;
    try {
      let location: { latitude: number; longitude: number } | null = null;
      if (withFix) {
        // Finding the computer can take a while; the wait is said, and bounded by the fix itself.
        notify('loading', 'Finding your location…');
        const fix = await getCurrentLocation();
        fixError = fix.error;
        if (fix.location) location = { latitude: fix.location.latitude, longitude: fix.location.longitude };
      }
      notify('loading', loading);
      const answer = await send(location);
      const errors = answer.errors as ReadonlyArray<{ message?: string }> | undefined;
      if (errors?.length || !answer.data) throw errors?.[0] ?? new Error('');
      notify('success', done(answer.data as Record<string, StaffRecord>));
      void year.refetch();
      if (filteredInput) void filtered.refetch();
      return true;
    } catch (error) {
      notify('error', failed(messageOf(error), fixError));
      return false;
    } finally {
      setBusy(false);
    }
  };

  const signIn = () => {
    if (!staffId || !schoolId) return;
    void run(
      'Signing in…',
      (location) => signInMutation({ variables: { input: { staffId, schoolId, ...(location ? { location } : {}) } } }),
      (data) => {
        keepLocal(data.staffSignIn);
        return 'Signed in successfully';
      },
      signInFailureText,
      true,
    );
  };

  const signOut = () => {
    if (!today) return;
    void run(
      'Signing out…',
      (location) =>
        signOutMutation({ variables: { input: { attendanceId: today.id, ...(location ? { location } : {}) } } }),
      (data) => {
        keepLocal(data.staffSignOut);
        return 'Signed out successfully';
      },
      (message) => message || 'Sign out failed',
      true,
    );
  };

  const confirmMark = async () => {
    if (!marking || !staffId) return;
    const text = reason.trim();
    const ok = await run(
      'Marking attendance…',
      () =>
        markMutation({
          variables: {
            input: {
              staffId,
              status: marking,
              ...(text ? { reason: text } : {}),
              date: startOfUtcDay().toISOString(),
            },
          },
        }),
      (data) => {
        keepLocal(data.markStaffAttendance);
        return 'Attendance marked';
      },
      (message) => message || 'Failed to mark attendance',
      false,
    );
    if (ok) {
      setMarking(null);
      setReason('');
    }
  };

  const loadingYear = year.loading && !year.data;

  return {
    settings,
    tab,
    setTab,
    busy,
    marking,
    setMarking,
    reason,
    setReason,
    filters,
    setFilters,
    filteredInput,
    filtered,
    items,
    figures,
    today,
    state,
    list,
    sessionOptions,
    loadingYear,
    signIn,
    signOut,
    confirmMark,
  };
}
