import { beforeAll, describe, expect, it, vi } from 'vitest';
import { buildAnalyticsContext, type AnalyticsDb, type AnalyticsSection } from '@/core/data/analytics/schoolAnalytics';
import { readOnlySelect } from '@/core/data/readOnlySql';
import { dayFromToday, insertRows, useFreshDatabase } from '@/core/data/schema/views/testRows';
import type { SqlValue } from '@/core/data/sqlBridge';
import { loadAcademicsSection } from './academicsSection';
import { loadAssignmentsSection } from './assignmentsSection';
import { loadAttendanceSection } from './attendanceSection';
import { loadExamsSection } from './examsSection';
import { loadPeopleSection, withPendingStaff } from './peopleSection';

// One database over the bridge; each school id is one small school built for the cases about it.
const db = useFreshDatabase();

type Row = Record<string, SqlValue>;
let made = 0;
const next = (prefix: string) => `${prefix}-${(made += 1)}`;
const person = (school: string, fields: Row) => ({
  id: next('p'),
  school_id: school,
  first_name: 'ada',
  last_name: 'obi',
  ...fields,
});
const student = (school: string, fields: Row = {}): [string, Row] => {
  const row = person(school, fields);
  return ['students', { student_id: String(row.id), ...row }];
};
const teacher = (school: string, fields: Row = {}): [string, Row] => {
  const row = person(school, fields);
  return ['teachers', { email: `${row.id}@school.test`, ...row }];
};
const nonTeaching = (school: string, fields: Row = {}): [string, Row] => {
  const row = person(school, fields);
  return ['non_teaching_staff', { email: `${row.id}@school.test`, role: 'CLEANER', role_category: 'SUPPORT', ...row }];
};
const row = (table: string, school: string, fields: Row): [string, Row] => [
  table,
  { id: next(table), school_id: school, ...fields },
];

/** Reads only, as the page's figures do; `refuse` names a table that this older database lacks. */
const reader = (refuse?: string): AnalyticsDb => ({
  select: (query, values) =>
    refuse && query.includes(refuse)
      ? Promise.reject(new Error(`no such table: ${refuse}`))
      : readOnlySelect(db.handle, query, values),
});

async function contextOf(schoolId: string, choice: { sessionId?: string; termId?: string } = {}, refuse?: string) {
  return buildAnalyticsContext({ schoolId, ...choice, classNames: ['', 'JSS 1', 'JSS 2'], db: reader(refuse) });
}

const tileValue = (section: AnalyticsSection, label: string) => section.tiles.find((t) => t.label === label)?.value;
const tileOf = (section: AnalyticsSection, label: string) => section.tiles.find((t) => t.label === label);
const bestOf = (section: AnalyticsSection, label: string) => section.bests?.find((b) => b?.label === label);
const bestLabels = (section: AnalyticsSection) => (section.bests ?? []).map((b) => b?.label);
const chartOf = (section: AnalyticsSection, title: string) => section.charts?.find((c) => c?.title === title);

// ── People ─────────────────────────────────────────────────────────────────────────────────────
const P = 'people-school';
const P1 = 'one-section-school';
const people = {
  live: 'class-live',
  retired: 'class-retired',
  a: 'section-1a',
  b: 'section-1b',
  old: 'section-old',
  approvedInactive: 'teacher-approved-inactive',
};

// ── Attendance ─────────────────────────────────────────────────────────────────────────────────
const A = 'attendance-school';
const term = { chosen: 'term-chosen', other: 'term-other', session: 'session-att' };
const weekDays = ['2026-01-12', '2026-01-13', '2026-01-14', '2026-01-15', '2026-01-16'];

// ── Grades, exams ──────────────────────────────────────────────────────────────────────────────
const G = 'grades-school';
const grades = {
  session: 'session-g',
  first: 'term-g1',
  second: 'term-g2',
  maths: 'subject-maths',
  english: 'subject-eng',
};

// ── Assignments ────────────────────────────────────────────────────────────────────────────────
const S = 'assignments-school';

beforeAll(async () => {
  await insertRows(db.handle, [
    row('classes', P, { id: people.live, name: 'jss 1', class_num: 1, status: 'ACTIVE' }),
    row('classes', P, { id: people.retired, name: 'old class', class_num: 2, status: 'RETIRED' }),
    row('class_sections', P, {
      id: people.a,
      class_id: people.live,
      section: 'A',
      class_teacher_id: people.approvedInactive,
    }),
    row('class_sections', P, { id: people.b, class_id: people.live, section: 'B' }),
    row('class_sections', P, { id: people.old, class_id: people.retired, section: 'A' }),
    student(P, { class_id: people.a, sex: 'male', house: 'red' }),
    // A withdrawn student is still on the school's roll here; no sex set reads "Not set".
    student(P, { class_id: people.a, status: 'WITHDRAWN', sex: null, house: 'Red' }),
    student(P, { class_id: people.b, sex: 'FEMALE', status: null, year_admitted: '2024' }),
    student(P, { class_id: people.old, sex: null, year_admitted: '2023' }),
    student(P, { class_id: people.b, is_active: 0 }),
    student(P, { class_id: people.b, status: 'GRADUATED' }),
    student(P, { is_external_candidate: 1 }),
    student(P, { class_id: people.b, _deleted: 1 }),
    teacher(P, {
      id: people.approvedInactive,
      status: 'APPROVED',
      is_active: 0,
      first_name: 'CHIDI',
      last_name: 'eze',
    }),
    teacher(P, { status: 'PENDING' }),
    teacher(P, { status: null }),
    nonTeaching(P, { status: 'APPROVED', role: 'cleaner' }),
    nonTeaching(P, { status: 'PENDING', role: 'CLEANER' }),
    row('subjects', P, { name: 'mathematics' }),
    row('classes', P1, { id: 'p1-class', name: 'jss 1', class_num: 1 }),
    row('class_sections', P1, { id: 'p1-a', class_id: 'p1-class', section: 'A' }),
    student(P1, { class_id: 'p1-a' }),
  ]);

  const regular = 'student-full';
  const fourDays = 'student-four';
  const mixed = 'student-mixed';
  const mark = (student_id: string, date: string, status: string, fields: Row = {}) =>
    row('attendance', A, { student_id, date, status, term_id: term.chosen, ...fields });
  const staffMark = (staff_id: string, date: string, status: string, fields: Row = {}) =>
    row('staff_attendance', A, { staff_id, date, status, term_id: term.chosen, ...fields });
  await insertRows(db.handle, [
    row('terms', A, {
      id: term.chosen,
      session_id: term.session,
      name: 'SECOND_TERM',
      start: '2026-01-05',
      end: '2026-03-31',
    }),
    row('terms', A, {
      id: term.other,
      session_id: term.session,
      name: 'FIRST_TERM',
      start: '2025-09-01',
      end: '2025-12-15',
    }),
    row('classes', A, { id: 'att-class', name: 'jss 2', class_num: 2 }),
    row('class_sections', A, { id: 'att-section', class_id: 'att-class', section: 'A' }),
    student(A, { id: regular, class_id: 'att-section', first_name: 'full' }),
    student(A, { id: fourDays, class_id: 'att-class', first_name: 'four' }),
    student(A, { id: mixed, class_id: 'att-section', first_name: 'mixed' }),
    teacher(A, { id: 'staff-late', first_name: 'late' }),
    nonTeaching(A, { id: 'staff-steady', first_name: 'steady' }),
    // The register: its class reference a section for some rows and the class itself for others.
    ...weekDays.map((d) => mark(regular, d, 'PRESENT', { class_id: 'att-section', source: 'QR' })),
    ...weekDays.slice(0, 4).map((d) => mark(fourDays, d, 'PRESENT', { class_id: 'att-class' })),
    ...weekDays.slice(0, 3).map((d) => mark(mixed, d, 'PRESENT', { class_id: 'att-section' })),
    mark(mixed, weekDays[3], 'ABSENT', { class_id: 'att-section' }),
    mark(mixed, weekDays[4], 'LATE', { class_id: 'att-section' }),
    // Left out with the term chosen: no term id; never counted: not marked, deleted.
    mark(mixed, '2026-01-19', 'ABSENT', { term_id: null }),
    mark(mixed, '2026-01-20', 'NOT_MARKED'),
    mark(regular, '2026-01-20', 'ABSENT', { _deleted: 1 }),
    ...weekDays.slice(0, 4).map((d) => staffMark('staff-late', d, 'PRESENT')),
    staffMark('staff-late', weekDays[4], 'LATE', { early_departure: 1 }),
    ...weekDays.map((d) => staffMark('staff-steady', d, 'PRESENT')),
    // No term id: counted by its date, inside the chosen term and not outside it.
    staffMark('staff-steady', '2026-01-19', 'PRESENT', { term_id: null }),
    staffMark('staff-steady', '2025-10-01', 'ABSENT', { term_id: null }),
  ]);

  const ada = 'grades-ada';
  const bola = 'grades-bola';
  const grade = (student_id: string, term_id: string, subject_id: string, percentage: number, fields: Row = {}) =>
    row('grade_records', G, { student_id, term_id, subject_id, percentage, type: 'EXAM', ...fields });
  const exam = (id: string, fields: Row) =>
    row('exams', G, { id, session_id: grades.session, term_id: grades.second, name: id, ...fields });
  await insertRows(db.handle, [
    row('sessions', G, { id: grades.session, year: 2025 }),
    row('terms', G, {
      id: grades.first,
      session_id: grades.session,
      name: 'FIRST_TERM',
      start: '2025-09-01',
      end: '2025-12-15',
    }),
    row('terms', G, {
      id: grades.second,
      session_id: grades.session,
      name: 'SECOND_TERM',
      start: '2026-01-05',
      end: '2026-03-31',
    }),
    row('subjects', G, { id: grades.maths, name: 'mathematics' }),
    row('subjects', G, { id: grades.english, name: 'english' }),
    row('classes', G, { id: 'g-class', name: 'jss 1', class_num: 1 }),
    row('class_sections', G, { id: 'g-section', class_id: 'g-class', section: 'A' }),
    student(G, { id: ada, class_id: 'g-section', first_name: 'ada' }),
    // This student's class reference holds the class id itself.
    student(G, { id: bola, class_id: 'g-class', first_name: 'bola' }),
    exam('Pass at forty', { settings: JSON.stringify({ grading: { passMark: 40 } }), accept_responses: 1 }),
    exam('Finalized and open', { is_finalized: 1, accept_responses: 1 }),
    exam('Broken settings', { settings: '{oops', accept_responses: 0 }),
    row('exam_types', G, { id: 'paper-40', exam_id: 'Pass at forty', type: 'Paper 1' }),
    row('questions', G, {
      id: 'set-40',
      exam_id: 'Pass at forty',
      exam_type_id: 'paper-40',
      status: 'APPROVED',
      total_questions: 10,
    }),
    row('questions', G, { id: 'set-broken', exam_id: 'Broken settings', status: null, total_questions: 5 }),
    row('student_exam_sessions', G, {
      student_id: ada,
      exam_id: 'Pass at forty',
      exam_type_id: 'paper-40',
      status: 'submitted',
      violations: 2,
    }),
    row('exam_access_codes', G, { code: 'ABC123', exam_id: 'Pass at forty', exam_type_id: 'paper-40', uses_count: 3 }),
    grade(ada, grades.first, grades.maths, 50, { question_id: 'set-40' }),
    grade(ada, grades.first, grades.english, 49.9, { question_id: 'set-40', ai_used: 1 }),
    grade(ada, grades.second, grades.maths, 90, { review_status: 'pending', type: null }),
    grade(bola, grades.second, grades.maths, 80),
    grade(bola, grades.first, grades.english, 20, { question_id: 'set-broken' }),
    grade(bola, grades.second, grades.english, 45, { question_id: 'set-broken', _deleted: 1 }),
  ]);

  const yesterday = dayFromToday(-1);
  const assignment = (title: string, fields: Row) =>
    row('assignments', S, {
      title,
      teacher_id: 'assign-teacher',
      subject_id: 'assign-subject',
      due_date: yesterday,
      submission_rate: null,
      submission_count: 0,
      ...fields,
    });
  await insertRows(db.handle, [
    teacher(S, { id: 'assign-teacher', first_name: 'FUNMI', last_name: 'ade' }),
    row('subjects', S, { id: 'assign-subject', name: 'basic_science' }),
    assignment('Due yesterday', { is_graded: 0, is_overdue: 0 }),
    assignment('Graded since', { is_graded: 1, is_overdue: 0 }),
    assignment('Marked but flagged', { graded_count: 2, is_overdue: 1, submission_count: 4 }),
    assignment('Due next week', { due_date: dayFromToday(7), teacher_id: null }),
  ]);
});

describe('People', () => {
  it('counts the roll, the staff and the live sections, leaving a retired class out', async () => {
    const section = await loadPeopleSection(await contextOf(P));
    const expected: Array<[string, string]> = [
      // Two in 1A (one withdrawn), one in 1B, one in the retired class's section.
      ['Students', '4'],
      ['Inactive students', '1'],
      ['Graduated', '1'],
      ['Exam candidates', '1'],
      // Approved but inactive still counts; no status counts as approved.
      ['Teachers', '2'],
      ['Non-teaching staff', '1'],
      // Pending sign-ups live on the school server only: unknown until the page adds its count.
      ['Awaiting approval', '—'],
      ['Classes', '1'],
      ['Sections', '2'],
      ['Subjects', '1'],
      ['Students per teacher', '2'],
      ['Sections without a class teacher', '1'],
    ];
    expect(expected.map(([label]) => [label, tileValue(section, label)])).toEqual(expected);
    expect(tileOf(section, 'Awaiting approval')).toMatchObject({ to: '/admin/staff/teachers/pending' });
    const awaiting = (pending: number | null) => tileOf(withPendingStaff(section, pending), 'Awaiting approval');
    expect([awaiting(null), awaiting(0), awaiting(3)].map((t) => [t?.value, t?.tone, t?.hint])).toEqual([
      ['—', undefined, 'Staff sign-ups · counted online'],
      ['0', undefined, undefined],
      ['3', 'amber', undefined],
    ]);
    expect(section.details.sections.rows).toEqual([
      { section: 'JSS 1 A', students: 2, classTeacher: 'Chidi Eze', to: '/admin/classes/section-1a' },
      { section: 'JSS 1 B', students: 1, classTeacher: 'None', to: '/admin/classes/section-1b' },
    ]);
    expect(section.details.noTeacher.rows.map((r) => r.section)).toEqual(['JSS 1 B']);
    expect(section.details.teachers.rows.map((r) => r.status).sort()).toEqual(['Approved', 'Approved', 'Pending']);
    expect(section.bests).toMatchObject([
      { label: 'Largest section', name: 'JSS 1 A', value: '2 students', tone: 'best' },
      { label: 'Smallest section', name: 'JSS 1 B', value: '1 students', tone: 'worst', neutral: true },
    ]);
    expect(chartOf(section, 'Students by sex')).toMatchObject({ labels: ['Not set', 'Female', 'Male'] });
    expect(chartOf(section, 'Students by house')).toMatchObject({ labels: ['Red'], series: [{ data: [2] }] });
    expect(chartOf(section, 'Admissions by year')?.labels).toEqual(['2023', '2024']);
    expect(chartOf(section, 'Non-teaching staff by role')).toMatchObject({
      labels: ['Cleaner'],
      series: [{ data: [2] }],
    });
    expect(section.headline).toEqual({ students: 4, staff: 3 });
  });

  it('one class section shows "Largest section" and no "Smallest section"', async () => {
    const section = await loadPeopleSection(await contextOf(P1));
    expect(bestLabels(section)).toEqual(['Largest section']);
    expect(tileValue(section, 'Students per teacher')).toBe('—');
  });
});

describe('Attendance', () => {
  it.each([
    // Without a choice every marked row counts, the register row without a term too.
    ['no term chosen', {}, { records: '15', absences: '2', staff: '12', full: '1' }],
    // With the term: the register row without a term id is out, the sign-in dated inside the term is in.
    ['the term chosen', { termId: term.chosen }, { records: '14', absences: '1', staff: '11', full: '1' }],
  ])('counts the registers with %s', async (_, choice, want) => {
    const section = await loadAttendanceSection(await contextOf(A, choice));
    expect({
      records: tileValue(section, 'Attendance records'),
      absences: tileValue(section, 'Absences'),
      staff: tileValue(section, 'Staff attendance records'),
      full: tileValue(section, 'Full attendance'),
    }).toEqual(want);
  });

  it('ranks students, classes and staff: 5 clear days is full attendance, 4 are not; ties go to fewer late', async () => {
    const section = await loadAttendanceSection(await contextOf(A, { termId: term.chosen }));
    expect(tileOf(section, 'Present rate')).toMatchObject({ value: '92.9%', tone: 'green' });
    expect(tileOf(section, 'Attendance records')?.hint).toBe('3 students');
    expect(section.details.perfect.rows.map((r) => r.student)).toEqual(['Full Obi']);
    expect(section.details.mostAbsent.rows).toEqual([
      {
        student: 'Mixed Obi',
        class: 'JSS 2 A',
        records: 5,
        absent: 1,
        late: 1,
        present: '80%',
        to: `/admin/students/student-mixed`,
      },
    ]);
    // A class reference that holds the class id still finds the class.
    expect(section.details.classes.rows.map((r) => [r.class, r.present])).toEqual([
      ['JSS 2', '100%'],
      ['JSS 2 A', '90%'],
    ]);
    expect(bestOf(section, 'Most regular staff member')).toMatchObject({
      name: 'Steady Obi',
      value: '100%',
      to: '/admin/staff/non-teaching-staff/staff-steady',
    });
    expect(bestOf(section, 'Most often late (staff)')).toMatchObject({
      name: 'Late Obi',
      value: '1 times',
      to: '/admin/staff/teachers/staff-late',
    });
    expect(tileValue(section, 'Staff left early')).toBe('1');
    expect(chartOf(section, 'How attendance was taken')).toMatchObject({ labels: ['Teacher', 'Qr'] });
    expect(chartOf(section, 'Present rate by weekday')?.labels).toEqual([
      'Monday',
      'Tuesday',
      'Wednesday',
      'Thursday',
      'Friday',
    ]);
    expect(section.headline).toEqual({ attendanceRate: 92.9 });
  });

  it('an older database without the staff register: its figures 0, the students’ unaffected', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const section = await loadAttendanceSection(await contextOf(A, {}, 'staff_attendance'));
    expect(tileValue(section, 'Staff attendance records')).toBe('0');
    expect(tileValue(section, 'Staff present rate')).toBe('—');
    expect(tileValue(section, 'Attendance records')).toBe('15');
    vi.restoreAllMocks();
  });
});

describe('Academic performance', () => {
  it('passes 50 and fails 49.9, bands 90 in "90-100", and ranks only students with 3 grades', async () => {
    const section = await loadAcademicsSection(await contextOf(G));
    const expected: Array<[string, string]> = [
      ['Grades recorded', '5'],
      // Two students graded, though only one has the three grades a ranking needs.
      ['Students graded', '2'],
      ['Subjects graded', '2'],
      ['Average score', '58%'],
      ['Pass rate', '60%'],
      ['Highest score', '90%'],
      ['Lowest score', '20%'],
      ['Students averaging below pass', '0'],
      ['Marked by AI', '1'],
      ['Waiting for teacher review', '1'],
    ];
    expect(expected.map(([label]) => [label, tileValue(section, label)])).toEqual(expected);
    expect(chartOf(section, 'Score distribution')?.series[0].data).toEqual([0, 0, 1, 0, 1, 1, 0, 0, 1, 1]);
    expect(section.details.top.rows.map((r) => r.student)).toEqual(['Ada Obi']);
    expect(bestLabels(section)).not.toContain('Needs most support');
    expect(bestOf(section, 'Best student')).toMatchObject({ value: '63.3% average', to: '/admin/students/grades-ada' });
    // Both class references, a section id and a class id, find their class.
    expect(section.details.classes.rows.map((r) => r.name).sort()).toEqual(['JSS 1', 'JSS 1 A']);
    expect(chartOf(section, 'Grades by kind')).toMatchObject({ labels: ['Exam', 'Other'] });
    expect(section.headline).toEqual({ average: 58, passRate: 60 });
  });

  it('a chosen term still shows every term of its session in "Average score by term"', async () => {
    const section = await loadAcademicsSection(
      await contextOf(G, { sessionId: grades.session, termId: grades.second }),
    );
    expect(tileValue(section, 'Grades recorded')).toBe('2');
    expect(chartOf(section, 'Average score by term')).toMatchObject({
      labels: ['2025 First term', '2025 Second term'],
      series: [
        { label: 'Average %', data: [40, 85] },
        { label: 'Pass rate %', data: [33.3, 100] },
      ],
    });
  });

  it('no grades: no average, no pass rate, no headline', async () => {
    const section = await loadAcademicsSection(await contextOf('empty-school'));
    expect([tileValue(section, 'Average score'), tileValue(section, 'Pass rate')]).toEqual(['—', '—']);
    expect(section.headline).toEqual({});
    expect(section.bests).toEqual([]);
  });
});

describe('Exams and CBT', () => {
  it('reads each exam’s state and pass mark: finalized wins over open, 40 from settings, 50 for broken settings', async () => {
    const section = await loadExamsSection(await contextOf(G));
    const exams = Object.fromEntries(section.details.exams.rows.map((r) => [r.exam, r]));
    expect(exams['Pass at forty']).toMatchObject({ status: 'Open', passRate: '100%', papers: 1, submitted: 1 });
    expect(exams['Finalized and open']).toMatchObject({ status: 'Finalized', average: '—' });
    expect(exams['Broken settings']).toMatchObject({ status: 'Closed', average: '20%', passRate: '0%' });
    expect(
      [
        'Exams',
        'Open now',
        'Finalized',
        'Sittings',
        'Submitted',
        'Violations',
        'Question sets',
        'Questions written',
        'Access codes',
      ].map((label) => tileValue(section, label)),
    ).toEqual(['3', '1', '1', '1', '1', '2', '2', '15', '1']);
    expect(tileOf(section, 'Submitted')?.hint).toBe('100% of sittings');
    expect(tileOf(section, 'Question sets')?.hint).toBe('1 approved');
    expect(bestOf(section, 'Hardest exam')).toMatchObject({ name: 'Broken settings', value: '20% average' });
    expect(bestOf(section, 'Most violations')).toMatchObject({ name: 'Pass at forty', value: '2 recorded' });
    expect(section.details.violators.rows).toMatchObject([{ student: 'Ada Obi', sittings: 1, violations: 2 }]);
    expect(chartOf(section, 'Question sets by status')?.labels).toEqual(['Approved', 'Draft']);
  });
});

describe('Assignments', () => {
  it('past due: due yesterday (UTC) and ungraded, or flagged; no rates give "—" and no best rate', async () => {
    const section = await loadAssignmentsSection(await contextOf(S));
    expect(section.details.overdue.rows.map((r) => r.assignment).sort()).toEqual([
      'Due yesterday',
      'Marked but flagged',
    ]);
    expect(tileOf(section, 'Past due, not graded')).toMatchObject({ value: '2', tone: 'amber' });
    expect(
      [
        'Assignments set',
        'Submissions received',
        'Average hand-in rate',
        'Graded',
        'No submissions yet',
        'Average score',
        'Teachers setting work',
      ].map((label) => tileValue(section, label)),
    ).toEqual(['4', '4', '—', '2', '3', '—', '1']);
    expect(bestLabels(section)).toEqual(['Most assignments set', 'Busiest subject']);
    expect(bestOf(section, 'Most assignments set')).toMatchObject({ name: 'Funmi Ade', value: '3 assignments' });
    expect(section.details.all.rows[0]).toMatchObject({
      assignment: 'Due next week',
      teacher: '—',
      subject: 'Basic science',
    });
    // The figures of the assignment tables sit to the right, the hand-in count among them.
    expect(section.details.all.columns.filter((c) => c.align === 'right').map((c) => c.label)).toEqual([
      'Handed in',
      'Rate',
      'Average',
    ]);
  });

  it('the same assignments seen from the day before: nothing is past due but the flagged one', async () => {
    const section = await loadAssignmentsSection(await contextOf(S), dayFromToday(-1));
    expect(section.details.overdue.rows.map((r) => r.assignment)).toEqual(['Marked but flagged']);
  });
});
