import { describe, expect, it } from 'vitest';
import { DEFAULT_CASS_SCORE_POLICY } from '@qen/contract';
import {
  applyCassFill,
  buildCassRows,
  cassFillNotice,
  cassPercentOf,
  cassRowTotal,
  currentTermIdOf,
  formatMark,
  isCassRowLocked,
  planCassSave,
  readCassEntry,
  type CassComponent,
  type CassRow,
  type ClassCassGrades,
} from './cassGrid';

const CA1: CassComponent = { id: 'ca1', name: 'first ca', percentage: 20 };
const CA2: CassComponent = { id: 'ca2', name: 'second ca', percentage: 20 };
const EXAM: CassComponent = { id: 'exam', name: 'exam', percentage: 60 };
const COMPONENTS = [CA1, CA2, EXAM];
const SCOPE = { subject: 'math', term: 't1' };

const row = (id: string, over: Partial<CassRow> = {}): CassRow => ({
  student: { id, firstName: id, lastName: 'Obi', studentId: `S-${id}` },
  comment: '',
  scores: {},
  status: {},
  fromTest: {},
  ...over,
});

const answer = (over: Partial<ClassCassGrades> = {}): ClassCassGrades => ({
  students: [],
  grades: [],
  isCurrentTerm: true,
  publishedStudentIds: [],
  ...over,
});

describe('reading a typed cell', () => {
  it.each<[string, string, number | null | undefined, unknown]>([
    ['abs in lower case', 'abs', 20, { status: 'ABSENT', percentage: null }],
    ['a lone a', ' a ', 20, { status: 'ABSENT', percentage: null }],
    ['abs with another letter', 'absx', 20, null],
    ['a lone e', 'e', 20, { status: 'EXCUSED', percentage: null }],
    ['excused in full', 'Excused', 20, { status: 'EXCUSED', percentage: null }],
    ['12.5 of 20', '12.5', 20, { status: null, percentage: 62.5 }],
    ['12.4 of 20', '12.4', 20, { status: null, percentage: 62 }],
    ['above the weight, clamped', '25', 20, { status: null, percentage: 100 }],
    ['999999, clamped', '999999', 20, { status: null, percentage: 100 }],
    ['a lone minus', '-', 20, null],
    ['pasted -3, clamped', '-3', 20, { status: null, percentage: 0 }],
    ['zero', '0', 20, { status: null, percentage: 0 }],
    ['weight 0 clears', '5', 0, { status: null, percentage: null }],
    ['no weight clears', '5', undefined, { status: null, percentage: null }],
    ['empty text clears', '  ', 20, { status: null, percentage: null }],
    ['exponent form', '1e3', 20, null],
    ['comma decimal', '12,5', 20, null],
    ['Unicode minus', '\u22123', 20, null],
    ['a third of 30', '10', 30, { status: null, percentage: 33.3333 }],
  ])('%s', (_, typed, weight, expected) => {
    expect(readCassEntry(typed, weight)).toEqual(expected);
  });
});

describe('marks and terms', () => {
  it.each<[number | null, string]>([
    [12.5, '13'],
    [12.4, '12'],
    [0, '0'],
    [null, ''],
    [Number.NaN, ''],
  ])('formatMark(%s) is "%s"', (value, text) => expect(formatMark(value)).toBe(text));

  it('cassPercentOf needs a mark and a weight', () => {
    expect(cassPercentOf(7, 0)).toBeNull();
    expect(cassPercentOf(Number.NaN, 20)).toBeNull();
    expect(cassPercentOf(7, 30)).toBe(23.3333);
  });

  it.each<[string, Parameters<typeof currentTermIdOf>[0], string]>([
    ['the current position', { currentTerm: 1, terms: [{ id: 'a' }, { id: 'b' }] }, 'b'],
    ['position 0 when unset', { terms: [{ id: 'a' }, { id: 'b' }] }, 'a'],
    ['the first past the end', { currentTerm: 5, terms: [{ id: 'a' }] }, 'a'],
    ['none without terms', { currentTerm: 0, terms: [] }, ''],
    ['none without a session', null, ''],
  ])('currentTermIdOf: %s', (_, session, id) => expect(currentTermIdOf(session)).toBe(id));

  it('totals a row under the policy, "0" when nothing totals', () => {
    const excused = row('a', { scores: { ca1: 75, exam: 50 }, status: { ca2: 'EXCUSED' } });
    expect(cassRowTotal(excused, COMPONENTS, DEFAULT_CASS_SCORE_POLICY)).toBe('56');
    expect(cassRowTotal(row('b'), COMPONENTS, DEFAULT_CASS_SCORE_POLICY)).toBe('0');
  });
});

describe('building rows from the answer', () => {
  it('places statuses, scores, test marks and the comment; skips unknown students and grades without a component', () => {
    const rows = buildCassRows(
      answer({
        students: [{ id: 's1', firstName: 'Ada' }],
        grades: [
          { student: { id: 's1' }, cass: { id: 'ca1' }, percentage: 60, comment: 'Good' },
          { student: { id: 's1' }, cass: { id: 'ca2' }, cassStatus: 'ABSENT', percentage: 0 },
          { student: { id: 's1' }, cass: { id: 'exam' }, percentage: 70, fromAssessment: true, comment: 'Later' },
          { student: { id: 'ghost' }, cass: { id: 'ca1' }, percentage: 10 },
          { student: { id: 's1' }, cass: null, percentage: 99 },
        ],
      }),
    );
    expect(rows).toEqual([
      {
        student: { id: 's1', firstName: 'Ada' },
        comment: 'Later',
        scores: { ca1: 60, ca2: null, exam: 70 },
        status: { ca2: 'ABSENT' },
        fromTest: { exam: true },
      },
    ]);
  });

  it('locks every row of another term, and a published student’s row by id as text', () => {
    expect(isCassRowLocked(row('1'), answer({ isCurrentTerm: false }))).toBe(true);
    expect(isCassRowLocked(row('1'), answer({ publishedStudentIds: [1] }))).toBe(true);
    expect(isCassRowLocked(row('2'), answer({ publishedStudentIds: [1] }))).toBe(false);
  });
});

describe('what a save sends', () => {
  const saved = [
    row('a', { scores: { ca1: 50, ca2: 60 } }),
    row('b', { scores: { ca1: 40 } }),
    row('pub', { scores: { ca1: 10 } }),
    row('t', { scores: { exam: 70 }, fromTest: { exam: true } }),
  ];
  const plan = (rows: CassRow[], over: Partial<ClassCassGrades> = {}) =>
    planCassSave(rows, saved, COMPONENTS, answer({ publishedStudentIds: ['pub'], ...over }), SCOPE);
  const edit = (index: number, change: (r: CassRow) => void) => {
    const rows = structuredClone(saved);
    change(rows[index]);
    return rows;
  };

  it('sends only the changed rows that are not locked, without test cells', () => {
    const rows = structuredClone(saved);
    rows[1].scores.ca2 = 62.5;
    rows[2].scores.ca1 = 90;
    rows[3].scores.exam = 10;
    rows[3].status.ca1 = 'EXCUSED';
    expect(plan(rows)).toEqual({
      entries: [
        { student: 'b', subject: 'math', term: 't1', cass: 'ca1', status: 'SCORED', percentage: 40 },
        { student: 'b', subject: 'math', term: 't1', cass: 'ca2', status: 'SCORED', percentage: 62.5 },
        { student: 't', subject: 'math', term: 't1', cass: 'ca1', status: 'EXCUSED' },
      ],
    });
  });

  it('sends every scored or status cell of a row whose comment alone changed, each with the comment', () => {
    const rows = edit(0, (r) => {
      r.comment = 'Keep it up, "Ada"';
    });
    expect(plan(rows)).toEqual({
      entries: [
        {
          student: 'a',
          subject: 'math',
          term: 't1',
          cass: 'ca1',
          comment: 'Keep it up, "Ada"',
          status: 'SCORED',
          percentage: 50,
        },
        {
          student: 'a',
          subject: 'math',
          term: 't1',
          cass: 'ca2',
          comment: 'Keep it up, "Ada"',
          status: 'SCORED',
          percentage: 60,
        },
      ],
    });
  });

  it('refuses a save that would empty a saved score, naming the student and component', () => {
    const rows = edit(0, (r) => {
      r.scores.ca2 = null;
      r.scores.exam = 80;
    });
    expect(plan(rows)).toEqual({
      refused: "A saved score can't be emptied: A Obi – Second Ca. Type a mark, A or E.",
    });
  });

  it('sends nothing when nothing changed, or only locked rows did', () => {
    expect(plan(structuredClone(saved))).toEqual({ entries: [] });
    expect(
      plan(
        edit(1, (r) => (r.scores.ca2 = 5)),
        { isCurrentTerm: false },
      ),
    ).toEqual({ entries: [] });
  });
});

describe('a fill from assignments', () => {
  const rows = [
    row('a', { status: { ca1: 'ABSENT' }, scores: { ca1: null } }),
    row('b'),
    row('pub'),
    row('t', { fromTest: { ca1: true }, scores: { ca1: 80 } }),
    row('none', { scores: { ca1: 33 } }),
  ];
  const fill = {
    proposals: [
      { student: 'a', percentage: 71.5 },
      { student: 'b', percentage: 40 },
      { student: 'pub', percentage: 90 },
      { student: 't', percentage: 10 },
    ],
    assignmentCount: 3,
    skippedStudents: 2,
  };

  it('fills the free rows, drops their status, leaves locked and test cells and rows without a proposal', () => {
    const result = applyCassFill(rows, 'ca1', fill, (r) => r.student.id === 'pub');
    expect(result.filled).toBe(2);
    expect(result.left).toBe(2);
    expect(result.rows.map((r) => [r.scores.ca1 ?? null, r.status.ca1 ?? null])).toEqual([
      [71.5, null],
      [40, null],
      [null, null],
      [80, null],
      [33, null],
    ]);
    expect(rows[0].status.ca1).toBe('ABSENT');
  });

  it.each<
    [
      string,
      { filled: number; left: number },
      string | null,
      { assignmentCount: number; skippedStudents: number },
      string,
    ]
  >([
    [
      'plural, with left and skipped',
      { filled: 2, left: 2 },
      'first ca',
      { assignmentCount: 3, skippedStudents: 2 },
      'Filled First Ca for 2 students from 3 assignments. Check the scores, then Save. 2 left as they were (test score or published report). 2 had no marks to use.',
    ],
    [
      'singular, a component without a name',
      { filled: 1, left: 0 },
      null,
      { assignmentCount: 1, skippedStudents: 0 },
      'Filled score for 1 student from 1 assignment. Check the scores, then Save.',
    ],
  ])('the notice: %s', (_, counts, name, answerCounts, text) => {
    expect(cassFillNotice(counts, name, answerCounts)).toBe(text);
  });
});
