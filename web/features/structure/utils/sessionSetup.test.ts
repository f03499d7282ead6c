import { describe, expect, it } from 'vitest';
import { EDUCATION_SYSTEM_PRESETS } from './educationSystem';
import {
  isSetupComplete,
  schoolWithoutPassword,
  setupEntryError,
  setupSessionLabel,
  setupYears,
  skipSetupInput,
} from './sessionSetup';

const system = EDUCATION_SYSTEM_PRESETS[2];
const full = { start: '2026-09-01T00:00:00.000Z', end: '2026-12-18T00:00:00.000Z', name: 'Fall Semester' };
const chosen = { year: 2026, currentTerm: 0, school: 'sch' } as const;

describe('the step is complete', () => {
  it.each([
    ['with everything', system, chosen, full, true],
    ['without a system name', { ...system, system: '' }, chosen, full, false],
    ['without a year', system, { ...chosen, year: '' as const }, full, false],
    ['without a term', system, { ...chosen, currentTerm: '' as const }, full, false],
    ['with term index 0', system, { ...chosen, currentTerm: 0 }, full, true],
    ['without a start', system, chosen, { ...full, start: '' }, false],
    ['without an end', system, chosen, { ...full, end: '' }, false],
    ['without a term name', system, chosen, { ...full, name: '' }, false],
  ])('%s', (_case, withSystem, session, term, complete) => {
    expect(isSetupComplete(withSystem, session, term)).toBe(complete);
  });
});

describe('setupEntryError', () => {
  it.each([
    [{ year: 2026, currentTerm: 1 }, 'Please set the beginning and ending of the current term'],
    [{ year: 2026, currentTerm: 0 }, 'Please set the beginning and ending of the current term'],
    [{ year: 2026, currentTerm: '' }, 'Please set session year and current term'],
    [{ year: '', currentTerm: 1 }, 'Please set session year and current term'],
  ] as const)('%j', (entry, message) => {
    expect(setupEntryError({ ...entry, school: 'sch' })).toBe(message);
  });
});

describe('the skip button', () => {
  it('sets the school up with the first preset, this year and a 90-day first term from today', () => {
    const now = new Date('2026-12-14T09:30:00.000Z');
    const input = skipSetupInput({ id: 'sch', name: 'Greenwood', password: 'secret' }, now);
    expect(input.system).toBe(EDUCATION_SYSTEM_PRESETS[0]);
    expect(input.session).toEqual({ year: now.getFullYear(), currentTerm: 0, school: 'sch' });
    expect(input.term).toEqual({
      name: 'First Term',
      start: '2026-12-14T09:30:00.000Z',
      end: '2027-03-14T09:30:00.000Z',
    });
    expect(input.id).toBe('sch');
    expect(input.school).toEqual({ id: 'sch', name: 'Greenwood' });
  });
});

describe('the school copy', () => {
  it('carries no password field of any spelling', () => {
    expect(schoolWithoutPassword({ id: 's', password: 'a', Password: 'b', newPassword: 'c', name: 'n' })).toEqual({
      id: 's',
      name: 'n',
    });
  });
});

it('offers last year and this year only', () => {
  expect(setupYears(new Date(2026, 5, 1))).toEqual([2025, 2026]);
});

it.each([
  [2026, '2026/2027 Session'],
  ['', 'Not set'],
  [null, 'Not set'],
] as const)('labels the year %j', (year, label) => {
  expect(setupSessionLabel(year)).toBe(label);
});
