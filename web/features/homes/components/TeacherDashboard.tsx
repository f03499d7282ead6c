import { useEffect, useMemo, useState } from 'react';
import { useSchoolTimeZone } from '@/core/app/schoolClock/useSchoolTimeZone';
import { titleCase } from '@/core/format/textCase';
import { MyControlRoomItems } from '@/features/control-room';
import { useTeacherHome } from '../hooks/useTeacherHome';
import {
  attendanceFigures,
  clockText,
  displayName,
  greeting,
  recentActivity,
  teacherCounters,
  todaysAttendance,
  todaysLessons,
} from '../utils/teacherHome';
import { AssignmentsPanel } from './AssignmentsPanel';
import { MyAttendancePanel } from './MyAttendancePanel';
import { QuestionBankPanel } from './QuestionBankPanel';
import { RecentActivityPanel } from './RecentActivityPanel';
import { SubjectsPanel } from './SubjectsPanel';
import { TeacherCounters } from './TeacherCounters';
import { TodaySchedulePanel } from './TodaySchedulePanel';
import { Upcoming } from './Upcoming';
import styles from './StaffHome.module.css';

type AnyRecord = Record<string, unknown>;

const DATE_PILL = new Intl.DateTimeFormat('en-GB', { weekday: 'long', day: 'numeric', month: 'short' });
const MINUTE_MS = 60_000;

/** Renders again every minute, so the lesson on now moves along while the screen stays open. */
function useMinuteTick(): void {
  const [, setTick] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setTick((n) => n + 1), MINUTE_MS);
    return () => clearInterval(timer);
  }, []);
}

function signInChip(record: AnyRecord | null): string | null {
  if (!record) return null;
  if (record.status !== 'PRESENT') return titleCase(String(record.status ?? ''));
  const time = clockText(record.signInTime);
  return time ? `Signed in · ${time}` : 'Signed in';
}

/** The teacher's first screen: their figures, what is coming, today's lessons and their recent work. */
export function TeacherDashboard() {
  useMinuteTick();
  const home = useTeacherHome();
  const zone = useSchoolTimeZone();
  const now = new Date();
  const { teacher, assignments, questions, attendance, students, counts, classes } = home;
  const subjects = Array.isArray(teacher.subjects) ? (teacher.subjects as AnyRecord[]) : [];
  const records = attendance.items as AnyRecord[];
  const assignmentItems = assignments.items as AnyRecord[];
  const figures = useMemo(() => attendanceFigures(records), [records]);
  const today = todaysAttendance(records, now);
  const lessons = todaysLessons(home.schedule?.days, now, home.closedDay !== null, zone);
  const activity = recentActivity(assignmentItems, home.activityLog, now);

  const counters = teacherCounters({
    classSectionId: home.classSectionId,
    students: { read: students.items.length, total: students.total },
    questions: questions.items.length,
    counts,
    assignments: assignmentItems,
    lessonNotes: home.lessonNotesTotal,
    figures,
    subjects: subjects.length,
  });
  const chips = [
    typeof teacher.department === 'string' && teacher.department ? titleCase(teacher.department) : null,
    typeof teacher.specialization === 'string' && teacher.specialization ? teacher.specialization : null,
    signInChip(today),
  ].filter((chip): chip is string => !!chip);

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h1>{`${greeting(now)}, ${displayName(teacher, 'Teacher')}`}</h1>
          <div className={styles.chips}>
            {chips.map((chip) => (
              <span key={chip} className={styles.chip}>
                {chip}
              </span>
            ))}
          </div>
        </div>
        <span className={styles.datePill}>{DATE_PILL.format(now)}</span>
      </header>
      <TeacherCounters counters={counters} />
      <Upcoming />
      <MyControlRoomItems root="/teacher" />
      <div className={styles.columns}>
        <div className={styles.column}>
          <TodaySchedulePanel lessons={lessons} loading={home.scheduleLoading} closedDay={home.closedDay} />
          <AssignmentsPanel items={assignmentItems} loading={assignments.loading} />
          <QuestionBankPanel
            items={questions.items as AnyRecord[]}
            loading={questions.loading}
            counts={counts}
            classes={classes}
          />
        </div>
        <div className={styles.column}>
          <MyAttendancePanel records={records} loading={attendance.loading} figures={figures} />
          <SubjectsPanel subjects={subjects} classes={classes} />
          <RecentActivityPanel entries={activity} now={now} />
        </div>
      </div>
    </div>
  );
}
