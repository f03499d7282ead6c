// Who the school's student lists show, read as the lists read it: from the local view over the real SQL bridge.
import { beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { isListedStudent } from './studentList';

const bridge = useBridgeDatabase();
const sectionId = randomServerId();

const STUDENTS: Array<[string, Record<string, unknown>, boolean]> = [
  ['a student in a class', { classId: sectionId, status: 'ACTIVE' }, true],
  ['a student saved offline without a status', { classId: sectionId }, true],
  ['a suspended student', { classId: sectionId, status: 'SUSPENDED' }, true],
  ['an entrance candidate', { isExternalCandidate: true, status: 'ACTIVE' }, false],
  ['a graduate', { classId: sectionId, status: 'GRADUATED', graduatedAt: '2025-07-20T00:00:00.000Z' }, false],
];
const ids = STUDENTS.map(() => randomServerId());

beforeAll(async () => {
  await bridge.openUnlocked(DB, 'admin');
  for (const [i, [, shape]] of STUDENTS.entries())
    await DB.put(
      'students',
      { id: ids[i], studentId: `DMC/${i}`, firstName: 'Ada', lastName: `S${i}`, ...shape },
      false,
    );
});

describe('the students list', () => {
  it.each(STUDENTS.map(([label, , listed], i) => [label, listed, i] as const))(
    '%s is listed: %s',
    async (_, listed, index) => {
      const row = await DB.get('students_with_class', ids[index]);
      expect(row).toBeTruthy();
      expect(isListedStudent(row as never)).toBe(listed);
    },
  );
});
