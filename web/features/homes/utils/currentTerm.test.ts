import { describe, expect, it } from 'vitest';
import { currentTermOf, type SessionLike } from './currentTerm';

const rows: SessionLike[] = [
  {
    id: 'new',
    currentTerm: 1,
    terms: [
      { id: 'n1', name: 'First' },
      { id: 'n2', name: 'Second' },
    ],
  },
  { id: 'old', currentTerm: 2, terms: [{ id: 'o1' }, { id: 'o2' }, { id: 'o3', name: 'Third' }] },
];

describe('currentTermOf', () => {
  it.each([
    ['the session the school names by object', { session: { id: 'old' } }, rows, { id: 'o3', name: 'Third' }],
    ['the session the school names by id', { sessionId: 'new' }, rows, { id: 'n2', name: 'Second' }],
    [
      "the school's own session when it is not stored here",
      { session: { id: 'elsewhere', currentTerm: 0, terms: [{ _id: 'x1', name: 'Only' }] } },
      rows,
      { id: 'x1', name: 'Only' },
    ],
    [
      'the newest session when the school names none (a school without a session)',
      {},
      rows,
      { id: 'n2', name: 'Second' },
    ],
    [
      'the first term when no index is set',
      {},
      [{ id: 's', terms: [{ id: 't1', name: 'A' }] }],
      { id: 't1', name: 'A' },
    ],
    [
      'no term when the index is past the list',
      {},
      [{ id: 's', currentTerm: 5, terms: [{ id: 't1' }] }],
      { id: null, name: null },
    ],
    ['no term without sessions', null, [], { id: null, name: null }],
  ])('%s', (_label, school, sessions, expected) => {
    expect(currentTermOf(school, sessions)).toEqual(expected);
  });
});
