// Who the school's student lists show and who counts on the roll, read as the lists read it: from the
// local view over the real SQL bridge.
import { beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { isListedStudent, isOnRoll, rollCountLabel } from './studentList';

const bridge = useBridgeDatabase();
const sectionId = randomServerId();

// label, record, listed, on roll
const STUDENTS: Array<[string, Record<string, unknown>, boolean, boolean]> = [
  ['a student in a class', { classId: sectionId, status: 'ACTIVE', isActive: true }, true, true],
  ['a student saved offline without a status', { classId: sectionId }, true, true],
  ['a suspended student', { classId: sectionId, status: 'SUSPENDED' }, true, true],
  ['a deactivated student', { classId: sectionId, status: 'ACTIVE', isActive: false }, true, false],
  ['a withdrawn student', { classId: sectionId, status: 'WITHDRAWN' }, true, false],
  ['an entrance candidate', { isExternalCandidate: true, status: 'ACTIVE' }, false, false],
  ['a graduate', { classId: sectionId, status: 'GRADUATED', graduatedAt: '2025-07-20T00:00:00.000Z' }, false, false],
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
    expect(rollCountLabel(listed)).toBe('3 Students · 2 not on roll');
    expect(rollCountLabel(listed.filter(isOnRoll))).toBe('3 Students');
    expect(rollCountLabel([])).toBe('0 Students');
  });
});
