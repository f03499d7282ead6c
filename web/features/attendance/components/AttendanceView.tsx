import { useSubscription } from '@apollo/client';
import { useEffect, useMemo, useState } from 'react';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { formatPersonName } from '@/core/format/personName';
import { startOfUtcDay } from '@/core/format/utcDay';
import { Spinner } from '@/core/ui/kit/Spinner';
import { Avatar } from '@/core/ui/lists/Avatar';
import { Calendar } from '@/core/ui/widgets/Calendar';
import { DoughnutChart } from '@/core/ui/widgets/DoughnutChart';
import { ProgressBar } from '@/features/grades';
import { ON_ATTENDANCE_STATS_UPDATE, ON_ATTENDANCE_UPDATE, type ClassStats } from '../api/attendanceOperations';
import { dayFigures, localDayKey, withLiveRecords } from '../utils/figures';
import type { Rec } from '../utils/register';
import styles from './AttendanceView.module.css';

export interface AttendanceViewProps {
  id: string | null;
  date: string;
  setDate: (date: string) => void;
  records: readonly Rec[];
  loadingRecords: boolean;
  fetchStatus?: string;
}

const STATUS_COLOURS: Readonly<Record<string, string>> = { PRESENT: '#059669', LATE: '#D97706', ABSENT: '#DC2626' };

/** "Fri Mar 14" for a "YYYY-MM-DD" day. */
function dayTitle(day: string): string {
  const [y, m, d] = day.split('-').map(Number);
  return new Date(y, m - 1, d).toDateString().slice(0, 10);
}

/** A class's day: its chart and bars (live for today), and the list of records. */
export function AttendanceView({ id, date, setDate, records, loadingRecords, fetchStatus }: AttendanceViewProps) {
  const [live, setLive] = useState<Map<string, Rec>>(new Map());
  const [stats, setStats] = useState<ClassStats | null>(null);
  const [picking, setPicking] = useState(false);

  useEffect(() => {
    setLive(new Map());
  }, [date]);

  useSubscription(ON_ATTENDANCE_UPDATE, {
    variables: { id: id ?? '' },
    skip: !id,
    onData: ({ data }) => {
      const message = data.data?.classAttendanceUpdate;
      const list = (Array.isArray(message) ? message : message ? [message] : []).filter((r) => r?.id);
      if (list.length === 0) return;
      setLive((current) => {
        const next = new Map(current);
        for (const record of list) next.set(String(record.id), record);
        return next;
      });
      for (const record of list) void DB.put('attendance', record as DataRecord, false).catch(() => undefined);
    },
  });
  useSubscription(ON_ATTENDANCE_STATS_UPDATE, {
    variables: { id: id ?? '' },
    skip: !id,
    onData: ({ data }) => {
      const message = data.data?.classAttendanceStatsUpdate;
      if (message) setStats(message);
    },
  });

  const shown = useMemo(() => withLiveRecords(records, live), [records, live]);
  // Figures of another day than the one chosen are never today's.
  const todaysStats = stats && startOfUtcDay(stats.date).getTime() === startOfUtcDay(date).getTime() ? stats : null;
  const figures = useMemo(() => dayFigures(shown, date, todaysStats), [shown, date, todaysStats]);
  const waiting = loadingRecords && shown.length === 0;

  return (
    <div className={styles.view}>
      <div className={styles.head}>
        <h2>Attendance for {dayTitle(date)}</h2>
        <button type="button" onClick={() => setPicking((p) => !p)}>
          Pick date
        </button>
      </div>
      {picking && (
        <div className={styles.calendar}>
          <Calendar
            activeDate={`${date}T00:00:00.000Z`}
            useActiveDate
            onClick={(picked) => {
              setDate(localDayKey(picked));
              setPicking(false);
            }}
            onBlur={() => setPicking(false)}
          />
        </div>
      )}
      <div className={styles.figures}>
        <div className={styles.chart}>
          <DoughnutChart data={figures.chart} />
        </div>
        <section className={styles.bars} aria-label="Statistics">
          <h3>Statistics</h3>
          {waiting ? (
            <Spinner message="Loading attendance…" />
          ) : (
            figures.bars.map((bar) => (
              <div key={bar.title} className={styles.bar} data-bar={bar.title}>
                <span>{bar.title}</span>
                {bar.total > 0 ? <ProgressBar width={bar.width} /> : <span>No data</span>}
                <span className={styles.barText}>{bar.text}</span>
              </div>
            ))
          )}
        </section>
      </div>
      {fetchStatus === 'loading' ? (
        <Spinner message="Fetching from server…" />
      ) : (
        <table className={styles.table}>
          <thead>
            <tr>
              <th aria-sort="ascending">S/N ▲</th>
              <th>Student</th>
              <th>Status</th>
              <th>Time In</th>
              <th>Time Out</th>
            </tr>
          </thead>
          <tbody>
            {shown.map((record, index) => {
              const student = (record.student ?? {}) as Rec;
              const status = typeof record.status === 'string' && record.status ? record.status : null;
              return (
                <tr key={String(record.id)}>
                  <td>{index + 1}</td>
                  <td>
                    <span className={styles.student}>
                      <Avatar
                        firstName={student.firstName as string}
                        lastName={student.lastName as string}
                        image={student.image as string}
                        size={32}
                      />
                      <span>
                        {formatPersonName(student)}
                        <small>{String(student.studentId ?? '')}</small>
                      </span>
                    </span>
                  </td>
                  <td style={{ color: STATUS_COLOURS[status ?? ''] ?? '#64748B', fontWeight: 600, fontSize: 12 }}>
                    {status ?? 'No record'}
                  </td>
                  <td>{(record.timein as string) || 'No record'}</td>
                  <td>{(record.timeout as string) || 'No record'}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </div>
  );
}
