// The CASS score policy and totals live in @qen/contract (the stand-in totals with them too);
// the page's tests hold them to the rules here.
import { describe, expect, it } from 'vitest';
import {
  computeCassTotal,
  DEFAULT_CASS_SCORE_POLICY,
  normalizeCassScorePolicy,
  type CassComponentRef,
  type CassGrade,
} from '@qen/contract';

describe('normalizeCassScorePolicy', () => {
  const defaults = { missing: 'ZERO', absent: 'ZERO', excused: 'LEAVE_OUT', publishWhenMissing: 'WARN' };

  it.each<[string, unknown, Record<string, string>]>([
    ['null', null, defaults],
    ['undefined', undefined, defaults],
    ['a text', 'LEAVE_OUT', defaults],
    ['a list', ['LEAVE_OUT'], defaults],
    [
      'lower case, kept values and BLOCK',
      { missing: 'LEAVE_OUT', absent: 'leave_out', publishWhenMissing: 'BLOCK' },
      { missing: 'LEAVE_OUT', absent: 'ZERO', excused: 'LEAVE_OUT', publishWhenMissing: 'BLOCK' },
    ],
    [
      'unknown values and a value of another field',
      { missing: 'SKIP', absent: null, excused: 'ZERO', publishWhenMissing: 'LEAVE_OUT' },
      { missing: 'ZERO', absent: 'ZERO', excused: 'ZERO', publishWhenMissing: 'WARN' },
    ],
    [
      'extra fields, which are dropped',
      { missing: 'LEAVE_OUT', __typename: 'CassScoreRules', owner: 'x' },
      { ...defaults, missing: 'LEAVE_OUT' },
    ],
    ['a publish rule given to a count field', { missing: 'BLOCK' }, defaults],
  ])('%s', (_case, stored, expected) => {
    expect(normalizeCassScorePolicy(stored)).toEqual(expected);
  });

  it('keeps the default frozen and hands out copies', () => {
    expect(Object.isFrozen(DEFAULT_CASS_SCORE_POLICY)).toBe(true);
    const copy = normalizeCassScorePolicy(null);
    copy.missing = 'LEAVE_OUT';
    expect(DEFAULT_CASS_SCORE_POLICY.missing).toBe('ZERO');
    expect(normalizeCassScorePolicy(null).missing).toBe('ZERO');
  });
});

const TERM: CassComponentRef[] = [
  { id: 'ca1', name: 'CA1', percentage: 20 },
  { id: 'ca2', name: 'CA2', percentage: 20 },
  { id: 'exam', name: 'Exam', percentage: 60 },
];
const grade = (cass: unknown, percentage: unknown, cassStatus?: string): CassGrade => ({
  cass,
  percentage,
  cassStatus,
});

describe('computeCassTotal', () => {
  it('totals the worked example, rescaled over the excused CA2', () => {
    const grades = [grade({ _id: 'ca1' }, 75), grade('ca2', null, 'EXCUSED'), grade({ id: 'exam' }, 50)];
    const result = computeCassTotal(grades, TERM, null);
    expect(result).toEqual({
      components: [
        { id: 'ca1', name: 'CA1', weight: 20, status: 'SCORED', score: 15 },
        { id: 'ca2', name: 'CA2', weight: 20, status: 'EXCUSED', score: null },
        { id: 'exam', name: 'Exam', weight: 60, status: 'SCORED', score: 30 },
      ],
      total: 56.25,
      rescaled: true,
      missing: [],
    });
    expect(computeCassTotal(grades, TERM, null, { roundEach: true }).total).toBe(56);
  });

  it('counts a CA2 without a grade as zero under missing ZERO, and lists it', () => {
    const result = computeCassTotal([grade('ca1', 75), grade('exam', 50)], TERM, DEFAULT_CASS_SCORE_POLICY);
    expect(result.total).toBe(45);
    expect(result.rescaled).toBe(false);
    expect(result.missing).toEqual(['CA2']);
    expect(result.components[1]).toEqual({ id: 'ca2', name: 'CA2', weight: 20, status: 'MISSING', score: null });
  });

  it('rescales over a CA2 without a grade under missing LEAVE_OUT, and still lists it', () => {
    const result = computeCassTotal([grade('ca1', 75), grade('exam', 50)], TERM, { missing: 'LEAVE_OUT' });
    expect(result).toMatchObject({ total: 56.25, rescaled: true, missing: ['CA2'] });
  });

  it.each<[string, CassGrade[] | null]>([
    ['no grades', []],
    ['null grades', null],
    ['only grades without a component', [grade(null, 80), grade({}, 90), grade('', 70)]],
  ])('gives no total for %s, every component MISSING', (_case, grades) => {
    const result = computeCassTotal(grades, TERM, null);
    expect(result.total).toBeUndefined();
    expect(result.rescaled).toBe(false);
    expect(result.components.map((c) => c.status)).toEqual(['MISSING', 'MISSING', 'MISSING']);
    expect(result.missing).toEqual(['CA1', 'CA2', 'Exam']);
  });

  it('gives no total when every component is left out', () => {
    const result = computeCassTotal([grade('ca1', 0, 'EXCUSED')], [TERM[0]], null);
    expect(result.total).toBeUndefined();
    expect(result.components[0].status).toBe('EXCUSED');
  });

  it('counts only the first of two grades for one component', () => {
    const result = computeCassTotal([grade('ca1', 50), grade({ id: 'ca1' }, 100)], [TERM[0]], null);
    expect(result.total).toBe(10);
  });

  it('totals a graded component outside the term, after the term, by its own weight and name', () => {
    const extra = grade({ _id: 'project', name: 'Project', percentage: 10 }, 50);
    const result = computeCassTotal([extra, grade('ca1', 100), grade('ca2', 100), grade('exam', 100)], TERM, null);
    expect(result.components.map((c) => [c.id, c.name, c.weight, c.score])).toEqual([
      ['ca1', 'CA1', 20, 20],
      ['ca2', 'CA2', 20, 20],
      ['exam', 'Exam', 60, 60],
      ['project', 'Project', 10, 5],
    ]);
    expect(result.total).toBe(105);
  });

  it("gives a weight-0 term component its grade's weight", () => {
    const term = [{ id: 'ca1', name: 'CA1', percentage: 0 }, TERM[2]];
    const result = computeCassTotal([grade({ id: 'ca1', percentage: 40 }, 50), grade('exam', 50)], term, null);
    expect(result.components[0]).toMatchObject({ weight: 40, score: 20 });
    expect(result.total).toBe(50);
  });

  it.each<[string, 'ZERO' | 'LEAVE_OUT', number, boolean]>([
    ['ZERO lowers the total without rescaling', 'ZERO', 45, false],
    ['LEAVE_OUT rescales to the full weight', 'LEAVE_OUT', 56.25, true],
  ])('a CA2 marked absent under %s', (_case, absent, total, rescaled) => {
    const grades = [grade('ca1', 75), grade('ca2', 90, 'ABSENT'), grade('exam', 50)];
    expect(computeCassTotal(grades, TERM, { absent })).toMatchObject({ total, rescaled, missing: [] });
  });

  it('totals 30/70 at 51.5 %/50 % as 50.45, and 50 when each score is rounded first', () => {
    const term = [
      { id: 'a', name: 'Test', percentage: 30 },
      { id: 'b', name: 'Exam', percentage: 70 },
    ];
    const grades = [grade('a', 51.5), grade('b', 50)];
    expect(computeCassTotal(grades, term, null).total).toBe(50.45);
    const rounded = computeCassTotal(grades, term, null, { roundEach: true });
    expect(rounded.components.map((c) => c.score)).toEqual([15, 35]);
    expect(rounded.total).toBe(50);
  });

  it('counts a scored grade with a percentage that is not a number as 0 marks', () => {
    const result = computeCassTotal([grade('ca1', '75'), grade('exam', 50)], [TERM[0], TERM[2]], null);
    expect(result.components[0].score).toBe(0);
    expect(result.total).toBe(30);
  });

  it('names a missing component without a name "A score"', () => {
    const result = computeCassTotal([grade('exam', 50)], [{ id: 'x', percentage: 40 }, TERM[2]], null);
    expect(result.missing).toEqual(['A score']);
  });

  it('changes none of its inputs', () => {
    const grades = [grade({ _id: 'ca1' }, 75), grade('ca2', null, 'EXCUSED')];
    const term = TERM.map((c) => ({ ...c }));
    const policy = { missing: 'LEAVE_OUT' };
    const before = JSON.stringify([grades, term, policy]);
    computeCassTotal(grades, term, policy, { roundEach: true });
    expect(JSON.stringify([grades, term, policy])).toBe(before);
  });
});
