import { describe, expect, it, vi } from 'vitest';
import type { FillSchemeWeeksInput } from '../api/schemeFill';
import type { FillSchemeResult } from '../types';
import { fillSchemeForGrades } from './schemeFill';

const week = (weekNumber: number, topic = '', objective = '') => ({ weekNumber, topic, objective });
const status = { editable: true, totalWeeks: 12, weeks: [] };

describe('fillSchemeForGrades', () => {
  it.each([
    [
      'one week filled at one level',
      [1],
      { 1: { filled: [2], skipped: [] } },
      { success: 'Scheme of work filled for week 2.', warning: null },
    ],
    [
      'weeks of two levels, a reason reported twice once',
      [1, 2],
      {
        1: { filled: [5], skipped: [{ weekNumber: 3, reason: 'Week 3 already has a topic.' }] },
        2: { filled: [2, 5], skipped: [{ weekNumber: 3, reason: 'Week 3 already has a topic.' }] },
      },
      { success: 'Scheme of work filled for weeks 2, 5.', warning: 'Week 3 already has a topic.' },
    ],
    [
      'a level that fails and one that skips',
      [1, 2],
      { 1: 'refused', 2: { filled: [], skipped: [{ weekNumber: 2, reason: 'It is approved.' }] } },
      { success: null, warning: 'The server said no. It is approved.' },
    ],
  ] as Array<[string, number[], Record<number, Partial<FillSchemeResult> | 'refused'>, object]>)(
    'reports %s',
    async (_, levels, answers, expected) => {
      const fillScheme = vi.fn(async ({ classGrade }: FillSchemeWeeksInput) => {
        const answer = answers[classGrade];
        if (answer === 'refused')
          throw Object.assign(new Error('x'), { graphQLErrors: [{ message: 'The server said no.' }] });
        return { filled: [], skipped: [], status, ...answer } as FillSchemeResult;
      });
      const outcome = await fillSchemeForGrades(levels, [week(2, 'Fractions'), week(5, '', 'add')], {
        subject: 'm',
        term: 't',
        sectionLevel: 1,
        fillScheme,
      });
      expect(outcome).toMatchObject(expected);
    },
  );

  it('asks nothing for weeks with only blank text, and keeps the status of the page’s own level', async () => {
    const fillScheme = vi.fn(async () => ({ filled: [4], skipped: [], status }));
    const place = { subject: 'm', term: 't', sectionLevel: 2, fillScheme };
    expect(await fillSchemeForGrades([1], [week(1, '  ', ' ')], place)).toEqual({
      success: null,
      warning: null,
      status: null,
    });
    expect(fillScheme).not.toHaveBeenCalled();

    const outcome = await fillSchemeForGrades([1, 2], [week(4, ' Fractions ')], place);
    expect(fillScheme).toHaveBeenCalledWith({ subject: 'm', classGrade: 1, term: 't', weeks: [week(4, 'Fractions')] });
    expect(outcome.status).toBe(status);
  });

  it('falls back to its own words when a failure carries no server message', async () => {
    const fillScheme = vi.fn(async () => {
      throw new Error('offline');
    });
    const outcome = await fillSchemeForGrades([1], [week(1, 'Topic')], {
      subject: 'm',
      term: 't',
      sectionLevel: 1,
      fillScheme,
    });
    expect(outcome.warning).toBe('The scheme of work could not be updated.');
  });
});
