import { describe, expect, it } from 'vitest';
import { filterScholarships, scholarshipInput, scholarshipForm, showsExpired, type Scholarship } from './scholarships';

const NOW = Date.parse('2026-06-01T12:00:00Z');
const of = (overrides: Partial<Scholarship>): Scholarship => ({
  id: 'x',
  name: 'Bursary',
  amount: 1000,
  type: 'FULL',
  student: { id: 's', firstName: 'Ada', lastName: 'Obi' },
  ...overrides,
});
const LIST = [
  of({ id: 'merit', name: 'Merit Scholarship', student: { id: 's1', firstName: 'Bola', lastName: 'Ade' } }),
  of({ id: 'none', status: null, type: 'PARTIAL' }),
  of({ id: 'revoked', status: 'REVOKED', name: 'Old Award' }),
];

describe('the scholarship filters', () => {
  it.each([
    ['ALL', 'ALL', '', ['merit', 'none', 'revoked']],
    ['ACTIVE', 'ALL', '', ['merit', 'none']], // no status counts as active
    ['REVOKED', 'ALL', '', ['revoked']],
    ['ALL', 'PARTIAL', '', ['none']],
    ['ALL', 'ALL', '  merit ', ['merit']], // the award's name, whatever the student is called
    ['ALL', 'ALL', 'ada OBI', ['none', 'revoked']],
    ['ACTIVE', 'FULL', 'old', []],
  ] as const)('status %s, type %s, search "%s"', (status, type, search, ids) => {
    expect(filterScholarships(LIST, status, type, search).map((s) => s.id)).toEqual(ids);
  });
});

describe('the EXPIRED badge', () => {
  it.each([
    [{ status: 'ACTIVE', expirationDate: '2026-05-31' }, true],
    [{ status: null, expirationDate: '2026-05-31T00:00:00.000Z' }, true],
    [{ status: 'REVOKED', expirationDate: '2026-05-31' }, false],
    [{ status: 'ACTIVE', expirationDate: '2026-06-30' }, false],
    [{ status: 'ACTIVE', expirationDate: null }, false],
  ])('%o: %s', (fields, shown) => {
    expect(showsExpired(of(fields), NOW)).toBe(shown);
  });
});

describe("the award window's input", () => {
  const form = (overrides = {}) => ({
    ...scholarshipForm(null),
    student: { id: 's1' },
    name: ' Merit ',
    amount: '500',
    ...overrides,
  });
  it.each([
    [{ student: null }, null, 'Select a student.'],
    [{ name: '   ' }, null, 'Enter a scholarship name.'],
    [{ amount: '0' }, null, 'Enter a valid amount greater than zero.'],
    [{ amount: 'ten' }, null, 'Enter a valid amount greater than zero.'],
    // Refused here as the server refuses it, instead of after the window has sent it.
    [
      { awardedDate: '2026-03-01', expirationDate: '2026-02-01' },
      null,
      "The expiry date can't be before the award date.",
    ],
    [{ amount: '1e13' }, null, 'An amount may be at most 1,000,000,000,000.'],
    [{ student: null }, 'sch-1', null], // editing needs no student
  ])('%o (editing %s) stops with %s', (overrides, editing, message) => {
    const answer = scholarshipInput(form(overrides), editing);
    expect('message' in answer ? answer.message : null).toBe(message);
  });

  it('trims the texts, leaves out empty ones and sends the student only when awarding', () => {
    expect(scholarshipInput(form({ sponsor: ' Alumni ', description: '  ', awardedDate: '2026-01-09' }), null)).toEqual(
      {
        input: {
          student: 's1',
          name: 'Merit',
          sponsor: 'Alumni',
          description: undefined,
          eligibilityCriteria: undefined,
          type: 'FULL',
          amount: 500,
          awardedDate: '2026-01-09',
          expirationDate: undefined,
        },
      },
    );
    const edited = scholarshipForm(of({ id: 'e', expirationDate: '2027-01-31T00:00:00.000Z', type: 'PARTIAL' }));
    expect(edited).toMatchObject({ expirationDate: '2027-01-31', type: 'PARTIAL', amount: '1000' });
    expect(scholarshipInput(edited, 'e')).toMatchObject({ input: { id: 'e', type: 'PARTIAL' } });
  });
});
