import { describe, expect, it } from 'vitest';
import {
  countText,
  currentTermAfterRemoval,
  isSessionDirty,
  isTermDirty,
  matchesSessionSearch,
  newSessionDescription,
  newTerm,
  nextTermName,
  sessionSavedText,
  termInput,
  termProblem,
  withoutTerm,
  type ManagedSession,
  type ManagedTerm,
} from './sessionManagement';

const term = (overrides: Partial<ManagedTerm> = {}): ManagedTerm => ({
  id: 't1',
  name: 'First Term',
  start: '2026-09-08',
  end: '2026-12-18',
  cass: [
    { id: 'c1', name: 'First CA', percentage: 40 },
    { id: 'c2', name: 'Exam', percentage: 60 },
  ],
  holidays: [],
  ...overrides,
});

const session = (overrides: Partial<ManagedSession> = {}): ManagedSession => ({
  id: 's1',
  year: 2026,
  description: '2026/2027 Session',
  isActive: true,
  currentTerm: 1,
  terms: [term({ id: 'a' }), term({ id: 'b' }), term({ id: 'c' })],
  ...overrides,
});

describe('isSessionDirty', () => {
  const stored = [session()];
  it.each([
    ['nothing changed', {}, false],
    ['the description', { description: 'New words' }, true],
    ['made inactive', { isActive: false }, true],
    ['the current term', { currentTerm: 2 }, true],
    ['the year', { year: 2025 }, true],
    // Terms are saved on their own; a term edit leaves the session clean.
    ['only a term', { terms: [term({ name: 'Second Term' })] }, false],
  ])('%s', (_case, change, dirty) => {
    expect(isSessionDirty(session(change), stored)).toBe(dirty);
  });

  it('counts a session with no stored copy as unsaved', () => {
    expect(isSessionDirty(session({ id: 'other' }), stored)).toBe(true);
  });
});

describe('isTermDirty', () => {
  it.each([
    ['the same term', term(), term(), false],
    ['a changed start', term({ start: '2026-09-09' }), term(), true],
    ['a changed percentage', term({ cass: [{ id: 'c1', name: 'First CA', percentage: 100 }] }), term(), true],
    ['a new holiday', term({ holidays: [{ title: 'Break' }] }), term(), true],
    ['no stored term at its position', term(), undefined, true],
  ])('%s', (_case, edited, stored, dirty) => {
    expect(isTermDirty(edited, stored)).toBe(dirty);
  });
});

describe('termProblem, checks in order', () => {
  it.each([
    ['start and end on the same day', term({ start: '2026-09-08', end: '2026-09-08' }), null],
    ['no dates at all', term({ start: '', end: '' }), null],
    ['end before start', term({ end: '2026-09-01' }), 'Term end date must be after start date.'],
    ['only a start', term({ end: '' }), 'Term end date must be after start date.'],
    [
      'a holiday without a title',
      term({ holidays: [{ title: ' ', startDate: '2026-10-01', endDate: '2026-10-01' }] }),
      'All holidays must have a title, start date, and end date.',
    ],
    [
      'a holiday ending before it starts',
      term({ holidays: [{ title: 'Mid-term', startDate: '2026-10-20', endDate: '2026-10-18' }] }),
      'Holiday "Mid-term" has an end date that is before its start date.',
    ],
    ['no CASS', term({ cass: [] }), 'At least one cass component must be added.'],
    [
      '33/33/33',
      term({
        cass: [
          { name: 'A', percentage: 33 },
          { name: 'B', percentage: 33 },
          { name: 'C', percentage: 33 },
        ],
      }),
      'Total percentage for all cass components must equal 100%.',
    ],
    [
      'a 0 % component',
      term({
        cass: [
          { name: 'A', percentage: 0 },
          { name: 'B', percentage: 100 },
        ],
      }),
      'All cass must have a name and percentage.',
    ],
    ['percentages typed as text', term({ cass: [{ name: 'Exam', percentage: '100' }] }), null],
    // The dates come first: a term wrong in both ways is told about its dates.
    ['bad dates and no CASS', term({ end: '2026-01-01', cass: [] }), 'Term end date must be after start date.'],
  ])('%s', (_case, edited, message) => {
    expect(termProblem(edited)).toBe(message);
  });
});

describe('removing a term', () => {
  it.each([
    ['before the current one lowers it', 2, 0, 2, 1],
    ['after the current one keeps it', 0, 2, 2, 0],
    ['the current last one moves it to the new last', 2, 2, 2, 1],
    ['the current middle one keeps the index', 1, 1, 2, 1],
    ['the only one leaves 0', 0, 0, 0, 0],
  ])('%s', (_case, current, removed, remaining, expected) => {
    expect(currentTermAfterRemoval(current, removed, remaining)).toBe(expected);
  });

  it('drops the term from the session and moves its current term', () => {
    const after = withoutTerm(session({ currentTerm: 2 }), 0);
    expect(after.terms.map((t) => t.id)).toEqual(['b', 'c']);
    expect(after.currentTerm).toBe(1);
    expect(after.noOfTerms).toBe(2);
  });
});

describe('matchesSessionSearch', () => {
  it.each([
    ['', true],
    ['2026', true],
    ['202', true],
    ['2027', false],
    ['SESSION', true],
    ['autumn', false],
  ])('"%s"', (text, matches) => {
    expect(matchesSessionSearch({ year: 2026, description: 'The main session' }, text)).toBe(matches);
  });
});

describe('+ Add Term', () => {
  it.each([
    [[], 'First Term'],
    [['First Term'], 'Second Term'],
    [['Second Term', 'First Term'], 'Third Term'],
    [['Autumn Term', 'Spring Term'], 'First Term'],
  ])('after %j names it %s', (names, expected) => {
    expect(nextTermName(names.map((name) => ({ name })))).toBe(expected);
    expect(newTerm(names.map((name) => term({ name })))).toEqual({
      name: expected,
      start: '',
      end: '',
      cass: [],
      holidays: [],
    });
  });

  it('is not offered for a fourth term', () => {
    expect(newTerm([term(), term(), term()])).toBeNull();
  });
});

describe('texts', () => {
  it('proposes the description of a new session', () => {
    expect(newSessionDescription(2026)).toBe('2026/2027 Academic Session');
  });

  it.each([
    [1, '1 session'],
    [0, '0 sessions'],
    [3, '3 sessions'],
  ])('counts %i', (count, text) => {
    expect(countText(count, 'session')).toBe(text);
  });

  it.each([
    ['an older session made active', { year: 2024, isActive: true }, { year: 2026 }, true],
    ['a newer session made active', { year: 2027, isActive: true }, { year: 2026 }, false],
    ['no other active session', { year: 2024, isActive: true }, null, false],
    ['an inactive save', { year: 2024, isActive: false }, { year: 2026 }, false],
  ])('%s', (_case, saved, previous, switchedBack) => {
    expect(sessionSavedText(saved, previous)).toBe(
      switchedBack
        ? 'Switched back to the 2024 session. If classes were promoted when 2026 started, that promotion has been undone.'
        : 'Session updated',
    );
  });
});

describe('termInput', () => {
  it('sends ids only for stored parts and dates as days', () => {
    const input = termInput(
      term({
        id: undefined,
        start: '2026-09-08T00:00:00.000Z',
        cass: [
          { id: 'c1', name: 'CA', percentage: '40', dueDate: '2026-10-01T10:00:00.000Z' },
          { name: 'Exam', percentage: 60, dueDate: '' },
        ],
        holidays: [{ title: 'Break', startDate: '2026-10-20', endDate: '2026-10-24' }],
      }),
      's1',
    );
    expect(input).toEqual({
      session: 's1',
      name: 'First Term',
      start: '2026-09-08',
      end: '2026-12-18',
      cass: [
        { id: 'c1', name: 'CA', percentage: 40, dueDate: '2026-10-01' },
        { name: 'Exam', percentage: 60, dueDate: null },
      ],
      holidays: [{ title: 'Break', startDate: '2026-10-20', endDate: '2026-10-24' }],
    });
  });
});
