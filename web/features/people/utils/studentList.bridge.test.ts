// Who the school's student lists show and who counts on the roll, read as the lists read it: from the
// local view over the real SQL bridge.
import { beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { withAcademicStats } from '@/features/structure';
import {
  DEFAULT_STUDENT_FILTER,
  filterStudents,
  isListedStudent,
  isOnRoll,
  rollCountLabel,
  rollCountText,
  type StudentFilter,
} from './studentList';
import { studentListWhere, studentRollCountSql } from './studentListSql';

const bridge = useBridgeDatabase();
const sectionId = randomServerId();
const otherSectionId = randomServerId();

// label, record, listed, on roll
const STUDENTS: Array<[string, Record<string, unknown>, boolean, boolean]> = [
  [
    'a student in a class',
    { classId: sectionId, status: 'ACTIVE', isActive: true, infractions: ['Late to assembly'] },
    true,
    true,
  ],
  ['a student saved offline without a status', { classId: sectionId }, true, true],
  ['a suspended student', { classId: sectionId, status: 'SUSPENDED' }, true, true],
  ['a deactivated student', { classId: sectionId, status: 'ACTIVE', isActive: false }, true, false],
  ['a withdrawn student', { classId: sectionId, status: 'WITHDRAWN' }, true, false],
  ['an entrance candidate', { isExternalCandidate: true, status: 'ACTIVE' }, false, false],
  ['a graduate', { classId: sectionId, status: 'GRADUATED', graduatedAt: '2025-07-20T00:00:00.000Z' }, false, false],
  [
    'a science girl of another section',
    { classId: otherSectionId, status: 'active', department: 'Science', sex: 'female', firstName: 'Zainab' },
    true,
    true,
  ],
  [
    'a withdrawn art boy',
    { classId: otherSectionId, status: ' withdrawn ', department: 'art', sex: 'MALE' },
    true,
    false,
  ],
  ['a candidate flagged as text', { classId: sectionId, isExternalCandidate: 'true' }, false, false],
];
const ids = STUDENTS.map(() => randomServerId());
const rows: object[] = [];

beforeAll(async () => {
  await bridge.openUnlocked(DB, 'admin');
  for (const [i, [, shape]] of STUDENTS.entries())
    await DB.put(
      'students',
      { id: ids[i], studentId: `DMC/${i}`, firstName: 'Ada', lastName: `S${i}`, ...shape },
      false,
    );
  for (const id of ids) rows.push((await DB.get('students_with_class', id)) as object);
});

describe('the students list', () => {
  it.each(STUDENTS.map(([label, , listed, onRoll], i) => [label, listed, onRoll, i] as const))(
    '%s is listed: %s, on roll: %s',
    (_, listed, onRoll, index) => {
      expect(rows[index]).toBeTruthy();
      expect(isListedStudent(rows[index])).toBe(listed);
      expect(isOnRoll(rows[index])).toBe(onRoll);
    },
  );

  it('counts the roll among the listed students and says how many are off it', () => {
    const listed = rows.filter(isListedStudent);
    expect(rollCountLabel(listed)).toBe('4 Students · 3 not on roll');
    expect(rollCountLabel(listed.filter(isOnRoll))).toBe('4 Students');
    expect(rollCountLabel([])).toBe('0 Students');
  });
});

// The list reads a page at a time with these conditions; they must keep exactly whom the rules
// above keep over every row, and the chip must count as it counts them.
describe('the students list read in SQL', () => {
  const everyone = { ...DEFAULT_STUDENT_FILTER };
  const CASES: Array<[string, Partial<StudentFilter>, string]> = [
    ['everyone listed', everyone, ''],
    ['one section', { section: otherSectionId }, ''],
    ['a department in another case', { department: 'science' }, ''],
    ['a sex in another case', { sex: 'Male' }, ''],
    ['a narrowed average, which students without figures fail', { average: { min: 40, max: 100 } }, ''],
    ['a search by first name', everyone, 'zain'],
    ['a search by student number', everyone, 'DMC/1'],
    ['a search with a wildcard typed in it', everyone, 'DMC%1'],
    ['a search and a section', { section: sectionId }, 'Ada'],
  ];
  const ours = (row: object) => ids.includes(String((row as { id: unknown }).id));

  it('opens the sealed fields of a whole page as it opens one student', async () => {
    const page = await DB.getPage('students_with_class', 50, 0, {
      clause: `id IN (${ids.map(() => '?').join(', ')})`,
      params: ids,
    });
    expect(page.items).toHaveLength(ids.length);
    const byId = new Map(rows.map((row) => [(row as { id: string }).id, row]));
    for (const item of page.items) expect(item).toEqual(byId.get(String(item.id)));
    expect(page.items.find((item) => item.id === ids[0])?.infractions).toEqual(['Late to assembly']);
  });

  it.each(CASES)('%s', async (_, shape, search) => {
    const filter = { ...DEFAULT_STUDENT_FILTER, ...shape };
    const where = studentListWhere(filter, search);
    // The school's other test students share the database: only this file's count.
    const mine = {
      clause: `(${where.clause}) AND id IN (${ids.map(() => '?').join(', ')})`,
      params: [...where.params!, ...ids],
    };
    const page = await DB.getPage('students_with_class', 50, 0, mine);
    const stats = await DB.getMany('student_academic_stats', ids);
    const wanted = search.replace(/[%_]/g, '').toLowerCase();
    const expected = filterStudents(
      withAcademicStats(rows.filter(isListedStudent) as Array<Record<string, unknown>>, stats),
      filter,
    )
      .filter((row) =>
        ['firstName', 'lastName', 'studentId'].some((f) =>
          String(row[f] ?? '')
            .toLowerCase()
            .includes(wanted),
        ),
      )
      .filter(ours);
    expect(page.items.map((row) => row.id).sort()).toEqual(expected.map((row) => row.id).sort());
    expect(page.total).toBe(expected.length);
    const [count] = await DB.readOnly.select<{ listed: number; on_roll: number }>(
      studentRollCountSql(mine),
      mine.params,
    );
    expect(rollCountText(count.listed, count.on_roll)).toBe(rollCountLabel(expected));
  });
});
