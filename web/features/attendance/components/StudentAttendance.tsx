import { useApolloClient, useMutation } from '@apollo/client';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useParams } from 'react-router-dom';
import { readAuthSession } from '@/core/app/session/authSession';
import { errorText } from '@/core/data/errors';
import { titleCase } from '@/core/format/textCase';
import { KitDialog } from '@/core/ui/compact/kit';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { notify, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import { Calendar } from '@/core/ui/widgets/Calendar';
import { DoughnutChart } from '@/core/ui/widgets/DoughnutChart';
import { TimeSelect, type ClockChoice, type ClockPart } from '@/core/ui/widgets/TimeSelect';
import { useSchoolTerm } from '../hooks/useSchoolTerm';
import { GET_STUDENT_ATTENDANCE_REPORT, MARK_ATTENDANCE, type StudentReport } from '../api/attendanceOperations';
import {
  addDays,
  checkMarkPresent,
  dayActions,
  inTerm,
  isPastClosing,
  localDayAsUtc,
  recordOfDay,
} from '../utils/studentDay';
import { localDayKey } from '../utils/figures';
import styles from './StudentAttendance.module.css';

const EMPTY_CLOCK: ClockChoice = { hour: '', minute: '', period: '' };
const dayText = (day: Date) =>
  day.toLocaleDateString('en-US', { weekday: 'short', day: 'numeric', month: 'short', year: 'numeric' });
const clockText = (value: unknown) =>
  value ? new Date(value as string).toLocaleTimeString('en-US', { hour: '2-digit', minute: '2-digit' }) : '-';

/** One student's attendance over the current term, where the administrator marks a day. */
export function StudentAttendance() {
  const { id: studentId = '' } = useParams();
  const client = useApolloClient();
  const dispatch = useNoticeDispatch();
  const [markAttendance] = useMutation(MARK_ATTENDANCE);
  const { term, school } = useSchoolTerm();
  const closeTime =
    ((school?.markAttendanceSettings ?? null) as { closeTime?: string | null } | null)?.closeTime ?? null;
  const [report, setReport] = useState<StudentReport | null>(null);
  const [day, setDay] = useState(() => new Date());
  const [form, setForm] = useState<'present' | 'leave' | null>(null);
  const [timeIn, setTimeIn] = useState<ClockChoice>(EMPTY_CLOCK);
  const [timeOut, setTimeOut] = useState<ClockChoice>(EMPTY_CLOCK);
  const [reason, setReason] = useState<string | null>(null);

  const load = useCallback(
    async (fromNetwork: boolean) => {
      if (!term?.id || !studentId) return;
      dispatch(setNotification(notify('loading', '')));
      try {
        const answer = await client.query({
          query: GET_STUDENT_ATTENDANCE_REPORT,
          variables: { studentId, start: String(term.start), end: String(term.end) },
          fetchPolicy: fromNetwork ? 'network-only' : 'cache-first',
        });
        if (answer.data?.studentAttendanceReport) setReport(answer.data.studentAttendanceReport);
        dispatch(resetNotification());
      } catch (error) {
        console.error('An error occurred:', (error as Error).message);
        dispatch(setNotification(notify('error', errorText(error, 'Something went wrong'))));
      }
    },
    [client, dispatch, studentId, term],
  );
  useEffect(() => {
    void load(false);
  }, [load]);

  const records = useMemo(() => report?.attendance ?? [], [report]);
  const record = recordOfDay(records, day);
  const today = localDayKey(day) === localDayKey(new Date());
  const actions = term ? dayActions(day, !!record, term) : [];
  const showTimeOut = isPastClosing(closeTime) || !today;
  const datesOf = (statuses: string[]) =>
    records.filter((r) => statuses.includes(String(r.status))).map((r) => String(r.date));

  const send = async (status: string, timein: string | null, timeout: string | null, from: 'present' | null) => {
    if (!term?.id) return;
    dispatch(setNotification(notify('loading', '')));
    try {
      await markAttendance({
        variables: {
          input: {
            date: localDayAsUtc(day).toISOString(),
            reason,
            status,
            student: studentId,
            term: term.id,
            timein,
            timeout,
            markedBy: readAuthSession()?.type === 'admin' ? 'ADMIN' : 'TEACHER',
          },
        },
      });
      dispatch(resetNotification());
      await load(true);
    } catch (error) {
      dispatch(setNotification(notify('error', errorText(error, 'Something went wrong'))));
      if (from === 'present') setForm('present');
    }
  };

  const closePresent = () => {
    setForm(null);
    setTimeIn(EMPTY_CLOCK);
    setTimeOut(EMPTY_CLOCK);
  };

  const submitPresent = () => {
    setForm(null);
    const checked = checkMarkPresent({ day, term, timeIn, timeOut, showTimeOut });
    if ('error' in checked) {
      dispatch(setNotification(notify('error', checked.error)));
      return;
    }
    void send('PRESENT', checked.timein, checked.timeout, 'present');
  };
  const change = (set: typeof setTimeIn) => (part: ClockPart, value: string) =>
    set((current) => ({ ...current, [part]: value }));

  return (
    <div className={styles.page}>
      <div className={styles.card}>
        <h2>Attendance Stat</h2>
        <div className={styles.chart}>
          <DoughnutChart data={report?.stat ?? []} />
        </div>
      </div>
      <div className={styles.dayBar}>
        <button type="button" onClick={() => setDay(new Date())}>
          {today ? 'Today' : 'Go to today'}
        </button>
        <button type="button" aria-label="Previous day" onClick={() => setDay((d) => addDays(d, -1))}>
          ‹
        </button>
        <span className={styles.dayNumber}>{day.getDate()}</span>
        <button type="button" aria-label="Next day" onClick={() => setDay((d) => addDays(d, 1))}>
          ›
        </button>
        <span>{dayText(day)}</span>
      </div>
      <div className={styles.actions}>
        {actions.includes('present') && (
          <button type="button" onClick={() => setForm('present')}>
            Mark present
          </button>
        )}
        {actions.includes('absent') && (
          <button type="button" onClick={() => void send('ABSENT', null, null, null)}>
            Mark absent
          </button>
        )}
        {actions.includes('leave') && (
          <button type="button" onClick={() => setForm('leave')}>
            Grant leave
          </button>
        )}
      </div>
      <div className={styles.calendar}>
        <Calendar
          highlightedDates={datesOf(['PRESENT'])}
          fadedDates={datesOf(['EXCUSED', 'SUSPENDED'])}
          invalidDates={datesOf(['ABSENT'])}
          hideWeekEnds
          activeDate={localDayAsUtc(day)}
          useActiveDate
          disabledDates={(date) => !inTerm(date, term)}
          onClick={(picked) => setDay(picked)}
        />
      </div>
      <div className={styles.card}>
        <h2>Late Stats</h2>
        <div className={styles.chart}>
          <DoughnutChart data={report?.lateStat ?? []} />
        </div>
      </div>
      <div className={styles.card}>
        <h2>Alerts</h2>
        <p>Nothing to show</p>
      </div>
      <div className={styles.card}>
        <h2>Auto Suspension</h2>
        <dl className={styles.info}>
          <dt>Current Consecutive Absence</dt>
          <dd>{report?.autoSuspension.currentConsecutive ?? 0}</dd>
          <dt>Max Allowed</dt>
          <dd>{report?.autoSuspension.maxAllowed ?? '-'}</dd>
          <dt>Exceeded</dt>
          <dd>{report?.autoSuspension.exceeded ? 'True' : 'False'}</dd>
        </dl>
      </div>
      <div className={styles.card} aria-label="Attendance Info">
        <h2>Attendance Info</h2>
        {record ? (
          <dl className={styles.info}>
            <dt>Date</dt>
            <dd>
              {new Date(String(record.date)).toLocaleDateString('en-US', {
                weekday: 'long',
                day: 'numeric',
                month: 'long',
                year: 'numeric',
                timeZone: 'UTC',
              })}
            </dd>
            <dt>Status</dt>
            <dd>{titleCase(String(record.status ?? ''))}</dd>
            <dt>Marked By</dt>
            <dd>{titleCase(String(record.markedBy ?? ''))}</dd>
            <dt>Timein</dt>
            <dd>{clockText(record.timein)}</dd>
            <dt>Timeout</dt>
            <dd>{clockText(record.timeout)}</dd>
            <dt>Late</dt>
            <dd>{record.late ? 'True' : 'False'}</dd>
            <dt>Reason</dt>
            <dd>{record.reason || '-'}</dd>
          </dl>
        ) : (
          <p>Click on an attendance to see details</p>
        )}
      </div>
      {form === 'present' && (
        <KitDialog className={styles.form} label="Mark Present" onClose={closePresent}>
          <h2>Mark Present</h2>
          <button type="button" onClick={closePresent}>
            Close
          </button>
          <p>{dayText(day)}</p>
          <p>Time In</p>
          <TimeSelect time={timeIn} changeTime={change(setTimeIn)} />
          {showTimeOut && (
            <>
              <p>Time Out</p>
              <TimeSelect time={timeOut} changeTime={change(setTimeOut)} />
            </>
          )}
          <button type="button" onClick={submitPresent}>
            Mark Present
          </button>
        </KitDialog>
      )}
      {form === 'leave' && (
        <KitDialog className={styles.form} label="Grant Leave" onClose={() => setForm(null)}>
          <h2>Grant Leave</h2>
          <button type="button" onClick={() => setForm(null)}>
            Close
          </button>
          <p>{dayText(day)}</p>
          <label>
            Reson For Leave
            <input value={reason ?? ''} onChange={(e) => setReason(e.target.value)} />
          </label>
          <button
            type="button"
            onClick={() => {
              setForm(null);
              void send('EXCUSED', null, null, null);
            }}
          >
            Grant Leave
          </button>
        </KitDialog>
      )}
    </div>
  );
}
