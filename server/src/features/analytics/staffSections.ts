/**
 * A staff member's own analytics for a period: their sign-ins and duties, for a teacher the work
 * they set, and for a class teacher the attendance of the class they lead. Read only, and only
 * ever about the member the token names.
 */
import type { Identity } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { refOf } from '../../shared/records.js';
import { DUTY_ASSIGNMENTS } from '../../shared/dutyRules.js';
import { currentTerm, live, liveRecord } from '../../shared/schoolDay.js';
import { ownedRecordsSql, REGISTER_OWNER_SQL } from '../../storage/schema.js';
import {
  count,
  countChart,
  dayOf,
  enumLabel,
  inRange,
  overlaps,
  percent,
  percentOf,
  rateTone,
  sessionLabel,
  sectionLabels,
  sessionTerms,
  studentDirectory,
  tally,
  tallyCounts,
  termsRange,
  text,
  type DayRange,
  type Section,
} from './sectionParts.js';

export type AnalyticsPeriod = 'CURRENT_TERM' | 'CURRENT_SESSION' | 'ALL';

const PRESENT = new Set(['PRESENT', 'LATE']);
const AWAY = new Set(['ABSENT', 'ON_LEAVE', 'EXCUSED']);
const num = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
const statusOf = (r: StoredRecord) => text(r.data.status).toUpperCase();
const lateOf = (r: StoredRecord) => statusOf(r) === 'LATE' || r.data.late === true;

/** The period's days and its label: "Second Term 2024/2025", "2024/2025 session", "All time". */
export function periodOf(storage: Storage, schoolId: string, period: AnalyticsPeriod) {
  if (period === 'ALL') return { range: null as DayRange, periodLabel: 'All time' };
  const sessionId = refOf(storage.getRecord('schools', schoolId)?.data ?? {}, 'session');
  const session = liveRecord(storage, 'sessions', schoolId, sessionId);
  if (period === 'CURRENT_SESSION') {
    const range = session ? termsRange(sessionTerms(storage, schoolId, session)) : { from: '9999', to: '0000' };
    return { range, periodLabel: `${sessionLabel(session)} session` };
  }
  const term = currentTerm(storage, schoolId);
  return {
    range: term ? termsRange([term]) : { from: '9999', to: '0000' },
    periodLabel: `${text(term?.data.name) || 'This term'} ${sessionLabel(session)}`,
  };
}

function attendanceSection(storage: Storage, identity: Identity, range: DayRange): Section {
  const days = storage
    .liveOfOwners('staff_attendance', identity.schoolId, [identity.userId])
    .filter((r) => inRange(r.data.date, range))
    .sort((a, b) => dayOf(a.data.date).localeCompare(dayOf(b.data.date)));
  const present = days.filter((r) => PRESENT.has(statusOf(r)));
  const late = days.filter(lateOf);
  const away = days.filter((r) => AWAY.has(statusOf(r)));
  const rate = percentOf(present.length, days.length);
  const hours = days.reduce((sum, r) => sum + num(r.data.hoursWorked), 0);
  const row = (r: StoredRecord) => ({
    date: dayOf(r.data.date),
    status: enumLabel(r.data.status),
    signedIn: text(r.data.signInTime).slice(11, 16) || '—',
    signedOut: text(r.data.signOutTime).slice(11, 16) || '—',
    hours: r.data.hoursWorked == null ? '—' : Math.round(num(r.data.hoursWorked) * 10) / 10,
  });
  const columns = [
    { key: 'date', label: 'Date' },
    { key: 'status', label: 'Status' },
    { key: 'signedIn', label: 'Signed in' },
    { key: 'signedOut', label: 'Signed out' },
    { key: 'hours', label: 'Hours', align: 'right' as const },
  ];
  return {
    key: 'myAttendance',
    title: 'My attendance',
    note: 'Your own sign-ins on school days.',
    tiles: [
      { label: 'Days recorded', value: count(days.length), detail: 'days' },
      { label: 'Present rate', value: percent(rate), tone: rateTone(rate) },
      { label: 'Late arrivals', value: count(late.length), tone: late.length ? 'amber' : null, detail: 'late' },
      { label: 'Days away', value: count(away.length), hint: 'Absent, on leave or excused' },
      { label: 'Hours worked', value: count(Math.round(hours)) },
    ],
    bests: [],
    charts: [countChart('doughnut', 'My days by status', tally(days.map((r) => enumLabel(r.data.status))), 'Days')],
    details: [
      { key: 'days', title: 'My sign-ins', columns, rows: days.map(row) },
      { key: 'late', title: 'My late arrivals', columns, rows: late.map(row) },
    ],
  };
}

function dutiesSection(storage: Storage, identity: Identity, range: DayRange): Section {
  const duties = live(storage, DUTY_ASSIGNMENTS, identity.schoolId).filter(
    (d) => text(d.data.staffId) === identity.userId && overlaps(d.data.startDate, d.data.endDate, range),
  );
  const weekly = duties.reduce((sum, d) => sum + (Array.isArray(d.data.weekdays) ? d.data.weekdays.length : 0), 0);
  return {
    key: 'myDuties',
    title: 'My duties',
    note: 'The duties you were given for this period.',
    tiles: [
      { label: 'Duties', value: count(duties.length), detail: 'duties' },
      { label: 'Active now', value: count(duties.filter((d) => d.data.isActive !== false).length) },
      { label: 'Days a week on duty', value: count(weekly) },
    ],
    bests: [],
    charts: [
      countChart('doughnut', 'My duties by type', tally(duties.map((d) => enumLabel(d.data.dutyType))), 'Duties'),
    ],
    details: [
      {
        key: 'duties',
        title: 'My duties',
        columns: [
          { key: 'duty', label: 'Duty' },
          { key: 'type', label: 'Type' },
          { key: 'location', label: 'Where' },
          { key: 'time', label: 'Time' },
          { key: 'from', label: 'From' },
          { key: 'to', label: 'To' },
        ],
        rows: duties.map((d) => ({
          duty: text(d.data.title),
          type: enumLabel(d.data.dutyType),
          location: text(d.data.location),
          time: [text(d.data.startTime), text(d.data.endTime)].filter(Boolean).join('–'),
          from: dayOf(d.data.startDate),
          to: dayOf(d.data.endDate),
        })),
      },
    ],
  };
}

function teachingSection(storage: Storage, identity: Identity, range: DayRange): Section {
  // The labels alone: the school's students are not needed to name the classes work was set.
  const sections = sectionLabels(storage, identity.schoolId);
  const subjects = new Map(live(storage, 'subjects', identity.schoolId).map((s) => [s.id, text(s.data.name)]));
  const work = live(storage, 'assignments', identity.schoolId).filter(
    (a) =>
      text(a.data.teacherId) === identity.userId &&
      text(a.data.status) !== 'ARCHIVED' &&
      inRange(a.data.dueDate ?? a.data.createdAt, range),
  );
  const set = work.filter((a) => text(a.data.status) !== 'DRAFT');
  const averages = set.map((a) => a.data.averageScore).filter((v): v is number => typeof v === 'number');
  const rates = set.map((a) => a.data.submissionRate).filter((v): v is number => typeof v === 'number');
  const mean = (xs: number[]) => (xs.length ? xs.reduce((a, b) => a + b, 0) / xs.length : null);
  const bySubject = tally(work.map((a) => subjects.get(text(a.data.subjectId)) || 'Other'));
  return {
    key: 'myTeaching',
    title: 'My teaching',
    note: 'The work you set your classes and how they did.',
    tiles: [
      { label: 'Assignments set', value: count(set.length), detail: 'assignments' },
      { label: 'Drafts', value: count(work.length - set.length) },
      { label: 'Average mark', value: percent(mean(averages)) },
      { label: 'Handed in', value: percent(mean(rates)), hint: 'Share of students who handed work in' },
    ],
    bests: [],
    charts: [
      countChart('bar', 'Assignments by subject', bySubject, 'Assignments'),
      {
        type: 'bar',
        title: 'Average mark by assignment',
        labels: set.filter((a) => typeof a.data.averageScore === 'number').map((a) => text(a.data.title)),
        series: [{ label: 'Average %', data: averages.map((v) => Math.round(v * 10) / 10) }],
      },
    ],
    details: [
      {
        key: 'assignments',
        title: 'My assignments',
        columns: [
          { key: 'title', label: 'Title' },
          { key: 'class', label: 'Class' },
          { key: 'status', label: 'Status' },
          { key: 'handedIn', label: 'Handed in', align: 'right' },
          { key: 'average', label: 'Average', align: 'right' },
        ],
        rows: work.map((a) => ({
          title: text(a.data.title),
          class: sections.get(text(a.data.classId)) ?? '—',
          status: enumLabel(a.data.status),
          handedIn: typeof a.data.submissionRate === 'number' ? percent(a.data.submissionRate) : '—',
          average: typeof a.data.averageScore === 'number' ? percent(a.data.averageScore) : '—',
        })),
      },
    ],
  };
}

/** A class's register marks of one kind: a student's, in one stored status, late by its flag or not. */
interface MarkGroup {
  student: string;
  status: string;
  flaggedLate: number;
  marks: number;
  /** Where the group's first mark comes among the class's marks in stored order. */
  first: number;
}

const DAY_SQL = `CASE WHEN json_type(data, '$.date') = 'text' THEN substr(json_extract(data, '$.date'), 1, 10) ELSE '' END`;

/**
 * The class's register marks within the range, counted in SQL per student, status and late flag over
 * the register's index: a large school's year of registers is several hundred thousand marks, which
 * read and parsed here held every other answer of the server for seconds.
 */
function classMarks(storage: Storage, schoolId: string, studentIds: readonly string[], range: DayRange) {
  const inDays = range ? ` AND ${DAY_SQL} <> '' AND ${DAY_SQL} BETWEEN ? AND ?` : '';
  const groups = storage.db
    .prepare(
      `SELECT student, status, flaggedLate, COUNT(*) AS marks, MIN(seq) AS first FROM (
         SELECT ${REGISTER_OWNER_SQL.attendance} AS student,
           CASE WHEN json_type(data, '$.status') = 'text' THEN json_extract(data, '$.status') ELSE '' END AS status,
           json_type(data, '$.late') IS 'true' AS flaggedLate,
           ROW_NUMBER() OVER (ORDER BY updated_ms, id) AS seq
         ${ownedRecordsSql('attendance')}${inDays})
       GROUP BY student, status, flaggedLate`,
    )
    .all(schoolId, JSON.stringify(studentIds), ...(range ? [range.from, range.to] : [])) as MarkGroup[];
  // A mark not yet taken is no mark.
  return groups.filter((g) => !['', 'NOT_MARKED'].includes(g.status.toUpperCase()));
}

function classSection(storage: Storage, identity: Identity, sectionId: string, range: DayRange): Section {
  const { byId, onRoll, sections } = studentDirectory(storage, identity.schoolId);
  const students = onRoll.filter((s) => refId(s.data.classId) === sectionId);
  const groups = classMarks(
    storage,
    identity.schoolId,
    students.map((s) => s.id),
    range,
  );
  const isPresent = (g: MarkGroup) => PRESENT.has(g.status.toUpperCase());
  const isLate = (g: MarkGroup) => g.status.toUpperCase() === 'LATE' || g.flaggedLate === 1;
  const marksOf = (list: MarkGroup[], keep: (g: MarkGroup) => boolean = () => true) =>
    list.reduce((sum, g) => (keep(g) ? sum + g.marks : sum), 0);
  const perStudent = students.map((s) => {
    const own = groups.filter((g) => g.student === s.id);
    const [marked, present] = [marksOf(own), marksOf(own, isPresent)];
    return {
      student: byId.get(s.id)?.name ?? 'Unknown',
      marked,
      absent: marked - present,
      late: marksOf(own, isLate),
      present: percent(percentOf(present, marked)),
      studentId: s.id,
    };
  });
  const marked = marksOf(groups);
  const present = marksOf(groups, isPresent);
  const rate = percentOf(present, marked);
  const mostAbsent = perStudent.filter((s) => s.absent > 0).sort((a, b) => b.absent - a.absent);
  // Statuses in the order the marks first show them, as a count of the marks one by one would list them.
  const byStatus = [...groups]
    .sort((a, b) => a.first - b.first)
    .map((g): [string, number] => [enumLabel(g.status), g.marks]);
  const label = sections.get(sectionId) ?? 'My class';
  return {
    key: 'myClass',
    title: `My class: ${label}`,
    note: 'The register of the class you lead.',
    tiles: [
      { label: 'Students', value: count(students.length), detail: 'students' },
      { label: 'Present rate', value: percent(rate), tone: rateTone(rate) },
      { label: 'Absences', value: count(marked - present), detail: 'absent' },
      { label: 'Late arrivals', value: count(marksOf(groups, isLate)) },
    ],
    bests: mostAbsent.length
      ? [
          {
            label: 'Most absent student',
            name: mostAbsent[0].student,
            value: `${count(mostAbsent[0].absent)} days absent`,
            tone: 'worst',
            studentId: mostAbsent[0].studentId,
          },
        ]
      : [],
    charts: [countChart('doughnut', 'Register by status', tallyCounts(byStatus), 'Records')],
    details: [
      {
        key: 'students',
        title: 'Students of my class',
        columns: [
          { key: 'student', label: 'Student' },
          { key: 'marked', label: 'Days marked', align: 'right' },
          { key: 'absent', label: 'Absent', align: 'right' },
          { key: 'late', label: 'Late', align: 'right' },
          { key: 'present', label: 'Present', align: 'right' },
        ],
        rows: perStudent,
      },
      {
        key: 'absent',
        title: 'Students with absences',
        columns: [
          { key: 'student', label: 'Student' },
          { key: 'absent', label: 'Absent', align: 'right' },
        ],
        rows: mostAbsent.map((s) => ({ student: s.student, absent: s.absent, studentId: s.studentId })),
      },
    ],
  };
}

/** The signed-in member's sections for the period, with the period's label. */
export function staffSections(storage: Storage, identity: Identity, period: AnalyticsPeriod) {
  const { range, periodLabel } = periodOf(storage, identity.schoolId, period);
  const sections = [attendanceSection(storage, identity, range), dutiesSection(storage, identity, range)];
  if (identity.role === 'teacher') {
    sections.push(teachingSection(storage, identity, range));
    const teacher = liveRecord(storage, 'teachers', identity.schoolId, identity.userId);
    const led = refId(teacher?.data.classSectionId);
    if (led && liveRecord(storage, 'class_sections', identity.schoolId, led))
      sections.push(classSection(storage, identity, led, range));
  }
  return { periodLabel, sections };
}
