import { describe, expect, it, vi } from 'vitest';
import {
  activeClassSectionOptions,
  confirmMissingScores,
  midTermCounts,
  previousTermLine,
  publishInTurn,
  reportListFilters,
  subjectFigures,
  terminalAttendanceLine,
  trendNeedsData,
} from './reportAdministration';

const missing = new Map([
  ['r1', [{ subjectName: 'mathematics', cassName: 'Exam', pending: false }]],
  ['r2', [{ subjectName: 'english', cassName: 'First CA', pending: true }]],
]);

describe('confirmMissingScores', () => {
  it.each([
    ['BLOCK asks nothing, the server decides', 'BLOCK', ['r1', 'r2'], null],
    ['WARN without missing scores asks nothing', 'WARN', ['r3'], null],
    [
      'WARN with one report names its scores',
      'WARN',
      ['r1', 'r3'],
      "This report has scores not entered: Mathematics: Exam. They count as the school's rules say. Publish it anyway?",
    ],
    [
      'WARN with several counts them',
      'WARN',
      ['r1', 'r2', 'r3'],
      "2 of these reports have scores not entered. They count as the school's rules say. Publish anyway?",
    ],
  ] as const)('%s', async (_, rule, ids, question) => {
    const ask = vi.fn(async () => false);
    const goOn = await confirmMissingScores(
      ids.map((id) => ({ id })),
      missing,
      rule,
      ask,
    );
    if (question === null) {
      expect(ask).not.toHaveBeenCalled();
      expect(goOn).toBe(true);
    } else {
      expect(ask).toHaveBeenCalledWith(question);
      expect(goOn).toBe(false);
    }
  });
});

describe('publishing in turn', () => {
  it.each([
    [['a', 'b', 'c', 'd', 'e'], [], 'success', '5 reports published'],
    [['a'], [], 'success', '1 report published'],
    [['a', 'b', 'c', 'd', 'e'], ['b', 'd'], 'error', '3 reports published, 2 not published'],
  ])('%j with %j refused: %s "%s"', async (ids, refused, kind, message) => {
    const order: string[] = [];
    const outcome = await publishInTurn(
      ids.map((id) => ({ id })),
      async (id) => {
        order.push(id);
        if (refused.includes(id)) throw new Error('refused');
      },
    );
    expect(order).toEqual(ids);
    expect(outcome).toMatchObject({ kind, message, failed: refused.length });
  });
});

describe("a mid-term card's figures", () => {
  it('counts drafts with generated reports as not yet submitted', () => {
    const statuses = ['DRAFT', 'AUTO_GENERATED', 'SUBMITTED', 'REVIEWED', 'ACKNOWLEDGED', 'DRAFT'];
    expect(midTermCounts(statuses.map((status) => ({ status })))).toEqual({
      total: 6,
      notSubmitted: 3,
      submitted: 1,
      reviewed: 1,
      acknowledged: 1,
    });
  });

  it.each([
    [{ cumulativeAverage: 71.5, performance: 'VERY_GOOD', trend: 'IMPROVING' }, '71.5% · Very Good · Improving', false],
    [{ cumulativeAverage: 64, performance: 'GOOD', trend: 'INSUFFICIENT_DATA' }, '64% · Good', true],
    [{ cumulativeAverage: null }, '—', false],
  ])('%j reads "%s"', (subject, line, needsData) => {
    expect(subjectFigures(subject)).toBe(line);
    expect(trendNeedsData(subject)).toBe(needsData);
  });

  it.each([
    [{ previousAverage: 60, difference: 3.5, direction: 'IMPROVED' }, 'vs. last term (60%): +3.5 points'],
    [{ previousAverage: 70, difference: -2, direction: 'DECLINED' }, 'vs. last term (70%): -2 points'],
    [{ previousAverage: null, difference: 0, direction: 'NO_PRIOR_DATA' }, null],
    [null, null],
  ])('compares %j with last term as %s', (comparedToPreviousTerm, text) => {
    expect(previousTermLine({ comparedToPreviousTerm })?.text ?? null).toBe(text);
  });
});

describe('the lists', () => {
  const termIdsOf = (session: string) => (session === 's1' ? ['t1', 't2'] : []);
  it.each([
    [{ sessionId: '', termId: '' }, '', { termId: undefined, classId: undefined }],
    [{ sessionId: 's1', termId: '' }, 'c1', { termId: { in: ['t1', 't2'] }, classId: 'c1' }],
    [{ sessionId: 's1', termId: 't2' }, '', { termId: 't2', classId: undefined }],
    // A session without terms matches no report at all.
    [{ sessionId: 's2', termId: '' }, '', { termId: '__no_term__', classId: undefined }],
  ])('filter %j and class "%s"', (choice, classId, filters) => {
    expect(reportListFilters(choice, classId, termIdsOf)).toEqual(filters);
  });

  it('offers the sections of active classes only', () => {
    expect(
      activeClassSectionOptions([
        { id: 'a', section: 'A', class: { name: 'JSS 1', status: 'ACTIVE' } },
        { id: 'b', section: 'B', class: { name: 'JSS 0', status: 'RETIRED' } },
      ]),
    ).toEqual([{ value: 'a', label: 'JSS 1 Section A' }]);
  });

  it.each([
    [{ attendance: 85, daysPresent: 50, daysAbsent: 9, totalDays: 59 }, 'Attendance: 50 of 59 days present (85%)'],
    [{ daysPresent: 12 }, 'Attendance: 12 days present'],
    [null, null],
  ])('prints terminal attendance %j as %s', (attendance, line) => {
    expect(terminalAttendanceLine(attendance)).toBe(line);
  });
});
