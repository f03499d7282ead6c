import { mdiAccountTie } from '@mdi/js';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { teacherLinks } from '@/core/app/routes/roleLinks';
import { isOnRoll } from '@/core/data/analytics/studentRoll';
import { DB } from '@/core/data/DB';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { formatPersonName } from '@/core/format/personName';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { Header } from '@/core/ui/lists/Header';
import { DoughnutChart } from '@/core/ui/widgets/DoughnutChart';
import { useAdminClassContext } from '../hooks/adminClassContext';
import { useTeacherClass } from '../hooks/useTeacherClass';
import {
  attendanceChart,
  classTabPath,
  dueText,
  localDayKey,
  mondayOf,
  sexChart,
  upcomingAssignments,
  weeklyReportCounts,
  weeklyReportText,
} from '../utils/classDashboard';
import { ClassButton } from './ClassButton';
import styles from './TeacherClassDashboard.module.css';

type Rec = Record<string, unknown>;

const LISTED_ASSIGNMENTS = 4;

/** Today's register of the class; fetched from the server once when nothing is kept locally. */
function useTodaysAttendance(classId: string | null, isOnline: boolean) {
  const today = localDayKey(new Date());
  const filters = useMemo(
    () => ({ classId, date: { gte: `${today}T00:00:00.000Z`, lt: `${today}T23:59:59.999Z` } }),
    [classId, today],
  );
  const read = useLoadFromDB({ store: 'attendance_with_details', filters, pageSize: 200, enabled: !!classId });
  const [readOnce, setReadOnce] = useState(false);
  const [ask, setAsk] = useState(false);
  useEffect(() => {
    if (classId && !read.loading) setReadOnce(true);
  }, [classId, read.loading]);
  useEffect(() => {
    if (readOnce && read.items.length === 0 && isOnline) setAsk(true);
  }, [readOnce, read.items.length, isOnline]);
  const fetched = useSyncFetch('attendance', { class: classId, dateFrom: today }, { skip: !ask || !classId });
  const { reload } = read;
  useEffect(() => {
    if (fetched.status === 'success') void reload();
  }, [fetched.status, reload]);
  return { records: read.items, today };
}

/** This week's weekly reports of the class, read again whenever a sync brings some; null until first read. */
function useWeeklyReports(classId: string | null) {
  const [reports, setReports] = useState<Rec[] | null>(null);
  const load = useCallback(() => {
    if (!classId) {
      setReports([]);
      return;
    }
    DB.getByField('weekly_reports', 'class_id', classId)
      .then((rows) => setReports(rows as Rec[]))
      .catch((error: unknown) => {
        console.error('[ClassDashboard] weekly reports:', error);
        setReports([]);
      });
  }, [classId]);
  useEffect(load, [load]);
  useSyncReload('weekly_reports', load);
  return reports;
}

/** The class's first tab: its teacher, today's register, its students, this week's reports and what is due. */
export function TeacherClassDashboard() {
  const { classSection, teacher, students, term, isOnline, loading } = useTeacherClass();
  // Figures of a class not read yet would read "0": the panels say they are loading instead.
  const waiting = loading && students.length === 0;
  const context = useAdminClassContext();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const classId = classSection?.id ?? null;
  const tab = (path: string) => () => navigate(classTabPath(pathname, path));
  const now = new Date();

  const { records, today } = useTodaysAttendance(classId, isOnline);
  const reports = useWeeklyReports(classId);
  const assignments = useLoadFromDB({
    store: 'assignments_with_details',
    filters: useMemo(() => ({ classId }), [classId]),
    pageSize: 300,
    enabled: !!classId,
  });

  // The class's figures count its roll, as the classes page does; the deactivated are left out.
  const roll = useMemo(() => students.filter(isOnRoll), [students]);
  const total = roll.length;
  const counts = weeklyReportCounts(
    reports ?? [],
    roll.map((s) => String(s.id)),
    now,
  );
  const upcoming = upcomingAssignments(assignments.items, now);
  const monday = mondayOf(now).toLocaleDateString('en-GB', { day: '2-digit', month: 'short' });

  return (
    <div className={styles.dashboard}>
      <div className={styles.top}>
        <Header
          title="Dashboard"
          term={term}
          clxName={classSection?.class?.name ?? ''}
          classSection={classSection?.section ?? ''}
          isOnline={isOnline}
        />
        <ClassButton
          title={teacher ? formatPersonName(teacher) : 'Not Assigned'}
          text="Class Teacher"
          path={mdiAccountTie}
          image={typeof teacher?.image === 'string' ? teacher.image : null}
        />
      </div>

      <div className={styles.grid}>
        <section className={styles.panel} aria-label="Attendance">
          <header className={styles.panelHead}>
            <h2>Attendance</h2>
            <button type="button" className={styles.link} onClick={tab('attendance')}>
              See all
            </button>
          </header>
          {waiting ? (
            <p className={styles.muted}>Loading…</p>
          ) : (
            <DoughnutChart data={attendanceChart(records, total)} total={total || undefined} label="Attendance" />
          )}
          <p className={styles.muted}>{today}</p>
        </section>

        <section className={styles.panel} aria-label="Students">
          <header className={styles.panelHead}>
            <h2>Students</h2>
            <button type="button" className={styles.link} onClick={tab('students')}>
              See all
            </button>
          </header>
          {waiting ? (
            <p className={styles.muted}>Loading…</p>
          ) : (
            <DoughnutChart data={sexChart(roll)} label="Students" />
          )}
        </section>

        <section className={styles.panel} aria-label="Weekly reports">
          <header className={styles.panelHead}>
            <h2>Weekly reports</h2>
            <span className={styles.muted}>Week of {monday}</span>
          </header>
          <p>{waiting || (classId && reports === null) ? 'Loading…' : weeklyReportText(counts)}</p>
          <button type="button" className={styles.action} onClick={tab('weekly-reports')}>
            {counts.withReport === 0 ? "Write this week's reports" : "Open this week's reports"}
          </button>
        </section>

        <section className={styles.panel} aria-label="Upcoming assignments">
          <header className={styles.panelHead}>
            <h2>Upcoming assignments</h2>
            <button type="button" className={styles.link} onClick={tab('assignments')}>
              See all
            </button>
          </header>
          {upcoming.length === 0 ? (
            <p className={styles.muted}>No upcoming assignments</p>
          ) : (
            <ul className={styles.assignments}>
              {upcoming.slice(0, LISTED_ASSIGNMENTS).map((item) => {
                const due = dueText(item.due, now);
                return (
                  <li key={item.id}>
                    <button type="button" className={styles.assignment} onClick={tab('assignments')}>
                      <span>
                        {item.title}
                        {item.subjectName && ` · ${item.subjectName}`}
                      </span>
                      <span className={due.soon ? styles.soon : styles.muted}>{due.text}</span>
                    </button>
                  </li>
                );
              })}
            </ul>
          )}
          {!context && (
            <div className={styles.panelFoot}>
              <button type="button" className={styles.action} onClick={() => navigate(teacherLinks.assignments())}>
                Give an assignment
              </button>
              {upcoming.length > LISTED_ASSIGNMENTS && (
                <span className={styles.muted}>+{upcoming.length - LISTED_ASSIGNMENTS} more</span>
              )}
            </div>
          )}
        </section>
      </div>
    </div>
  );
}
