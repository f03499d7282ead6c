import { describe, expect, it } from 'vitest';
import type { SqlValue } from '../../sqlBridge';
import { dayFromToday, insertRow, insertRows, json, useFreshDatabase, viewRow } from './testRows';

const db = useFreshDatabase();

interface Weights {
  attendance: number;
  grade: number;
  disciplinary: number;
  engagement: number;
}

const DEFAULT_WEIGHTS: Weights = { attendance: 40, grade: 40, disciplinary: 20, engagement: 0 };
const APP_WEIGHTS: Weights = { attendance: 30, grade: 30, disciplinary: 20, engagement: 20 };

/** What a scoring case puts on record for its student. */
interface ScoreFacts {
  fall?: [number, number];
  notMarked?: number;
  halfAttendance?: boolean;
  /** A last active day for an engagement row; undefined for no row. */
  lastActive?: string | null;
}

/**
 * A school whose current session (2025) lists terms t1 then t2, with t2 current
 * unless told otherwise, an earlier session (2024) with terms p1 and p2, and
 * one student `<key>-stu` in a section of class "<key> class".
 */
async function schoolWithStudent(
  key: string,
  { currentTerm = 1, weights = DEFAULT_WEIGHTS as Weights | null, withSession = true } = {},
) {
  const id = (name: string) => `${key}-${name}`;
  const term = (name: string, session: string, start: string) =>
    ['terms', { id: id(name), session_id: id(session), name, start }] as const;
  await insertRows(db.handle, [
    ['schools', { id: id('school'), email: `${key}@school.test`, session_id: withSession ? id('ses') : null }],
    [
      'sessions',
      {
        id: id('ses'),
        school_id: id('school'),
        year: 2025,
        current_term: currentTerm,
        term_ids: JSON.stringify([{ id: id('t1') }, { id: id('t2') }]),
      },
    ],
    [
      'sessions',
      {
        id: id('ses0'),
        school_id: id('school'),
        year: 2024,
        term_ids: JSON.stringify([{ id: id('p1') }, { id: id('p2') }]),
      },
    ],
    term('t1', 'ses', '2025-01-10'),
    term('t2', 'ses', '2025-05-01'),
    term('p1', 'ses0', '2024-01-10'),
    term('p2', 'ses0', '2024-09-01'),
    ['classes', { id: id('class'), name: `${key} class` }],
    ['class_sections', { id: id('sec'), class_id: id('class'), section: 'A' }],
    [
      'students',
      {
        id: id('stu'),
        school_id: id('school'),
        class_id: id('sec'),
        student_id: `NO-${key}`,
        first_name: 'Ada',
        last_name: key,
      },
    ],
  ]);
  if (weights) {
    await insertRow(db.handle, 'risk_weights', {
      id: id('weights'),
      school_id: id('school'),
      attendance_weight: weights.attendance,
      grade_weight: weights.grade,
      disciplinary_weight: weights.disciplinary,
      engagement_weight: weights.engagement,
    });
  }
  return { student: id('stu'), term: (name: string) => id(name) };
}

let nextRowId = 0;
const rowId = (prefix: string) => `${prefix}-${++nextRowId}`;

async function grades(studentId: string, termId: string, percentages: number[], extra: Record<string, SqlValue> = {}) {
  for (const percentage of percentages) {
    const id = rowId('gr');
    await insertRow(db.handle, 'grade_records', {
      id,
      student_id: studentId,
      term_id: termId,
      type: id,
      percentage,
      ...extra,
    });
  }
}

/** Attendance rows of one status, one per day. */
async function attendance(
  studentId: string,
  termId: string,
  count: number,
  status: string,
  extra: Record<string, SqlValue> = {},
) {
  for (let i = 0; i < count; i++) {
    await insertRow(db.handle, 'attendance', {
      id: rowId('att'),
      student_id: studentId,
      term_id: termId,
      date: rowId('day'),
      status,
      ...extra,
    });
  }
}

async function disciplinary(studentId: string, daysAgo: number, extra: Record<string, SqlValue> = {}) {
  await insertRow(db.handle, 'disciplinary_records', {
    id: rowId('dr'),
    student_id: studentId,
    date: dayFromToday(-daysAgo),
    type: 'CONDUCT',
    title: 'Fighting',
    ...extra,
  });
}

const stats = (studentId: string) => viewRow(db.handle, 'student_academic_stats', studentId);
const risk = (studentId: string) => viewRow(db.handle, 'student_risk_summary', studentId, 'student_id');

describe('student_academic_stats', () => {
  it('counts attendance of the current term: 8 present, 2 late, 10 absent is 50 %', async () => {
    const { student, term } = await schoolWithStudent('att');
    await attendance(student, term('t2'), 8, 'PRESENT');
    await attendance(student, term('t2'), 1, 'PRESENT', { late: 1 });
    await attendance(student, term('t2'), 1, 'LATE');
    await attendance(student, term('t2'), 4, 'ABSENT');
    await attendance(student, term('t2'), 2, 'EXCUSED');
    await attendance(student, term('t2'), 2, 'SUSPENDED');
    await attendance(student, term('t2'), 2, 'EXPELLED');
    // None of these count: not marked, tombstoned, another term.
    await attendance(student, term('t2'), 3, 'NOT_MARKED');
    await attendance(student, term('t2'), 3, 'ABSENT', { _deleted: 1 });
    await attendance(student, term('t1'), 5, 'ABSENT');

    expect(await stats(student)).toMatchObject({
      current_term_id: term('t2'),
      attendance_present: 8,
      attendance_late: 2,
      attendance_absent: 10,
      attendance_percentage: 50,
      attendance_rate: 50,
    });
    expect(await risk(student)).toMatchObject({ attendance_risk: 20 });
  });

  it("counts a class's marks from each student's own index entries, reading no row", async () => {
    const plan = await db.handle.select<{ detail: string }>(
      'EXPLAIN QUERY PLAN SELECT * FROM student_academic_stats WHERE class_id = ?',
      ['any-section'],
    );
    const reads = plan.map((p) => p.detail).filter((d) => /\b(SCAN|SEARCH) a\b/.test(d));
    expect(reads.length).toBeGreaterThan(0);
    for (const read of reads)
      expect(read).toContain('USING COVERING INDEX idx_att_student_term (student_id=? AND term_id=?');
  });

  it('gives a new student with no attendance 0 % but no attendance risk', async () => {
    const { student } = await schoolWithStudent('new');
    expect(await stats(student)).toMatchObject({ attendance_percentage: 0, average_percentage: null });
    expect(await risk(student)).toMatchObject({ attendance_risk: 0, total_risk_score: 0, risk_band: 'LOW' });
  });

  it('compares with the previous term of the session and ignores entrance exams', async () => {
    const { student, term } = await schoolWithStudent('fall');
    await insertRows(db.handle, [
      ['exams', { id: 'fall-entrance', session_id: 'x', term_id: 'x', name: 'Entrance', exam_category: 'ENTRANCE' }],
      ['questions', { id: 'fall-entrance-paper', exam_id: 'fall-entrance' }],
    ]);
    await grades(student, term('t1'), [60, 80]);
    await grades(student, term('t2'), [50, 60]);
    await grades(student, term('t2'), [0], { question_id: 'fall-entrance-paper' });
    await grades(student, term('t2'), [0], { _deleted: 1 });
    expect(await stats(student)).toMatchObject({ average_percentage: 55, average_percentage_difference: -15 });
    expect(await risk(student)).toMatchObject({ grade_risk: 6 });
  });

  it('takes the previous term of a first term from the previous session year', async () => {
    const { student, term } = await schoolWithStudent('first', { currentTerm: 0 });
    await grades(student, term('p1'), [10]);
    await grades(student, term('p2'), [80]);
    await grades(student, term('t1'), [60]);
    expect(await stats(student)).toMatchObject({ current_term_id: term('t1'), average_percentage_difference: -20 });
  });

  it('has no current term when the school has no session', async () => {
    const { student, term } = await schoolWithStudent('nosession', { withSession: false });
    await grades(student, term('t2'), [70]);
    await attendance(student, term('t2'), 2, 'PRESENT');
    expect(await stats(student)).toMatchObject({
      current_term_id: null,
      average_percentage: null,
      average_percentage_difference: null,
      attendance_present: 0,
      attendance_absent: 0,
      attendance_late: 0,
      attendance_percentage: 0,
    });
    expect(json((await viewRow(db.handle, 'student_grade_trends', student))?.grade_trends)).toEqual([]);
  });
});

describe('student_risk_scores and student_risk_summary', () => {
  it.each([
    ['a rise', [50], [70], 0],
    ['no change', [50], [50], 0],
    ['a fall of 100 points', [100], [0], 40],
  ])('gives %s in average a grade risk of %d', async (label, before, now, expected) => {
    const { student, term } = await schoolWithStudent(`grade-${label.replace(/\W/g, '-')}`);
    await grades(student, term('t1'), before);
    await grades(student, term('t2'), now);
    expect((await risk(student))?.grade_risk).toBe(expected);
  });

  it('counts recent disciplinary records at 5 each, capped at the weight', async () => {
    const capped = await schoolWithStudent('disc-cap');
    for (let i = 0; i < 5; i++) await disciplinary(capped.student, i);
    expect((await risk(capped.student))?.disciplinary_risk).toBe(20);

    const counted = await schoolWithStudent('disc-count');
    await disciplinary(counted.student, 0);
    await disciplinary(counted.student, 90);
    await disciplinary(counted.student, 91);
    await disciplinary(counted.student, 10, { _deleted: 1 });
    expect((await risk(counted.student))?.disciplinary_risk).toBe(10);
  });

  it.each([
    ['no engagement row', undefined, 0],
    ['no last active day', null, 10],
    ['last active 7 days ago', dayFromToday(-7), 5],
    ['last active 30 days ago', dayFromToday(-30), 10],
    ['a last active day in the future', dayFromToday(3), 0],
  ])('with engagement weight 10, %s gives %d', async (label, lastActiveDay, expected) => {
    const weights = { attendance: 40, grade: 30, disciplinary: 20, engagement: 10 };
    const { student } = await schoolWithStudent(`eng-${label.replace(/\W/g, '-')}`, { weights });
    if (lastActiveDay !== undefined) {
      await insertRow(db.handle, 'student_engagement', { id: student, last_active_day: lastActiveDay });
    }
    expect((await risk(student))?.engagement_risk).toBe(expected);
  });

  it.each([
    // attendance 20 (8 present, 2 late, 10 absent), grade 6 (70 → 55), discipline 20 (capped)
    ['46 is MEDIUM', { fall: [70, 55] }, 46, 'MEDIUM'],
    // attendance 20, grade 20 (80 → 30), discipline 20: exactly 60
    ['exactly 60 is HIGH', { fall: [80, 30] }, 60, 'HIGH'],
  ])('bands a total: %s', async (label, { fall }, total, band) => {
    const { student, term } = await schoolWithStudent(`band-${label.replace(/\W/g, '-')}`);
    await attendance(student, term('t2'), 8, 'PRESENT');
    await attendance(student, term('t2'), 2, 'LATE');
    await attendance(student, term('t2'), 10, 'ABSENT');
    await grades(student, term('t1'), [fall[0]]);
    await grades(student, term('t2'), [fall[1]]);
    for (let i = 0; i < 5; i++) await disciplinary(student, i);
    expect(await risk(student)).toMatchObject({ total_risk_score: total, risk_band: band });
  });

  it('bands 29.99 as LOW and shows the student and class', async () => {
    // A fall of 74.975 points at weight 40 is 29.99.
    const { student, term } = await schoolWithStudent('low');
    await grades(student, term('t1'), [100]);
    await grades(student, term('t2'), [25.025]);
    expect(await risk(student)).toMatchObject({
      total_risk_score: 29.99,
      risk_band: 'LOW',
      student_external_id: 'NO-low',
      first_name: 'Ada',
      last_name: 'low',
      class_name: 'low class',
    });
  });

  it.each<[string, Weights, ScoreFacts, Record<string, unknown>]>([
    ['a fall of 25 at weight 40', DEFAULT_WEIGHTS, { fall: [75, 50] }, { grade_risk: 10 }],
    ['no attendance mark this term (only NOT_MARKED)', DEFAULT_WEIGHTS, { notMarked: 4 }, { attendance_risk: 0 }],
    ['engagement weight 0 and never active', DEFAULT_WEIGHTS, { lastActive: null }, { engagement_risk: 0 }],
    ['engagement weight 20 and never active', APP_WEIGHTS, { lastActive: null }, { engagement_risk: 20 }],
    ['engagement weight 20 without a row', APP_WEIGHTS, {}, { engagement_risk: 0 }],
    // attendance 30 × 0.5 = 15, grade 30 × 0.5 = 15: exactly 30
    [
      'a total of exactly 30',
      APP_WEIGHTS,
      { halfAttendance: true, fall: [100, 50] },
      { total_risk_score: 30, risk_band: 'MEDIUM' },
    ],
  ])('scores %s', async (label, weights, facts, expected) => {
    const { student, term } = await schoolWithStudent(`case-${label.replace(/\W/g, '-')}`, { weights });
    if (facts.fall) {
      await grades(student, term('t1'), [facts.fall[0]]);
      await grades(student, term('t2'), [facts.fall[1]]);
    }
    if (facts.notMarked) await attendance(student, term('t2'), facts.notMarked, 'NOT_MARKED');
    if (facts.halfAttendance) {
      await attendance(student, term('t2'), 5, 'PRESENT');
      await attendance(student, term('t2'), 5, 'ABSENT');
    }
    if (facts.lastActive !== undefined) {
      await insertRow(db.handle, 'student_engagement', { id: student, last_active_day: facts.lastActive });
    }
    expect(await risk(student)).toMatchObject(expected);
  });

  it('has no rows for a school without risk weights', async () => {
    const { student } = await schoolWithStudent('noweights', { weights: null });
    expect(await viewRow(db.handle, 'student_risk_scores', student, 'student_id')).toBeUndefined();
    expect(await risk(student)).toBeUndefined();
    expect(await stats(student)).toBeDefined();
  });
});

describe('student_grade_trends', () => {
  it('averages per term of the session in order, per subject, and lists the 3 newest grades of the term', async () => {
    const { student, term } = await schoolWithStudent('trend');
    await insertRows(db.handle, [
      ['subjects', { id: 'trend-math', name: 'Mathematics' }],
      ['exams', { id: 'trend-exam', session_id: 'x', term_id: 'x', name: 'Mid-term' }],
      ['questions', { id: 'trend-paper', exam_id: 'trend-exam' }],
    ]);
    await grades(student, term('t1'), [40, 60], { subject_id: 'trend-math' });
    await grades(student, term('t2'), [90], {
      subject_id: 'trend-math',
      question_id: 'trend-paper',
      updated_at: '2025-05-04',
    });
    await grades(student, term('t2'), [70], { subject_id: 'trend-gone', updated_at: '2025-05-03' });
    await grades(student, term('t2'), [50], { updated_at: '2025-05-02' });
    await grades(student, term('t2'), [10], { updated_at: '2025-05-01' });

    const row = await viewRow(db.handle, 'student_grade_trends', student);
    expect(json(row?.grade_trends)).toEqual([
      { termIndex: 0, average: 50 },
      { termIndex: 1, average: 55 },
    ]);
    const bySubject = json(row?.subject_grade_trends) as { subject: { id: string } }[];
    expect(bySubject.find((s) => s.subject.id === 'trend-math')).toEqual({
      subject: { id: 'trend-math', name: 'Mathematics' },
      trends: [
        { termIndex: 0, average: 50 },
        { termIndex: 1, average: 90 },
      ],
    });
    expect(json(row?.recent_grades)).toEqual([
      { subject: 'Mathematics', percentage: 90, name: 'Mid-term' },
      { subject: 'Unknown Subject', percentage: 70, name: 'Unknown Exam' },
      { subject: 'Unknown Subject', percentage: 50, name: 'Unknown Exam' },
    ]);
  });
});
