import { describe, expect, it } from 'vitest';
import { pollVotes, postDates, postTypeText, reactionsText } from './socialText';

describe('post texts', () => {
  it.each([
    ['SPORTS_DAY', null, 'Sports Day'],
    ['OTHER', "Founders' Day", "Other — Founders' Day"],
    ['OTHER', '', 'Other'],
    ['CULTURAL', 'ignored', 'Cultural'],
    ['FUN_RUN', null, 'FUN_RUN'],
  ])('reads type %s with label %s as %s', (type, customTypeLabel, text) => {
    expect(postTypeText({ type, customTypeLabel })).toBe(text);
  });

  it.each([
    ['2026-03-04T00:00:00.000Z', null, '4 Mar 2026'],
    ['2026-03-04T00:00:00.000Z', '2026-03-04T00:00:00.000Z', '4 Mar 2026'],
    ['2026-03-04T00:00:00.000Z', '2026-03-06T00:00:00.000Z', '4 Mar 2026 – 6 Mar 2026'],
  ])('reads the days from %s to %s as %s', (startDate, endDate, text) => {
    expect(postDates({ startDate, endDate })).toBe(text);
  });

  it('counts a poll without its disqualified nominees or empty ballot entries, and reactions in the singular for one', () => {
    const nominees = [
      { voteCount: 4, isDisqualified: false },
      { voteCount: 9, isDisqualified: true },
      { voteCount: null, isDisqualified: false },
      null,
    ];
    expect(pollVotes({ nominees })).toBe(4);
    expect([0, 1, 2].map(reactionsText)).toEqual(['0 reactions', '1 reaction', '2 reactions']);
  });
});
