import { useMutation, useQuery } from '@apollo/client';
import { Icon } from '@mdi/react';
import { mdiChevronLeft, mdiChevronRight } from '@mdi/js';
import { useEffect, useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import type { ServerRecord } from '@/core/app/store/records';
import { DB } from '@/core/data/DB';
import { startOfUtcDay, toUtcDayKey } from '@/core/format/utcDay';
import { KitButton, KitField, KitInput, KitModal, KitTabs, KitTextArea } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { useNotify } from '@/core/ui/kit/useNotify';
import { getCurrentLocation, SessionTermFilter, type SessionTermOptions } from '@/features/structure';
import {
  MARK_OWN_ATTENDANCE,
  MY_ATTENDANCE_HISTORY,
  NTS_SCHOOL_SESSIONS,
  STAFF_SIGN_IN,
  STAFF_SIGN_OUT,
} from '../api/staffAttendance';
import {
  hasHistoryFilter,
  historyList,
  historyQuery,
  isLate,
  LOCATION_ACCURACY_NOTE,
  monthGrid,
  myFigures,
  NO_HISTORY_FILTERS,
  ntsSessionOptions,
  shiftMonth,
  signInFailureText,
  STAFF_ATTENDANCE_STATUS,
  staffLocalCopy,
  staffStatusOf,
  todaysRecord,
  todayState,
  YEAR_QUERY,
  type HistoryFilters,
  type NtsSession,
  type StaffRecord,
} from '../utils/staffAttendance';
import styles from './MyAttendance.module.css';

type Variant = 'teacher' | 'staff';
type Tab = 'today' | 'history' | 'calendar';

const TIME = new Intl.DateTimeFormat('en-US', { hour: '2-digit', minute: '2-digit' });
const CLOCK = new Intl.DateTimeFormat('en-US', { hour: '2-digit', minute: '2-digit', second: '2-digit' });
const LONG_DATE = new Intl.DateTimeFormat('en-GB', { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' });
const ROW_DATE = new Intl.DateTimeFormat('en-GB', {
  weekday: 'short',
  day: 'numeric',
  month: 'short',
  year: 'numeric',
  timeZone: 'UTC',
});
const MONTH = new Intl.DateTimeFormat('en-GB', { month: 'long', year: 'numeric', timeZone: 'UTC' });
const WEEKDAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const SCHEDULE_NOTE =
  "Sign in before the late cutoff to avoid being marked late. If you can't make it, mark yourself as On Leave or Excused.";

const timeText = (value: unknown) => {
  const ms = typeof value === 'string' && value ? Date.parse(value) : NaN;
  return Number.isNaN(ms) ? '—' : TIME.format(ms);
};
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

interface StaffSettings {
  markLateAfter?: string | null;
  markAbsentAfter?: string | null;
  closeTime?: string | null;
  geofencingEnabled?: boolean | null;
}

/** The school's staff rules, when the person's record holds the school itself and not only its id. */
const settingsOf = (person: ServerRecord): StaffSettings | null => {
  const school = person.school;
  if (!school || typeof school !== 'object') return null;
  const settings = (school as { staffAttendanceSettings?: unknown }).staffAttendanceSettings;
  return settings && typeof settings === 'object' ? (settings as StaffSettings) : null;
};

function StatusPill({ status, small }: { status: unknown; small?: boolean }) {
  const key = staffStatusOf(status);
  const { label, tone } = STAFF_ATTENDANCE_STATUS[key];
  return (
    <span className={[styles.pill, styles[`tone-${tone}`], small && styles.small].filter(Boolean).join(' ')}>
      {label}
    </span>
  );
}

function LiveClock() {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), 1_000);
    return () => clearInterval(timer);
  }, []);
  return (
    <div className={styles.clock} aria-label="Clock">
      <strong>{CLOCK.format(now)}</strong>
      <span>{LONG_DATE.format(now)}</span>
    </div>
  );
}

/** A teacher's own attendance: signing in and out, marking oneself away, the year's record. */
export function TeacherAttendance() {
  return <MyAttendance variant="teacher" />;
}

/** A non-teaching staff member's own attendance. */
export function NonTeachingStaffAttendance() {
  return <MyAttendance variant="staff" />;
}

function MyAttendance({ variant }: { variant: Variant }) {
  const notify = useNotify();
  const person = useAppSelector((state) =>
    variant === 'teacher' ? state.teacher.teacher : state.nonTeachingStaff.nonTeachingStaff,
  );
  const staffId = typeof person.id === 'string' ? person.id : '';
  const schoolId = idOf(person.school);
  const settings = settingsOf(person);
  const [tab, setTab] = useState<Tab>('today');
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

  return (
    <section className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1>My Attendance</h1>
          <p>Track your sign-in, sign-out and attendance history</p>
        </div>
        <LiveClock />
      </header>

      <div className={styles.tiles}>
        {loadingYear ? (
          [0, 1, 2, 3].map((n) => <div key={n} className={`${styles.tile} ${styles.shimmer}`} aria-hidden="true" />)
        ) : (
          <>
            <Tile label="Present" value={figures.present} />
            <Tile label="Late" value={figures.late} />
            <Tile label="Excused / Leave" value={figures.excusedOrLeave} />
            <Tile label="Absent" value={figures.absent} />
            {figures.rate !== null && <Tile label="Rate" value={`${figures.rate}%`} />}
          </>
        )}
      </div>

      <KitTabs
        tabs={[
          ['today', 'Today'],
          ['history', 'History'],
          ['calendar', 'Calendar'],
        ]}
        value={tab}
        onChange={setTab}
      />

      {tab === 'today' && (
        <div className={styles.cards}>
          <section className={styles.card} aria-label="Today's Attendance">
            <h2>Today&apos;s Attendance</h2>
            {state === 'none' ? (
              <>
                <StatusPill status="NOT_MARKED" />
                <div className={styles.actions}>
                  <KitButton onClick={signIn} disabled={busy}>
                    Sign In
                  </KitButton>
                  <KitButton kind="ghost" onClick={() => setMarking('ON_LEAVE')} disabled={busy}>
                    Mark On Leave
                  </KitButton>
                  <KitButton kind="ghost" onClick={() => setMarking('EXCUSED')} disabled={busy}>
                    Mark Excused
                  </KitButton>
                </div>
                {settings?.geofencingEnabled !== false && <Info text={LOCATION_ACCURACY_NOTE} />}
              </>
            ) : (
              <>
                <div className={styles.statusLine}>
                  <StatusPill status={today?.status} />
                  {state === 'signedIn' && today && isLate(today) && (
                    <span className={styles.lateTag}>Late arrival</span>
                  )}
                </div>
                {state === 'marked' ? (
                  <p>
                    Marked as <strong>{STAFF_ATTENDANCE_STATUS[staffStatusOf(today?.status)].label}</strong>
                  </p>
                ) : (
                  <dl className={styles.times}>
                    <dt>Signed in</dt>
                    <dd>{timeText(today?.signInTime)}</dd>
                    {state === 'complete' && (
                      <>
                        <dt>Signed out</dt>
                        <dd>{timeText(today?.signOutTime)}</dd>
                        {today?.hoursWorked != null && (
                          <>
                            <dt>Hours worked</dt>
                            <dd>{today.hoursWorked}h</dd>
                          </>
                        )}
                      </>
                    )}
                  </dl>
                )}
                {state === 'signedIn' && (
                  <KitButton onClick={signOut} disabled={busy}>
                    Sign Out
                  </KitButton>
                )}
                {state === 'complete' && <p className={styles.done}>Attendance complete for today</p>}
              </>
            )}
            {today?.reason && <p className={styles.reason}>{today.reason}</p>}
          </section>
          {settings && (
            <section className={styles.card} aria-label="School Schedule">
              <h2>School Schedule</h2>
              <dl className={styles.times}>
                <dt>Late after</dt>
                <dd>{settings.markLateAfter || '—'}</dd>
                <dt>Absent after</dt>
                <dd>{settings.markAbsentAfter || '—'}</dd>
                <dt>Close time</dt>
                <dd>{settings.closeTime || '—'}</dd>
              </dl>
              <Info text={SCHEDULE_NOTE} />
            </section>
          )}
        </div>
      )}

      {tab === 'history' && (
        <section className={styles.card} aria-label={list.title}>
          <div className={styles.filters}>
            <SessionTermFilter
              allowAll
              sessionId={filters.sessionId}
              termId={filters.termId}
              data={sessionOptions}
              onChange={(choice) => setFilters((f) => ({ ...f, ...choice }))}
            />
            <KitField label="From">
              <KitInput
                type="date"
                value={filters.dateFrom}
                max={filters.dateTo || undefined}
                onChange={(e) => setFilters((f) => ({ ...f, dateFrom: e.target.value }))}
              />
            </KitField>
            <KitField label="To">
              <KitInput
                type="date"
                value={filters.dateTo}
                min={filters.dateFrom || undefined}
                onChange={(e) => setFilters((f) => ({ ...f, dateTo: e.target.value }))}
              />
            </KitField>
            {hasHistoryFilter(filters) && (
              <KitButton kind="ghost" onClick={() => setFilters(NO_HISTORY_FILTERS)}>
                Clear
              </KitButton>
            )}
          </div>
          <h2>{list.title}</h2>
          <HistoryTable
            items={list.items}
            loading={filteredInput ? filtered.loading && !filtered.data : loadingYear}
            filtered={!!filteredInput}
          />
        </section>
      )}

      {tab === 'calendar' && <MonthCalendar items={items} />}

      {marking && (
        <KitModal
          title={marking === 'ON_LEAVE' ? 'Mark as On Leave' : 'Mark as Excused'}
          onClose={() => {
            setMarking(null);
            setReason('');
          }}
          onSave={() => void confirmMark()}
          saving={busy}
          saveLabel="Confirm"
        >
          <p>Provide an optional reason for your records.</p>
          <KitTextArea
            rows={3}
            placeholder="Reason (optional)"
            value={reason}
            onChange={(e) => setReason(e.target.value)}
          />
        </KitModal>
      )}
    </section>
  );
}

function Tile({ label, value }: { label: string; value: number | string }) {
  return (
    <div className={styles.tile} aria-label={label}>
      <strong>{value}</strong>
      <span>{label}</span>
    </div>
  );
}

function HistoryTable({ items, loading, filtered }: { items: StaffRecord[]; loading: boolean; filtered: boolean }) {
  if (loading) {
    return (
      <div>
        {[0, 1, 2, 3, 4].map((n) => (
          <div key={n} className={`${styles.row} ${styles.shimmer}`} aria-hidden="true" />
        ))}
      </div>
    );
  }
  if (items.length === 0) {
    return <p>{filtered ? 'No attendance records for this period' : 'No attendance records yet'}</p>;
  }
  const todayKey = toUtcDayKey(new Date());
  return (
    <table className={styles.table}>
      <thead>
        <tr>
          <th>Date</th>
          <th>Status</th>
          <th>Sign In</th>
          <th>Sign Out</th>
          <th>Hours</th>
          <th>Note</th>
        </tr>
      </thead>
      <tbody>
        {items.map((record) => {
          const isToday = toUtcDayKey(record.date) === todayKey;
          return (
            <tr key={record.id} className={isToday ? styles.todayRow : undefined}>
              <td>
                {record.date ? ROW_DATE.format(new Date(record.date)) : '—'}
                {isToday && <span className={styles.todayTag}>Today</span>}
              </td>
              <td>
                <StatusPill status={record.status} small />
                {isLate(record) && (
                  <span className={styles.lateDot} title="Late">
                    ●
                  </span>
                )}
              </td>
              <td>{timeText(record.signInTime)}</td>
              <td>{timeText(record.signOutTime)}</td>
              <td>{record.hoursWorked != null ? `${record.hoursWorked}h` : '—'}</td>
              <td>{record.reason || '—'}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

function MonthCalendar({ items }: { items: StaffRecord[] }) {
  const [month, setMonth] = useState(() => {
    const now = new Date();
    return { year: now.getUTCFullYear(), month: now.getUTCMonth() };
  });
  const byDay = useMemo(() => new Map(items.map((r) => [toUtcDayKey(r.date), r])), [items]);
  const todayKey = toUtcDayKey(new Date());
  return (
    <section className={styles.card} aria-label="Calendar">
      <div className={styles.monthHead}>
        <button type="button" aria-label="Previous month" onClick={() => setMonth((m) => shiftMonth(m, -1))}>
          <Icon path={mdiChevronLeft} size={0.8} />
        </button>
        <h2>{MONTH.format(Date.UTC(month.year, month.month, 1))}</h2>
        <button type="button" aria-label="Next month" onClick={() => setMonth((m) => shiftMonth(m, 1))}>
          <Icon path={mdiChevronRight} size={0.8} />
        </button>
      </div>
      <div className={styles.grid}>
        {WEEKDAYS.map((d) => (
          <span key={d} className={styles.weekday}>
            {d}
          </span>
        ))}
        {monthGrid(month.year, month.month).map((cell, i) => {
          if (!cell) return <span key={`blank-${i}`} />;
          const record = byDay.get(cell.key);
          const status = record ? STAFF_ATTENDANCE_STATUS[staffStatusOf(record.status)] : null;
          const tooltip = record
            ? [
                status!.label,
                record.signInTime ? ` · In: ${timeText(record.signInTime)}` : '',
                record.signOutTime ? ` · Out: ${timeText(record.signOutTime)}` : '',
              ].join('')
            : undefined;
          return (
            <span
              key={cell.key}
              title={tooltip}
              className={[styles.day, status && styles[`tone-${status.tone}`], cell.key === todayKey && styles.today]
                .filter(Boolean)
                .join(' ')}
            >
              {cell.day}
              {status && <Icon path={status.icon} size={0.55} />}
              {record && isLate(record) && <span className={styles.pip} />}
            </span>
          );
        })}
      </div>
      <div className={styles.legend}>
        {Object.entries(STAFF_ATTENDANCE_STATUS)
          .filter(([key]) => key !== 'NOT_MARKED')
          .map(([key, { label, tone }]) => (
            <span key={key} className={styles.legendItem}>
              <span className={`${styles.swatch} ${styles[`tone-${tone}`]}`} />
              {label}
            </span>
          ))}
      </div>
    </section>
  );
}
