import { describe, expect, it } from 'vitest';
import {
  actionOutcomeText,
  birthLines,
  defaultTermId,
  gradeChipTone,
  initialTabIndex,
  mergeStudentProfile,
  messageSentText,
  schoolSessionId,
} from './studentProfile';

describe('mergeStudentProfile', () => {
  const local = {
    id: 's1',
    firstName: 'ada',
    house: 'Blue',
    guardians: [{ name: 'Mum' }],
    extracurriculars: [{ id: 'c1', name: 'Chess' }],
    class: { id: 'sec-1', section: 'A' },
    externalExamTypeId: 'et-1',
  };

  it('a server house of null keeps the local house; an empty server guardian list replaces the local one', () => {
    const profile = mergeStudentProfile(local, { id: 's1', house: null, guardians: [] });
    expect(profile).toMatchObject({ house: 'Blue', guardians: [] });
  });

  it.each<[string, Record<string, unknown> | null, Record<string, unknown>]>([
    ['the server value wins when present', { id: 's1', firstName: 'Adaeze' }, { firstName: 'Adaeze' }],
    [
      'defaults without either copy saying',
      null,
      { isActive: true, status: 'ACTIVE', isExternalCandidate: false, awards: [], noOfAwards: 0, hobbies: [] },
    ],
    ['a false isActive stands', { id: 's1', isActive: false }, { isActive: false }],
    [
      "a local row's flags as SQLite holds them",
      { id: 's1', isActive: 0, isExternalCandidate: 1, transportationSystem: 1 },
      { isActive: false, isExternalCandidate: true, transportationSystem: true },
    ],
    ['awards are counted', { id: 's1', awards: ['a', 'b'] }, { noOfAwards: 2 }],
    [
      'class and extracurriculars come from the local row only',
      { id: 's1', class: { id: 'sec-9' }, extracurriculars: [] },
      { class: { id: 'sec-1', section: 'A' }, extracurriculars: [{ id: 'c1', name: 'Chess' }] },
    ],
    ['the local exam type when the server names none', { id: 's1' }, { externalExamType: { id: 'et-1' } }],
    [
      "the server's exam type with its name",
      { id: 's1', externalExamType: { id: 'et-2', type: 'Entrance' } },
      { externalExamType: { id: 'et-2', type: 'Entrance' } },
    ],
  ])('%s', (_, server, expected) => {
    expect(mergeStudentProfile(local, server)).toMatchObject(expected);
  });

  // The figures the server keeps, and where they come from when it has not answered them.
  it.each<
    [
      string,
      Record<string, unknown>,
      Record<string, unknown> | null,
      Record<string, unknown> | null,
      Record<string, unknown>,
    ]
  >([
    [
      "the server's figures",
      { subjectIds: ['a', 'b'], noOfSubjects: 0 },
      { id: 's1', averagePercentage: 71.5, gpa: 4, noOfSubjects: 6 },
      { averagePercentage: 50 },
      { averagePercentage: 71.5, gpa: 4, noOfSubjects: 6 },
    ],
    [
      'offline: the average of the local statistics and the subjects the row lists',
      { subjectIds: ['a', 'b', 'c', 'd', 'e', 'f'], noOfSubjects: null, averagePercentage: null },
      null,
      { averagePercentage: 64.25 },
      { averagePercentage: 64.25, noOfSubjects: 6 },
    ],
    [
      'a server answer without figures',
      { subjectIds: ['a'], noOfSubjects: 0 },
      { id: 's1', averagePercentage: null, noOfSubjects: null },
      { averagePercentage: 58 },
      { averagePercentage: 58, noOfSubjects: 1 },
    ],
    ['nothing known', { noOfSubjects: null }, null, null, { averagePercentage: null, noOfSubjects: null }],
  ])('%s', (_, row, server, stats, expected) => {
    expect(mergeStudentProfile({ ...local, ...row }, server, stats)).toMatchObject(expected);
  });

  it('with neither copy there is no profile', () => {
    expect(mergeStudentProfile(null, undefined)).toBeNull();
  });

  it('a server copy alone makes the profile', () => {
    expect(mergeStudentProfile(null, { id: 's2', firstName: 'Bo' })).toMatchObject({ id: 's2', class: null });
  });
});

describe('gradeChipTone', () => {
  it.each([
    [40.9, 'red'],
    [41, 'amber'],
    [49.9, 'amber'],
    [50, 'blue'],
    [74.99, 'blue'],
    [75, 'green'],
    [undefined, null],
    [Number.NaN, null],
  ])('%s → %s', (average, tone) => {
    expect(gradeChipTone(average)).toBe(tone);
  });
});

describe('birthLines', () => {
  const today = new Date('2026-12-15T12:00:00Z');
  it.each([
    [undefined, 'Not set', 'Not set'],
    ['', 'Not set', 'Not set'],
    ['2010-12-16', '2010-12-16', '15'],
    ['2010-12-15T00:00:00.000Z', '2010-12-15', '16'],
    ['sometime in May', 'sometime in May', 'Not set'],
    ['2010-13-45', '2010-13-45', 'Not set'],
  ])('%s', (dob, date, age) => {
    expect(birthLines(dob, today)).toEqual({ date, age });
  });
});

describe('action texts', () => {
  it.each([
    [1, 'Message sent'],
    [3, 'Message sent to 3 people'],
  ])('%s recipients', (count, text) => {
    expect(messageSentText(count)).toBe(text);
  });

  it.each([
    [['Recorded', 'Points deducted'], [], { error: false, text: 'Recorded, Points deducted' }],
    [
      ['Recorded'],
      ['Parent SMS', 'House points'],
      { error: true, text: 'Recorded. Not done: Parent SMS; House points' },
    ],
  ])('%j with failures %j', (done, failed, expected) => {
    expect(actionOutcomeText(done, failed)).toEqual(expected);
  });
});

describe('the default term of the action dialog', () => {
  it.each([
    [{ sessionId: 'ses-1' }, 'ses-1'],
    [{ session: { id: 'ses-2' } }, 'ses-2'],
    [{ session: 'ses-3' }, 'ses-3'],
    [{}, null],
  ])('school %j → session %s', (school, id) => {
    expect(schoolSessionId(school)).toBe(id);
  });

  it.each([
    [{ currentTerm: 1, terms: [{ id: 't1' }, { id: 't2' }] }, 't2'],
    [{ currentTerm: 5, terms: [{ id: 't1' }] }, null],
    [{ terms: [{ id: 't1' }] }, null],
    [null, null],
  ])('%j → %s', (session, term) => {
    expect(defaultTermId(session)).toBe(term);
  });
});

describe('initialTabIndex', () => {
  const tabs = [{ name: 'Details' }, { name: 'Progress', tab: 'progress' }, { name: 'Attendance', tab: 'attendance' }];
  it.each([
    ['/teacher/students/s1', 0],
    ['/teacher/students/s1/progress', 1],
    ['/teacher/students/s1/attendance/term', 2],
    ['/teacher/students/progressive', 0],
  ])('%s → tab %s', (path, index) => {
    expect(initialTabIndex(tabs, path)).toBe(index);
  });
});
