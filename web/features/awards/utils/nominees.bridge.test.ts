import { beforeAll, describe, expect, it } from 'vitest';
import type { LocalDatabase } from '@/core/data/DB';
import { randomServerId } from '@/core/data/testing/bridgeDatabase';
import { rawConnection } from '@/core/data/testing/rawConnection';
import { useUnlockedDatabase } from '@/core/data/testing/unlockedDatabase';
import { createNomineeRanking, type NomineeRanking } from './nominees';

// A small school: students with attendance, grades and incidents made to test each ordering rule,
// two teachers and one non-teaching staff member with staff attendance, and rows that must never
// count (deleted, inactive, another school's).
let db: LocalDatabase;
let ranking: NomineeRanking;
useUnlockedDatabase((opened) => ({ db } = opened));

const SCHOOL = randomServerId();
const OTHER_SCHOOL = randomServerId();
const TERM = randomServerId();
const OTHER_TERM = randomServerId();
const CLASS_A = randomServerId();
const MATHS = randomServerId();
const ENGLISH = randomServerId();
const UNGRADED = randomServerId();

const rows: Record<string, Array<Record<string, unknown>>> = {};
const deleted: Array<[string, string]> = [];
const add = (store: string, { _deleted, ...record }: Record<string, unknown>) => {
  const withId = { id: randomServerId(), schoolId: SCHOOL, ...record };
  (rows[store] ??= []).push(withId);
  if (_deleted) deleted.push([store, String(withId.id)]);
  return String(withId.id);
};

const student = (firstName: string, lastName: string, extra: Record<string, unknown> = {}) =>
  add('students', {
    studentId: `N-${firstName}`,
    firstName,
    lastName,
    classId: CLASS_A,
    isActive: true,
    behavioralPoints: 100,
    ...extra,
  });

let day = 0;
/** `present` on-time days, `late` late days and `absent` absent days for a student. */
function attendance(studentId: string, present: number, { late = 0, absent = 0, termId = TERM, extra = {} } = {}) {
  const mark = (status: string, isLate: boolean) => {
    day += 1;
    const date = new Date(Date.UTC(2024, 0, 1) + day * 86_400_000).toISOString().slice(0, 10);
    add('attendance', { studentId, termId, date, status, late: isLate, ...extra });
  };
  for (let i = 0; i < present; i += 1) mark('PRESENT', false);
  for (let i = 0; i < late; i += 1) mark('LATE', true);
  for (let i = 0; i < absent; i += 1) mark('ABSENT', false);
}

function staffAttendance(staffId: string, staffType: string, present: number, absent: number) {
  for (let i = 0; i < present + absent; i += 1) {
    day += 1;
    const date = new Date(Date.UTC(2024, 0, 1) + day * 86_400_000).toISOString().slice(0, 10);
    add('staff_attendance', { staffId, staffType, termId: TERM, date, status: i < present ? 'PRESENT' : 'ABSENT' });
  }
}

const grade = (studentId: string, subjectId: string, score: number, maxScore: number | null = 100) =>
  add('grades', { studentId, subjectId, termId: TERM, score, maxScore });

const ids: Record<string, string> = {};

beforeAll(async () => {
  ranking = createNomineeRanking(db);
  // Attendance: Ada 19/20 = 95.0, Bola 38/40 = 95.0 (more records, first), Chidi all present but only 4 records.
  ids.ada = student('Ada', 'Obi');
  ids.bola = student('Bola', 'Ade');
  ids.chidi = student('Chidi', 'Eze');
  ids.dayo = student('Dayo', 'Ola', { isActive: false });
  ids.efe = student('Efe', 'Uche', { classId: randomServerId() });
  attendance(ids.ada, 19, { absent: 1 });
  attendance(ids.bola, 36, { late: 2, absent: 2 });
  attendance(ids.chidi, 4);
  attendance(ids.dayo, 10);
  // Efe: punctual in another term only; also five rows deleted and one of another school.
  attendance(ids.efe, 6, { termId: OTHER_TERM });
  attendance(ids.efe, 5, { absent: 0, extra: { _deleted: true } });
  attendance(ids.efe, 1, { extra: { schoolId: OTHER_SCHOOL } });

  // Grades: one maths grade is enough; overall needs five.
  grade(ids.chidi, MATHS, 45, 50); // 90%
  grade(ids.ada, MATHS, 70, 0); // 0 or no maximum reads as out of 100
  for (let i = 0; i < 5; i += 1) grade(ids.ada, ENGLISH, 80);
  for (let i = 0; i < 4; i += 1) grade(ids.bola, ENGLISH, 99);

  // Behaviour: Ada no incidents and 10 points before Bola with 1 incident and 50 points.
  rows.students.find((s) => s.id === ids.ada)!.behavioralPoints = 10;
  rows.students.find((s) => s.id === ids.bola)!.behavioralPoints = 50;
  rows.students.find((s) => s.id === ids.chidi)!.behavioralPoints = 90;
  add('disciplinary_records', { studentId: ids.bola, termId: TERM, type: 'MISCONDUCT', title: 'Late to class' });
  add('disciplinary_records', { studentId: ids.chidi, termId: TERM, type: 'MISCONDUCT', title: 'Fight' });
  add('disciplinary_records', { studentId: ids.chidi, termId: OTHER_TERM, type: 'MISCONDUCT', title: 'Rude' });
  add('disciplinary_records', { studentId: ids.ada, termId: TERM, type: 'MISCONDUCT', title: 'Gone', _deleted: true });

  // Staff: a teacher at 100% over 5, a non-teaching member at 90% over 10, a teacher at 80% over 5.
  ids.tunde = add('teachers', { role: 'teacher', firstName: 'Tunde', lastName: 'Bello', email: 'tb@x.test' });
  ids.femi = add('teachers', { role: 'teacher', firstName: 'femi', lastName: "O'Neil", email: 'fo@x.test' });
  ids.grace = add('non_teaching_staff', {
    firstName: 'Grace',
    lastName: 'Nwosu',
    email: 'gn@x.test',
    role: 'Cleaner',
    roleCategory: 'SUPPORT',
  });
  ids.under = add('teachers', { role: 'teacher', firstName: 'Un_der', lastName: '100%', email: 'u@x.test' });
  staffAttendance(ids.tunde, 'Teacher', 5, 0);
  staffAttendance(ids.femi, 'Teacher', 4, 1);
  staffAttendance(ids.grace, 'NonTeachingStaff', 9, 1);

  for (const [store, list] of Object.entries(rows)) await db.bulkPutAtomic(store, list as never, false);
  const raw = rawConnection(db);
  for (const [table, rowId] of deleted) await raw.execute(`UPDATE ${table} SET _deleted = 1 WHERE id = ?`, [rowId]);
});

const award = (title: string, basedOn: string | null, extra: Record<string, unknown> = {}) => ({
  title,
  criteria: { basedOn, ...((extra.criteria as object) ?? {}) },
  applicableTo: ['STUDENT'],
  ...extra,
});
const names = (list: Array<{ firstName: string }>) => list.map((c) => c.firstName);

describe('recommendNominees', () => {
  it.each([
    // [case, award, metric, first names in order, first detail]
    [
      'attendance by "present" in the title; 4 records never rank; 40 records before 20 at 95.0',
      award('Best Presentation', null),
      'attendance',
      ['Bola', 'Ada'],
      '95% attendance rate over 40 records',
    ],
    [
      'punctuality by the title although "Based on" says behaviour',
      award('Most Punctual Student', 'Behavior'),
      'punctuality',
      ['Ada', 'Bola'],
      '95% on-time rate over 20 records',
    ],
    [
      'the subject average from one grade, a maximum of 0 read as 100',
      award('Best in Mathematics', null, { criteria: { subject: { id: MATHS, name: 'Maths' } } }),
      'subject_average',
      ['Chidi', 'Ada'],
      '90% subject average over 1 record',
    ],
    [
      '"Subject Average" without a subject ranks the overall average, five grades needed',
      award('Top marks', 'Subject Average'),
      'overall_average',
      ['Ada'],
      '78.3% overall average over 6 records',
    ],
    [
      'behaviour: fewest incidents first (no incidents and 10 points before 1 and 50), then points',
      award('Model Citizen', 'Behavior'),
      'behavior',
      ['Efe', 'Ada', 'Chidi', 'Bola'],
      '100 pts, 0 incidents',
    ],
  ])('%s', async (_case, input, metric, order, detail) => {
    const result = await ranking.recommendNominees({ award: input, schoolId: SCHOOL, termId: TERM });
    expect(result.metric?.key).toBe(metric);
    expect(result.role).toBe('STUDENT');
    expect(names(result.candidates)).toEqual(order);
    expect(result.candidates[0].detail).toBe(detail);
  });

  it('filters by term and class, and counts incidents of all terms without a term', async () => {
    const punctual = award('Early bird', null);
    const otherTerm = await ranking.recommendNominees({ award: punctual, schoolId: SCHOOL, termId: OTHER_TERM });
    expect(names(otherTerm.candidates)).toEqual(['Efe']);
    const classOnly = await ranking.recommendNominees({ award: punctual, schoolId: SCHOOL, classId: CLASS_A });
    expect(names(classOnly.candidates)).toEqual(['Ada', 'Bola']);
    const behaviour = await ranking.recommendNominees({ award: award('Conduct', null), schoolId: SCHOOL });
    expect(behaviour.candidates.find((c) => c.firstName === 'Chidi')?.detail).toBe('90 pts, 2 incidents');
  });

  it('ranks teachers and non-teaching staff together for an all-staff award', async () => {
    const staff = { ...award('Staff attendance', 'Attendance'), applicableTo: ['ALL_STAFF'] };
    const result = await ranking.recommendNominees({ award: staff, schoolId: SCHOOL });
    expect(result.role).toBe('ALL_STAFF');
    expect(result.candidates.map((c) => [c.firstName, c.model, c.score])).toEqual([
      ['Tunde', 'Teacher', 100],
      ['Grace', 'NonTeachingStaff', 90],
      ['femi', 'Teacher', 80],
    ]);
    expect(result.candidates[0].classId).toBeNull();
  });

  it.each([
    ['a parent-only award', { ...award('Best attendance', null), applicableTo: ['PARENT'] }, 'attendance', null],
    ['no keyword at all', award('Golden Star', null), null, null],
    ['behaviour asked for teachers', { ...award('Conduct', null), applicableTo: ['TEACHER'] }, 'behavior', null],
    [
      'unreadable criteria and roles in a local row',
      { title: 'Golden Star', criteria: '{not json', applicableTo: '[oops' },
      null,
      null,
    ],
  ])('%s gives no candidates', async (_case, input, metric, role) => {
    const result = await ranking.recommendNominees({ award: input, schoolId: SCHOOL });
    expect([result.metric?.key ?? null, result.role, result.candidates]).toEqual([metric, role, []]);
  });
});

describe('pickAwardWinner', () => {
  it.each([
    ['a tie on the score names no winner', award('Attendance', null), null, true, 'Ada'],
    ['a clear first is the winner', award('Scholar', null), 'Ada', false, null],
    ['nobody ranked', award('Best in Mathematics', null, { criteria: { subject: UNGRADED } }), null, false, null],
  ])('%s', async (_case, input, winner, tie, runnerUp) => {
    const pick = await ranking.pickAwardWinner({ award: input, schoolId: SCHOOL, termId: TERM });
    expect([pick.winner?.firstName ?? null, pick.tie, pick.runnerUp?.firstName ?? null]).toEqual([
      winner,
      tie,
      runnerUp,
    ]);
  });
});

describe('searchPeople', () => {
  it.each([
    ['a name in another case', 'STUDENT', 'ADA', ['Ada']],
    ['everyone for an empty query, by last name', 'STUDENT', '  ', ['Bola', 'Chidi', 'Ada', 'Dayo', 'Efe']],
    ['staff of both tables', 'ALL_STAFF', 'e', ['Un_der', 'Tunde', 'Grace', 'femi']],
    ['a quote is plain text', 'TEACHER', "o'n", ['femi']],
    ['"%" and "_" match only themselves', 'TEACHER', '_', ['Un_der']],
    ['a percent sign', 'TEACHER', '0%', ['Un_der']],
    ['an unknown role searches students', 'PARENT', 'eze', ['Chidi']],
  ])('finds %s', async (_case, role, query, found) => {
    const people = await ranking.searchPeople(role, SCHOOL, query);
    expect(names(people)).toEqual(found);
  });

  it('finds nobody without a school', async () => {
    expect(await ranking.searchPeople('STUDENT', '', 'a')).toEqual([]);
  });
});
