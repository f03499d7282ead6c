import { KitBadge, KitPage } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import type { AttendanceRate, LessonRecord, TeacherWorkload } from '../api/teacherSchedule';
import { useTeacherSchedule } from '../hooks/useTeacherSchedule';
import { SCHOOL_DAYS } from '../utils/clockTime';
import {
  DAY_NAMES,
  noClassesText,
  type ClosedDay,
  type ScheduledSlot,
  type TeacherSchedule as Schedule,
  type TodaysClass,
} from '../utils/teacherSchedule';
import { ScheduleSlotCard } from './ScheduleSlotCard';
import styles from './TeacherSchedule.module.css';

const SHORT_DAYS: Readonly<Record<string, string>> = {
  MONDAY: 'Mon',
  TUESDAY: 'Tue',
  WEDNESDAY: 'Wed',
  THURSDAY: 'Thu',
  FRIDAY: 'Fri',
};

/** The teacher's "My Schedule": today's lessons with check-in, the week, the term's load and attendance. */
export function TeacherSchedule() {
  const state = useTeacherSchedule();
  const { isOnline, schedule } = state;
  return (
    <KitPage title={<>My Schedule {!isOnline && <KitBadge tone="warn">Offline</KitBadge>}</>}>
      {schedule?.fromThisComputer ? (
        <p className={styles.notice} role="status">
          Showing the timetables saved on this computer
          {isOnline ? " (the server couldn't be reached)" : " (you're offline)"}. Lesson topics and check-in need a
          connection.
        </p>
      ) : (
        state.scheduleError && (
          <p className={styles.notice} role="alert">
            Couldn&apos;t load your schedule. {isOnline ? 'Please try again.' : 'You appear to be offline.'}
          </p>
        )
      )}
      <div className={styles.panels}>
        <TodayClassesPanel
          today={state.today}
          closedDay={state.closedDay}
          isOnline={isOnline}
          classes={state.todaysClasses}
          onCheckIn={state.checkIn}
          checkingIn={state.checkingIn}
        />
        <AttendanceRatePanel rate={state.attendanceRate} loading={state.rateLoading} />
        <WorkloadPanel workload={state.workload} loading={state.workloadLoading} />
      </div>
      {state.scheduleLoading && isOnline && !schedule ? (
        <p className={styles.panel}>Loading your schedule…</p>
      ) : (
        schedule && <YourWeekPanel schedule={schedule} today={state.today} closedDay={state.closedDay} />
      )}
    </KitPage>
  );
}

export function TodayClassesPanel({
  today,
  closedDay,
  isOnline,
  classes,
  onCheckIn,
  checkingIn,
}: {
  today: string | null;
  closedDay: ClosedDay | null;
  isOnline: boolean;
  classes: readonly TodaysClass<LessonRecord>[];
  onCheckIn: (slot: ScheduledSlot) => void;
  checkingIn: boolean;
}) {
  if (!today || closedDay) {
    return (
      <section className={styles.panel}>
        <h2 className={styles.panelTitle}>Today</h2>
        <p>{noClassesText(closedDay?.reason ?? 'WEEKEND', closedDay?.label)}.</p>
      </section>
    );
  }
  return (
    <section className={styles.panel}>
      <h2 className={styles.panelTitle}>Today&apos;s Classes</h2>
      {!isOnline && (
        <p className={styles.notice}>
          You&apos;re offline — check-in needs a connection. Your schedule below is from the last time you were online.
        </p>
      )}
      {classes.length === 0 ? (
        <p>No classes scheduled for you today.</p>
      ) : (
        <div className={styles.cards}>
          {classes.map(({ slot, checkedIn }) => (
            <ScheduleSlotCard
              key={`${slot.period}:${slot.classSection?.id ?? ''}`}
              slot={slot}
              showCheckIn
              checkedIn={checkedIn}
              onCheckIn={onCheckIn}
              checkingIn={checkingIn}
              disabled={!isOnline}
            />
          ))}
        </div>
      )}
    </section>
  );
}

export function AttendanceRatePanel({ rate, loading }: { rate: AttendanceRate | null; loading: boolean }) {
  if (!rate) {
    return loading ? (
      <section className={styles.panel}>
        <h2 className={styles.panelTitle}>Attendance</h2>
        <Spinner />
      </section>
    ) : null;
  }
  return (
    <section className={styles.panel}>
      <h2 className={styles.panelTitle}>Attendance This Term</h2>
      <div className={styles.figure}>{rate.rate === null ? 'No records yet' : `${Math.round(100 * rate.rate)}%`}</div>
      <div className={styles.counts}>
        <span>Present {rate.present}</span>
        <span>Absent {rate.absent}</span>
        <span>Excused {rate.excused}</span>
        {rate.scheduled > 0 && <span>Unrecorded {rate.scheduled}</span>}
      </div>
    </section>
  );
}

export function WorkloadPanel({ workload, loading }: { workload: TeacherWorkload | null; loading: boolean }) {
  if (!workload) {
    return loading ? (
      <section className={styles.panel}>
        <h2 className={styles.panelTitle}>Workload</h2>
        <Spinner />
      </section>
    ) : null;
  }
  const hoursOf = (day: string) => workload.byDay.find((d) => d.day === day)?.hours ?? 0;
  const most = Math.max(1, ...SCHOOL_DAYS.map(hoursOf));
  return (
    <section className={styles.panel}>
      <h2 className={styles.panelTitle}>Workload This Term</h2>
      <div className={styles.counts}>
        <span>
          <strong>{workload.totalPeriods}</strong> periods / week
        </span>
        <span>
          <strong>{workload.totalHours}</strong> hours / week
        </span>
      </div>
      <div className={styles.bars}>
        {SCHOOL_DAYS.map((day) => (
          <div key={day} className={styles.bar}>
            <span>{SHORT_DAYS[day]}</span>
            <span className={styles.barTrack}>
              <span className={styles.barFill} style={{ width: `${(hoursOf(day) / most) * 100}%`, display: 'block' }} />
            </span>
            <span>{hoursOf(day)}h</span>
          </div>
        ))}
      </div>
    </section>
  );
}

export function YourWeekPanel({
  schedule,
  today,
  closedDay,
}: {
  schedule: Schedule;
  today: string | null;
  closedDay: ClosedDay | null;
}) {
  return (
    <section className={styles.panel}>
      <h2 className={styles.panelTitle}>Your Week</h2>
      <div className={styles.week}>
        {schedule.days.map(({ day, periods }) => {
          const isToday = day === today;
          return (
            <div
              key={day}
              className={`${styles.dayColumn} ${isToday ? styles.todayColumn : ''}`}
              aria-current={isToday ? 'date' : undefined}
            >
              <div className={styles.dayHead}>{DAY_NAMES[day] ?? day}</div>
              {isToday && closedDay ? (
                <p>{closedDay.reason === 'HOLIDAY' ? closedDay.label || 'Holiday' : 'No lessons today'}</p>
              ) : periods.length === 0 ? (
                <p>—</p>
              ) : (
                periods.map((slot) => (
                  <ScheduleSlotCard key={`${slot.period}:${slot.classSection?.id ?? ''}`} slot={slot} />
                ))
              )}
            </div>
          );
        })}
      </div>
    </section>
  );
}
