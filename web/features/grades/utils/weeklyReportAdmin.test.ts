import { describe, expect, it } from 'vitest';
import type { WeeklyReport } from './weeklyReport';
import {
  bulkDeleteMessage,
  bulkMessage,
  bulkPlan,
  classLabelOf,
  drawerActions,
  editorProblem,
  editorSave,
  editorValues,
  fetchInput,
  generationLine,
  localFilter,
  NO_FILTERS,
  NONE_ELIGIBLE,
} from './weeklyReportAdmin';

describe('the local filter and the fetch', () => {
  it.each([
    [{}, null, null],
    [{}, 'sch', { clause: 'school_id = ?', params: ['sch'] }],
    [
      { status: 'SUBMITTED', termId: 't1', classId: 'c1', startDate: '2025-03-03', endDate: '2025-03-28' },
      'sch',
      {
        clause: 'status = ? AND term_id = ? AND class_id = ? AND school_id = ? AND week_start >= ? AND week_end <= ?',
        params: ['SUBMITTED', 't1', 'c1', 'sch', '2025-03-03', '2025-03-28'],
      },
    ],
    // The session only narrows the term list; the search is not a clause.
    [{ sessionId: 's1', search: 'ada' }, null, null],
  ])('%j in school %s gives %j', (filters, school, expected) => {
    expect(localFilter({ ...NO_FILTERS, ...filters }, school)).toEqual(expected);
  });

  it('sends the set filters in the input, the dates as week bounds, 200 at most', () => {
    expect(fetchInput({ ...NO_FILTERS, classId: 'c1', endDate: '2025-03-28', search: 'x' }, 'sch')).toEqual({
      school: 'sch',
      classId: 'c1',
      weekEnd: '2025-03-28',
      limit: 200,
    });
  });
});

describe('classLabelOf', () => {
  const label = classLabelOf([
    { id: 'a', section: 'A', class: { name: 'JSS 1' } },
    { id: 'b', section: '', class: { name: 'SS 2' } },
  ]);
  it.each([
    [{ classId: 'a' }, 'JSS 1 A'],
    [{ class: { id: 'a' } }, 'JSS 1 A'],
    [{ class: 'b' }, 'SS 2'],
    [{ classId: 'gone' }, ''],
    [{}, ''],
  ])('%j reads "%s"', (report, expected) => {
    expect(label(report)).toBe(expected);
  });
});

const report = (id: string, status: string, extra: Record<string, unknown> = {}) => ({ id, status, ...extra });

describe('bulk actions', () => {
  const listed = [
    report('1', 'SUBMITTED'),
    report('2', 'SUBMITTED'),
    report('3', 'SUBMITTED'),
    report('4', 'DRAFT'),
    report('5', 'REVIEWED', { isSent: 1 }),
    report('6', 'ACKNOWLEDGED'),
  ];

  it.each([
    ['approve', ['1', '2', '3', '4', '5'], ['1', '2', '3'], 2],
    ['acknowledge', ['1', '5'], ['5'], 1],
    // A report already sent is never sent again, whatever its status.
    ['send', ['5', '6'], ['6'], 1],
    ['delete', ['1', '4'], ['4'], 1],
    // Selected, then hidden by a filter: skipped.
    ['approve', ['1', 'hidden'], ['1'], 1],
    ['approve', ['4', '5'], [], 2],
  ] as const)('%s of %j takes %j and skips %i', (action, ids, eligible, skipped) => {
    const plan = bulkPlan(action, new Set(ids), listed);
    expect(plan.eligible.map((r) => r.id)).toEqual(eligible);
    expect(plan.skipped).toBe(skipped);
  });

  it.each([
    ['approve', 3, 2, false, '3 report(s) approved, 2 skipped (wrong status)'],
    ['approve', 3, 0, false, '3 report(s) approved'],
    ['acknowledge', 1, 1, false, '1 report(s) acknowledged, 1 skipped (wrong status)'],
    ['send', 2, 1, false, '2 report(s) sent, 1 skipped (not yet reviewed/acknowledged)'],
    ['send', 2, 0, false, '2 report(s) sent to parents'],
    ['approve', 3, 2, true, '3 report(s) marked reviewed offline — will sync when online'],
    ['acknowledge', 1, 0, true, '1 report(s) acknowledged offline — will sync when online'],
    ['send', 2, 0, true, '2 report(s) marked sent offline — will sync when online'],
  ] as const)('%s of %i with %i skipped (offline %s) says "%s"', (action, count, skipped, offline, text) => {
    expect(bulkMessage(action, count, skipped, offline)).toBe(text);
  });

  it('says why nothing was approved', () => {
    expect(NONE_ELIGIBLE.approve).toBe(
      'None of the selected reports are in "submitted" status. Only submitted reports can be reviewed.',
    );
  });

  it.each([
    [3, 1, 0, { text: '3 report(s) deleted, 1 skipped (wrong status)', error: false }],
    [3, 0, 2, { text: '1 report(s) deleted, 2 failed', error: true }],
    [4, 2, 1, { text: '3 report(s) deleted, 2 skipped (wrong status), 1 failed', error: true }],
  ])('a deletion of %i with %i skipped and %i failed says %j', (eligible, skipped, failed, expected) => {
    expect(bulkDeleteMessage(eligible, skipped, failed)).toEqual(expected);
  });
});

describe("the drawer's status buttons", () => {
  it.each([
    ['SUBMITTED', false, ['approve']],
    ['REVIEWED', false, ['acknowledge', 'send']],
    ['REVIEWED', true, ['acknowledge']],
    ['ACKNOWLEDGED', true, []],
    ['ACKNOWLEDGED', false, ['send']],
    ['DRAFT', false, ['delete']],
    ['AUTO_GENERATED', false, ['delete']],
  ])('%s (sent %s) offers %j', (status, isSent, actions) => {
    expect(drawerActions(report('r', status, { isSent }))).toEqual(actions);
  });
});

describe('the generation result line', () => {
  it.each([
    [{ generated: 5, skipped: 1, errors: [] }, '5 generated · 1 skipped'],
    [{ generated: 3, skipped: 0, errors: [{ error: 'a' }, { error: 'b' }] }, '3 generated · 0 skipped · 2 error(s)'],
    [{}, '0 generated · 0 skipped'],
  ])('%j reads "%s"', (result, line) => {
    expect(generationLine(result)).toBe(line);
  });
});

describe('the report editor', () => {
  const base: WeeklyReport = {
    id: 'r1',
    academicProgress: [
      {
        subject: { id: 's1', name: 'english' },
        subjectName: 'english',
        averageGrade: 70,
        homework: { totalAssigned: 2 },
      },
      { subjectId: 's2', subjectName: '', averageGrade: null } as never,
    ],
    behavioralNotes: { attendance: { daysPresent: 4 }, conduct: 'GOOD', behavioralPoints: 90 },
    strengths: ['Reading'],
  };
  const withValues = (patch: Record<string, unknown>, entries: Array<Record<string, string | undefined>> = []) => {
    const values = editorValues(base);
    entries.forEach((entry, i) => Object.assign(values.entries[i], entry));
    return { ...values, ...patch };
  };

  it.each([
    [{}, [{ averageGrade: '101' }], 'English: the grade must be from 0 to 100.'],
    [{}, [{}, { averageGrade: '-1' }], 'A Subject: the grade must be from 0 to 100.'],
    [{}, [{ averageGrade: 'abc' }], 'English: the grade must be from 0 to 100.'],
    [{ behavioralPoints: 'abc' }, [], 'Behaviour points must be a number.'],
    // Written as science or as minus zero, still a grade from 0 to 100.
    [{}, [{ averageGrade: '1e2' }, { averageGrade: '-0' }], null],
    [{ behavioralPoints: '' }, [{ averageGrade: '' }], null],
  ])('with %j and entries %j says %s', (patch, entries, problem) => {
    expect(editorProblem(base, withValues(patch, entries))).toBe(problem);
  });

  it('sends empty points as null, empty strengths as a list, and keeps the rest of each entry locally', () => {
    const values = withValues({ behavioralPoints: '', strengths: ' \n', notes: '  ', conduct: 'EXEMPLARY' }, [
      { averageGrade: '-0', manualComment: ' Well done ' },
    ]);
    const { input, localRecord } = editorSave(base, values);
    expect(input).toMatchObject({
      id: 'r1',
      strengths: [],
      behavioralNotes: { conduct: 'EXEMPLARY', behavioralPoints: null, notes: null },
      academicProgress: [
        { subject: 's1', subjectName: 'english', averageGrade: 0, manualComment: 'Well done', performance: null },
        { subject: 's2', averageGrade: null, manualComment: null },
      ],
    });
    expect(Object.is(input.academicProgress[0].averageGrade, -0)).toBe(false);
    expect(localRecord.behavioralNotes).toMatchObject({ attendance: { daysPresent: 4 }, behavioralPoints: null });
    expect(localRecord.academicProgress[0]).toMatchObject({ homework: { totalAssigned: 2 }, averageGrade: 0 });
  });

  it('starts from the report: lines per item, satisfactory conduct when none', () => {
    expect(editorValues({ id: 'x', strengths: ['a', 'b'] })).toMatchObject({
      strengths: 'a\nb',
      conduct: 'SATISFACTORY',
      behavioralPoints: '',
      entries: [],
    });
  });
});
