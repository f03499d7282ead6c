// Where the assignments tab finds a student's class, read over the real SQL bridge as the tab reads it.
import { beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { readStudentSection, sectionIdOf } from './studentSection';

const bridge = useBridgeDatabase();
const sectionId = randomServerId();

beforeAll(async () => {
  await bridge.openUnlocked(DB, 'admin');
});

describe('the section a student sits in', () => {
  it.each([
    ['the class id', { classId: sectionId }, sectionId],
    ['a class reference', { class: { id: sectionId } }, sectionId],
    ['the bare id of the class', { class: sectionId }, sectionId],
    ['no class', {}, null],
  ])('is found from a stored student with %s', async (_, shape, expected) => {
    const id = randomServerId();
    await DB.put('students', { id, studentId: id, firstName: 'Ada', lastName: 'Okafor', ...shape }, false);
    expect(await readStudentSection(id)).toBe(expected);
  });

  it('is unknown, not "no class", for a student this computer does not hold', async () => {
    expect(await readStudentSection(randomServerId())).toBeUndefined();
  });

  it.each([
    ['the class id', { classId: 'sec-1' }, 'sec-1'],
    ['a class object', { class: { id: 'sec-1' } }, 'sec-1'],
    ['the JSON text of a class object', { class: '{"id":"sec-1","section":"A"}' }, 'sec-1'],
    ['a bare class id as text', { class: 'sec-1' }, 'sec-1'],
    ['a bare server id as text', { class: '6650f0a1c2d3e4f5a6b7c8d9' }, '6650f0a1c2d3e4f5a6b7c8d9'],
    ['an empty class id and a class object', { classId: '', class: { id: 'sec-2' } }, 'sec-2'],
    ['nothing', {}, null],
    ['a class object without an id', { class: { section: 'A' } }, null],
  ])('is read from a row with %s', (_, row, expected) => {
    expect(sectionIdOf(row)).toBe(expected);
  });
});
