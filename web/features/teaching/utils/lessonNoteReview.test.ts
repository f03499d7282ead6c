import { describe, expect, it } from 'vitest';
import type { LessonNoteFilters } from '../api/lessonNoteReview';
import type { LessonNote } from '../types';
import { applyResolved, applyReturned, modeOf, selectedWaiting, shownNotes, waitingNotes } from './lessonNoteReview';

const note = (id: string, over: Partial<LessonNote> = {}): LessonNote => ({ id, reviewStatus: 'PENDING', ...over });
const ids = (notes: readonly LessonNote[]) => notes.map((n) => n.id);

describe('the review mode', () => {
  it.each<[LessonNoteFilters, string]>([
    [{ reviewStatus: 'PENDING' }, 'To Approve'],
    [{ hasOpenFlag: true }, 'Open Flags'],
    [{}, 'Browse'],
    [{ reviewStatus: 'PENDING', teacher: 't1' }, 'Browse'],
    [{ reviewStatus: 'APPROVED' }, 'Browse'],
    [{ hasOpenFlag: false }, 'Browse'],
    // A filter cleared to nothing is no filter.
    [{ reviewStatus: 'PENDING', teacher: undefined, term: '' }, 'To Approve'],
  ])('%j is %s', (filters, mode) => {
    expect(modeOf(filters)).toBe(mode);
  });
});

describe('the notes shown', () => {
  const notes = [
    note('a', { term: { id: 'this-1' } }),
    note('b', { term: { id: 'last-1' } }),
    note('c', { term: { id: 'this-2' } }),
    note('d', { term: null }),
  ];
  const termIdsOf = (session: string) => (session === 'this' ? ['this-1', 'this-2'] : ['last-1']);
  it.each<[string, LessonNoteFilters, string[]]>([
    ['', {}, ['a', 'b', 'c', 'd']],
    ['this', {}, ['a', 'c']],
    ['last', {}, ['b']],
    // With a term filter the server has narrowed the list already.
    ['this', { term: 'this-1' }, ['a', 'b', 'c', 'd']],
  ])('session %j with %j', (session, filters, expected) => {
    expect(ids(shownNotes(notes, session, filters, termIdsOf))).toEqual(expected);
  });
});

describe('the selection of waiting notes', () => {
  const shown = [note('a'), note('b', { reviewStatus: 'APPROVED' }), note('c', { reviewStatus: null }), note('d')];
  it.each<[string[], string[], boolean]>([
    [[], [], false],
    [['a'], ['a'], false],
    // An approved note cannot be selected for approval; a note without a status waits.
    [['a', 'b', 'c'], ['a', 'c'], false],
    [['a', 'c', 'd'], ['a', 'c', 'd'], true],
  ])('%j selected gives %j (all: %s)', (selected, expected, all) => {
    const waiting = waitingNotes(shown);
    expect(ids(waiting)).toEqual(['a', 'c', 'd']);
    expect(selectedWaiting(waiting, new Set(selected))).toEqual({ ids: expected, all });
  });

  it('counts nothing selected when nothing waits', () => {
    expect(selectedWaiting([], new Set(['a']))).toEqual({ ids: [], all: false });
  });
});

describe('notes an action answered', () => {
  const list = [note('a'), note('b'), note('c')];
  const approved = [note('a', { reviewStatus: 'APPROVED' }), note('c', { reviewStatus: 'APPROVED' })];
  it.each<[LessonNoteFilters, Array<[string, string | null | undefined]>]>([
    [{ reviewStatus: 'PENDING' }, [['b', 'PENDING']]],
    [
      {},
      [
        ['a', 'APPROVED'],
        ['b', 'PENDING'],
        ['c', 'APPROVED'],
      ],
    ],
    [
      { hasOpenFlag: true },
      [
        ['a', 'APPROVED'],
        ['b', 'PENDING'],
        ['c', 'APPROVED'],
      ],
    ],
  ])('in %j', (filters, expected) => {
    expect(applyReturned(list, approved, filters).map((n) => [n.id, n.reviewStatus])).toEqual(expected);
  });

  it.each<[LessonNoteFilters, boolean, string[]]>([
    [{ hasOpenFlag: true }, false, ['a', 'c']],
    // A second unresolved flag keeps the note in the open-flags list.
    [{ hasOpenFlag: true }, true, ['a', 'b', 'c']],
    [{}, false, ['a', 'b', 'c']],
  ])('a dismissed flag in %j (still flagged: %s)', (filters, stillFlagged, expected) => {
    const answer = note('b', { hasOpenFlag: stillFlagged });
    const next = applyResolved(list, answer, filters);
    expect(ids(next)).toEqual(expected);
    if (expected.includes('b')) expect(next[1]).toBe(answer);
  });
});
