import { afterEach, describe, expect, it } from 'vitest';
import {
  calendarDate,
  cardSubjects,
  classSectionLabel,
  formatShortDate,
  goalText,
  homeworkText,
  humanizeLabel,
  keptSelection,
  localDisciplinaryRecords,
  ordinal,
  shortCaps,
  studentSortName,
  witnessesText,
} from './readOnlyReports';

describe('read-only report texts', () => {
  it.each<[unknown, string]>([
    [1, '1st'],
    [2, '2nd'],
    [3, '3rd'],
    [4, '4th'],
    [11, '11th'],
    [12, '12th'],
    [13, '13th'],
    [111, '111th'],
    [112, '112th'],
    [21, '21st'],
    [22, '22nd'],
    [23, '23rd'],
    [101, '101st'],
    ['2', '2nd'],
    [null, '—'],
    [undefined, '—'],
    ['first', '—'],
  ])('ordinal(%j) is %s', (n, text) => expect(ordinal(n)).toBe(text));

  it.each<[unknown, string]>([
    ['ACADEMIC_INTEGRITY', 'Academic Integrity'],
    ['needsImprovement', 'Needs Improvement'],
    ['PROPERTY_DAMAGE', 'Property Damage'],
    ['', '—'],
    [null, '—'],
  ])('humanizeLabel(%j) is %s', (value, text) => expect(humanizeLabel(value)).toBe(text));

  describe('formatShortDate', () => {
    const zoneBefore = process.env.TZ;
    afterEach(() => {
      process.env.TZ = zoneBefore;
    });
    const day = (y: number, m: number, d: number) =>
      new Date(y, m - 1, d).toLocaleDateString(undefined, { day: 'numeric', month: 'short', year: 'numeric' });

    it.each(['UTC', 'Africa/Lagos', 'America/Los_Angeles', 'Pacific/Kiritimati'])(
      'in %s shows a week start written as a date as that very day',
      (zone) => {
        process.env.TZ = zone;
        expect(formatShortDate('2031-03-03')).toBe(day(2031, 3, 3));
        // The week's end in the student page's detail dialog.
        expect(calendarDate('2031-03-07')?.getDate()).toBe(7);
      },
    );

    it.each<[unknown, string]>([
      ['', '—'],
      [null, '—'],
      ['2031-02-30', '—'],
      ['soon', '—'],
    ])('formatShortDate(%j) is %s', (value, text) => expect(formatShortDate(value)).toBe(text));
  });

  it.each<[Record<string, unknown> | null, string]>([
    [{ firstName: 'ada', lastName: 'OKAFOR' }, 'Okafor Ada'],
    [{ firstName: 'Ada' }, 'Unknown student'],
    [null, 'Unknown student'],
  ])('studentSortName(%j) is %s', (student, text) => expect(studentSortName(student)).toBe(text));

  it.each<[unknown, string]>([
    [['Ada', '', '  ', ' Bayo '], 'Ada, Bayo'],
    ['["Chi",""]', 'Chi'],
    [[], ''],
    [null, ''],
  ])('witnessesText(%j) is %j', (value, text) => expect(witnessesText(value)).toBe(text));

  it.each<[string[], string | null, string | null]>([
    [['a', 'b'], null, 'a'],
    [['a', 'b'], 'b', 'b'],
    [['a', 'c'], 'b', 'a'],
    [[], 'b', null],
  ])('in %j the selection %j stays or moves to %j', (ids, selected, kept) =>
    expect(keptSelection(ids, selected)).toBe(kept),
  );

  it.each<[Record<string, unknown>, string]>([
    [{ goal: 'Read daily', progress: 40, achieved: false }, 'Read daily (40% there)'],
    [{ goal: 'Read daily', progress: 40, achieved: true }, 'Read daily (achieved)'],
    [{ goal: 'Read daily' }, 'Read daily'],
  ])('the goal %j reads %s', (goal, text) => expect(goalText(goal)).toBe(text));
});

describe('weekly report cards', () => {
  it.each<[number, number, string | null]>([
    [5, 3, '+2 more subjects'],
    [3, 3, null],
    [0, 0, null],
  ])('%i subjects show %i and %j', (count, shown, more) => {
    const cards = cardSubjects(Array.from({ length: count }, (_, i) => i));
    expect([cards.shown.length, cards.more]).toEqual([shown, more]);
  });

  it.each<[unknown, string]>([
    ['ict', 'ICT'],
    ['biology', 'Biology'],
    ['basic science', 'Basic Science'],
    [null, ''],
  ])('the subject %j shows as %j', (name, text) => expect(shortCaps(name)).toBe(text));

  it.each<[Record<string, unknown>, string]>([
    [{ completionRate: 80, averageScore: 72.46 }, 'Homework: 80% completion | Avg Score: 72.5%'],
    [{ completionRate: 66.6, averageScore: null }, 'Homework: 67% completion | Avg Score: N/A%'],
  ])('homework %j reads %s', (homework, text) => expect(homeworkText(homework)).toBe(text));

  it.each<[Record<string, unknown>, string]>([
    [{ section: 'A', class: { name: 'jss 1' } }, 'JSS 1 A'],
    [{ section: null, class: { name: 'senior 2' } }, 'Senior 2'],
  ])('the class %j is %s', (section, text) => expect(classSectionLabel(section)).toBe(text));
});

describe('disciplinary records kept on this computer', () => {
  const students = [
    { id: 's1', firstName: 'Ada', lastName: 'Obi', classId: 'c1' },
    { id: 's2', firstName: 'Ben', lastName: 'Eze', classId: 'c2' },
  ];
  const terms = [{ id: 't1', name: 'First Term' }];
  const records = [
    { id: 'r1', studentId: 's1', termId: 't1', date: '2031-01-05', category: 'CONDUCT', severity: 'MINOR' },
    { id: 'r2', studentId: 's2', termId: 't1', date: '2031-01-09', category: 'BULLYING', severity: 'MAJOR' },
    { id: 'r3', studentId: 'gone', termId: 't2', date: '2031-01-07', category: 'CONDUCT', severity: 'MINOR' },
    { id: 'r4', studentId: 's1', termId: 't1', date: '2031-01-08', _deleted: 1 },
  ];

  it.each<[Record<string, string>, string[]]>([
    [{}, ['r2', 'r3', 'r1']],
    [{ classId: 'c1' }, ['r1']],
    [{ studentId: 'gone' }, ['r3']],
    [{ termId: 't1', category: 'BULLYING' }, ['r2']],
    [{ severity: 'SEVERE' }, []],
  ])('%j keeps %j, newest first', (filters, ids) => {
    expect(localDisciplinaryRecords(records, students, terms, filters).map((r) => r.id)).toEqual(ids);
  });

  it('names the student and term when stored here, and keeps the ids when not', () => {
    const [newest, , oldest] = localDisciplinaryRecords(records, students, terms, {});
    expect(oldest).toMatchObject({
      student: { id: 's1', firstName: 'Ada', classId: 'c1' },
      term: { name: 'First Term' },
    });
    const unknown = localDisciplinaryRecords(records, students, terms, { studentId: 'gone' })[0];
    expect([unknown.student, unknown.term]).toEqual([{ id: 'gone' }, { id: 't2' }]);
    expect(newest.id).toBe('r2');
  });
});
