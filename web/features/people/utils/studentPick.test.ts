import { describe, expect, it } from 'vitest';
import { pickedStudentText, searchesStudents, studentResultText } from './studentPick';

describe('the student pickers', () => {
  it.each([
    ['a', false],
    [' a ', false],
    ['ad', true],
    ['%_', true],
  ])('searches students for %j: %s', (text, searches) => {
    expect(searchesStudents(text)).toBe(searches);
  });

  it.each([
    [
      { id: 's1', firstName: 'Ada', lastName: 'Obi', studentId: 'QEN/2031/001' },
      'Ada Obi (QEN/2031/001)',
      'Ada Obi — QEN/2031/001',
    ],
    // A record saved offline may not have its number yet: no empty brackets.
    [{ id: 's2', firstName: 'Ada', lastName: 'Obi' }, 'Ada Obi', 'Ada Obi — '],
  ])('shows %j chosen as %j and found as %j', (student, chosen, found) => {
    expect(pickedStudentText(student)).toBe(chosen);
    expect(studentResultText(student)).toBe(found);
  });
});
