import { describe, expect, it } from 'vitest';
import {
  accessCodeState,
  codeLines,
  endOfPickedDay,
  entranceCodeRequest,
  generatedToast,
  panelCodeRequest,
  unusedCodes,
  usesText,
  type AccessCodeLike,
} from './accessCodes';

const NOW = Date.parse('2026-12-15T12:00:00.000Z');
const PAST = '2026-12-01T23:59:59.000Z';
const FUTURE = '2027-01-01T23:59:59.000Z';

describe('the state of a code', () => {
  it.each<[string, AccessCodeLike, string]>([
    [
      'switched off beats expired and used up',
      { isActive: false, expiresAt: PAST, usesCount: 1, maxUses: 1 },
      'switchedOff',
    ],
    ['switched off while otherwise ready', { isActive: false, usesCount: 0, maxUses: 3 }, 'switchedOff'],
    ['expired with uses left', { isActive: true, expiresAt: PAST, usesCount: 0, maxUses: 2 }, 'expired'],
    ['expired beats used up', { expiresAt: PAST, usesCount: 2, maxUses: 2 }, 'expired'],
    ['used up before its expiry', { expiresAt: FUTURE, usesCount: 2, maxUses: 2 }, 'usedUp'],
    ['a bare code is used once: no uses yet is ready', {}, 'ready'],
    ['a bare code with one use is used up', { usesCount: 1 }, 'usedUp'],
    ['ready with an expiry ahead', { isActive: true, expiresAt: FUTURE, usesCount: 1, maxUses: 3 }, 'ready'],
    ['an unreadable expiry is no expiry', { expiresAt: 'soon', usesCount: 0, maxUses: 1 }, 'ready'],
  ])('%s', (_, code, state) => {
    expect(accessCodeState(code, NOW)).toBe(state);
  });

  it('shows uses with the absent counts as 0 and 1', () => {
    expect(usesText({}, ' / ')).toBe('0 / 1');
    expect(usesText({ usesCount: 2, maxUses: 5 }, ' of ')).toBe('2 of 5');
  });
});

describe('codes still to hand out', () => {
  it('keeps codes with uses left, expired ones included, and drops switched-off and used-up ones', () => {
    const codes = [
      { code: 'READY1', usesCount: 0, maxUses: 1 },
      { code: 'EXPIRED', usesCount: 0, maxUses: 1, expiresAt: PAST },
      { code: 'OFF', isActive: false, usesCount: 0, maxUses: 1 },
      { code: 'USED', usesCount: 1, maxUses: 1 },
      { code: 'BARE' },
      { code: 'MANY', usesCount: 4, maxUses: 5 },
    ];
    expect(unusedCodes(codes).map((c) => c.code)).toEqual(['READY1', 'EXPIRED', 'BARE', 'MANY']);
    expect(codeLines(unusedCodes(codes))).toBe('READY1\nEXPIRED\nBARE\nMANY');
  });
});

describe('the picked expiry day', () => {
  it('is the last second of that day on this computer, as an ISO time', () => {
    expect(endOfPickedDay('2027-03-05')).toBe(new Date(2027, 2, 5, 23, 59, 59).toISOString());
  });

  it.each([[''], [null], [undefined], ['05/03/2027'], ['2027-13-45']])('%s gives no expiry', (day) => {
    expect(endOfPickedDay(day)).toBeNull();
  });
});

describe('the entrance tab’s request', () => {
  it.each([
    ['900', '1', 500, 1],
    ['0', '1', 1, 1],
    ['-5', '1', 1, 1],
    ['abc', '1', 1, 1],
    ['', '', 1, 1],
    ['1e9', '2', 500, 2],
    ['25', '0', 25, 1],
    ['25', 'abc', 25, 1],
    ['7.8', '3.2', 7, 3],
  ])('count %j and uses %j send %i and %i', (count, uses, wantCount, wantUses) => {
    expect(entranceCodeRequest(count, uses, '')).toEqual({
      count: wantCount,
      maxUsesPerCode: wantUses,
      expiresAt: null,
    });
  });

  it('sends the end of the picked day', () => {
    expect(entranceCodeRequest('10', '1', '2027-01-31').expiresAt).toBe(
      new Date(2027, 0, 31, 23, 59, 59).toISOString(),
    );
  });
});

describe('the exam page’s request', () => {
  it.each([[''], ['0'], ['-5'], ['abc'], ['   ']])('refuses the count %j', (count) => {
    expect(panelCodeRequest(count, '1', '')).toEqual({ problem: 'Enter a count of at least 1' });
  });

  it.each([
    ['3', '', 3, 1],
    ['3', '0', 3, 1],
    ['3', 'x', 3, 1],
    ['3', '4', 3, 4],
    // Above its limit the server answers; the count goes as typed.
    ['1e9', '1', 1e9, 1],
  ])('count %j and uses %j send %s and %s', (count, uses, wantCount, wantUses) => {
    expect(panelCodeRequest(count, uses, '')).toEqual({
      request: { count: wantCount, maxUsesPerCode: wantUses, expiresAt: null },
    });
  });

  it.each([
    [1, 'Generated 1 exam code'],
    [3, 'Generated 3 exam codes'],
    [0, 'Generated 0 exam codes'],
  ])('the toast for %i codes reads %j', (count, text) => {
    expect(generatedToast(count)).toBe(text);
  });
});
