import { describe, expect, it } from 'vitest';
import { confirmationDate, emailBlockView, sentLine } from './staffEmailStatus';

const on = (iso: string) => confirmationDate(iso, 'en-GB');

describe('emailBlockView', () => {
  it.each([
    ['no status', null, { kind: 'hidden' }],
    [
      'confirmed with a date',
      { verified: true, verifiedAt: '2026-02-03T12:00:00.000Z' },
      { kind: 'confirmed', badge: 'Email confirmed', since: `on ${on('2026-02-03T12:00:00.000Z')}` },
    ],
    [
      'confirmed without a date',
      { verified: true, verifiedAt: null },
      { kind: 'confirmed', badge: 'Email confirmed', since: null },
    ],
    [
      'never sent',
      { verified: false, lastSentAt: null },
      {
        kind: 'waiting',
        badge: 'Email not confirmed',
        note: 'No confirmation email has been sent yet.',
        button: 'Send confirmation email',
      },
    ],
    [
      'sent before',
      { verified: false, lastSentAt: '2026-12-08T09:00:00.000Z' },
      {
        kind: 'waiting',
        badge: 'Email not confirmed',
        note: `A link to confirm it was emailed on ${on('2026-12-08T09:00:00.000Z')}.`,
        button: 'Send the email again',
      },
    ],
  ])('%s', (_, status, expected) => {
    expect(emailBlockView(status, 'en-GB')).toEqual(expected);
  });

  it('writes dates with the day as a number, a short month and the full year', () => {
    expect(on('2026-02-03T12:00:00.000Z')).toBe('3 Feb 2026');
    expect(on('nonsense')).toBe('');
  });

  it.each([
    [{ email: 'ada@school.test' }, 'Sent to ada@school.test.'],
    [{ email: null }, 'Sent to their email.'],
    [null, 'Sent to their email.'],
  ])('sent line for %j', (answer, expected) => {
    expect(sentLine(answer)).toBe(expected);
  });
});
