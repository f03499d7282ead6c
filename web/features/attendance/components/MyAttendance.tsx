import { useEffect, useState } from 'react';
import { KitButton, KitField, KitInput, KitModal, KitTabs, KitTextArea } from '@/core/ui/compact/kit';
import { SessionTermFilter } from '@/features/structure';
import { useMyAttendance, type AttendanceVariant } from '../hooks/useMyAttendance';
import { hasHistoryFilter, NO_HISTORY_FILTERS } from '../utils/staffAttendance';
import styles from './MyAttendance.module.css';
import { MyAttendanceCalendar } from './MyAttendanceCalendar';
import { MyAttendanceHistory } from './MyAttendanceHistory';
import { TodayAttendance } from './TodayAttendance';

const CLOCK = new Intl.DateTimeFormat('en-US', { hour: '2-digit', minute: '2-digit', second: '2-digit' });
const LONG_DATE = new Intl.DateTimeFormat('en-GB', { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' });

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

function MyAttendance({ variant }: { variant: AttendanceVariant }) {
  const {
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
  } = useMyAttendance(variant);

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
        <TodayAttendance
          state={state}
          today={today}
          settings={settings}
          busy={busy}
          onSignIn={signIn}
          onSignOut={signOut}
          onMark={setMarking}
        />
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
          <MyAttendanceHistory
            items={list.items}
            loading={filteredInput ? filtered.loading && !filtered.data : loadingYear}
            filtered={!!filteredInput}
          />
        </section>
      )}

      {tab === 'calendar' && <MyAttendanceCalendar items={items} />}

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
