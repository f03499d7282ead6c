import { describe, expect, it } from 'vitest';
import {
  classNamesOf,
  liveClassesAndSections,
  sectionsForSubject,
  sessionIdOf,
  subjectTable,
  teachingClassLevelName,
  termsOf,
} from './teachingOptions';

describe('subjectTable', () => {
  it('merges assignments of one subject into one entry, levels ascending and once each', () => {
    const table = subjectTable([
      { subject: { id: 'm', name: 'Mathematics' }, classes: [2] },
      { subject: { id: 'm', name: 'Mathematics' }, classes: ['1', 2, 'JSS 1', ''] },
      { subject: { id: 'e', name: 'English' }, classes: [0] },
      { subject: null, classes: [3] },
    ]);
    expect(table).toEqual([
      { id: 'm', name: 'Mathematics', grades: [1, 2] },
      { id: 'e', name: 'English', grades: [0] },
    ]);
  });

  it.each([undefined, null, 'x'])('reads %j as no subjects', (value) => expect(subjectTable(value)).toEqual([]));
});

describe('the classes and sections a teacher may choose', () => {
  const { classes, sections } = liveClassesAndSections(
    [
      { id: 'c1', name: 'JSS 1', classNum: 1 },
      { id: 'c2', name: 'JSS 2', classNum: '2' },
      { id: 'old', name: 'Old', classNum: 1, status: 'RETIRED' },
      { id: 'gone', name: 'Gone', classNum: 2, _deleted: 1 },
    ],
    [
      { id: 'b', classId: 'c1', section: 'B' },
      { id: 'a', class: 'c1', section: 'A' },
      { id: 'z', class: { id: 'c2' }, section: 'A' },
      { id: 'x', classId: 'c2', section: 'B', _deleted: 1 },
      { id: 'r', classId: 'old', section: 'A' },
    ],
  );

  it('drops retired and deleted classes and sections, and reads a class given as a text id', () => {
    expect(classes.map((c) => c.id)).toEqual(['c1', 'c2']);
    expect(sections.find((s) => s.id === 'a')?.classId).toBe('c1');
  });

  it('offers every section at the subject’s levels, classes by level, sections by letter', () => {
    const options = sectionsForSubject({ classes, sections }, { id: 'm', name: 'M', grades: [2, 1] });
    expect(options).toEqual([
      { id: 'a', name: 'JSS 1 A', classGrade: 1 },
      { id: 'b', name: 'JSS 1 B', classGrade: 1 },
      { id: 'z', name: 'JSS 2 A', classGrade: 2 },
    ]);
    expect(sectionsForSubject({ classes, sections }, undefined)).toEqual([]);
  });

  it.each([
    [1, 'JSS 1'],
    [3, 'SS 1'],
    [7, 'Class 7'],
  ])('names class level %i %s', (level, name) => {
    const classNames = classNamesOf({ educationSystem: { classes: ['', 'x', 'y', 'SS 1'] } });
    expect(teachingClassLevelName({ classes, classNames }, level)).toBe(name);
  });
});

describe('the terms of the school’s session', () => {
  it.each([
    ['the session named by the school', { session: { id: 's1' } }, 's1'],
    ['a session id', { sessionId: 's2' }, 's2'],
    ['no session', {}, null],
  ])('finds %s', (_, school, id) => expect(sessionIdOf(school)).toBe(id));

  it('gives the terms and the current one, and none without a session', () => {
    const terms = [{ id: 't1' }, { id: 't2' }];
    expect(termsOf({ terms, currentTerm: 1 })).toEqual({ terms, currentTermId: 't2' });
    expect(termsOf(null)).toEqual({ terms: [], currentTermId: null });
  });

  it.each([
    ['the first', 0, 't1'],
    ['the second, as text', '1', 't2'],
    ['no current term', null, null],
    ['an empty current term', '', null],
    ['a position past the list', 5, null],
  ])('reads %s as the current term', (_, currentTerm, id) =>
    expect(termsOf({ terms: [{ id: 't1' }, { id: 't2' }], currentTerm }).currentTermId).toBe(id),
  );
});
