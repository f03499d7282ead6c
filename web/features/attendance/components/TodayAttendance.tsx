import { KitButton } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import type { StaffSettings } from '../hooks/useMyAttendance';
import {
  isLate,
  LOCATION_ACCURACY_NOTE,
  STAFF_ATTENDANCE_STATUS,
  staffStatusOf,
  type StaffRecord,
  type TodayState,
} from '../utils/staffAttendance';
import { timeText } from '../utils/staffTimes';
import styles from './MyAttendance.module.css';
import { StaffStatusPill } from './StaffStatusPill';

const SCHEDULE_NOTE =
  "Sign in before the late cutoff to avoid being marked late. If you can't make it, mark yourself as On Leave or Excused.";

interface TodayAttendanceProps {
  state: TodayState;
  today: StaffRecord | null;
  settings: StaffSettings | null;
  busy: boolean;
  onSignIn: () => void;
  onSignOut: () => void;
  onMark: (status: 'ON_LEAVE' | 'EXCUSED') => void;
}

/** Today's attendance with its actions, and the school's schedule when known. */
export function TodayAttendance({ state, today, settings, busy, onSignIn, onSignOut, onMark }: TodayAttendanceProps) {
  return (
    <div className={styles.cards}>
      <section className={styles.card} aria-label="Today's Attendance">
        <h2>Today&apos;s Attendance</h2>
        {state === 'none' ? (
          <>
            <StaffStatusPill status="NOT_MARKED" />
            <div className={styles.actions}>
              <KitButton onClick={onSignIn} disabled={busy}>
                Sign In
              </KitButton>
              <KitButton kind="ghost" onClick={() => onMark('ON_LEAVE')} disabled={busy}>
                Mark On Leave
              </KitButton>
              <KitButton kind="ghost" onClick={() => onMark('EXCUSED')} disabled={busy}>
                Mark Excused
              </KitButton>
            </div>
            {settings?.geofencingEnabled !== false && <Info text={LOCATION_ACCURACY_NOTE} />}
          </>
        ) : (
          <>
            <div className={styles.statusLine}>
              <StaffStatusPill status={today?.status} />
              {state === 'signedIn' && today && isLate(today) && <span className={styles.lateTag}>Late arrival</span>}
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
              <KitButton onClick={onSignOut} disabled={busy}>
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
  );
}
