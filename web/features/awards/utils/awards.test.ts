import { describe, expect, it } from 'vitest';
import {
  assignmentFromServer,
  awardCountText,
  awardeeName,
  awardFromServer,
  categoriesOf,
  visibleAwards,
  voteSessionRecord,
  whenGiven,
  type AssignmentRow,
  type AwardRecord,
} from './awards';
import { metricForAward } from './metrics';

const award = (id: string, fields: Partial<AwardRecord> = {}): AwardRecord => ({
  id,
  title: id,
  description: '',
  category: 'Character',
  ...fields,
});

describe('the award list', () => {
  const awards = [
    award('Best Behaviour', { category: 'Character', description: 'Conduct' }),
    award('Best in Mathematics', { category: 'Academic', description: 'Top marks' }),
    award('Staff of the Term', { category: 'Staff' }),
    award('Gone', { category: '' }),
  ];

  it.each([
    ['everything, by category', '', '', ['Gone', 'Best in Mathematics', 'Best Behaviour', 'Staff of the Term']],
    ['a search in the description, any case', '', 'MARKS', ['Best in Mathematics']],
    ['one category', 'Character', '', ['Best Behaviour']],
    ['a category with a search that matches nothing', 'Staff', 'maths', []],
  ])('shows %s', (_case, category, search, titles) => {
    expect(visibleAwards(awards, { category, search }).map((a) => a.title)).toEqual(titles);
  });

  it('offers the categories in use, and counts what is shown', () => {
    expect(categoriesOf(awards)).toEqual(['Academic', 'Character', 'Staff']);
    expect([awardCountText(1, ''), awardCountText(3, 'Staff')]).toEqual(['1 award', '3 awards in Staff']);
  });
});

describe('an assignment row', () => {
  const row = (fields: Partial<AssignmentRow>): AssignmentRow => ({ id: 'a', ...fields });
  it.each([
    ['the resolved person', row({ awardeeResolved: '{"firstName":"Ada","lastName":"Obi"}' }), 'Ada Obi'],
    [
      'a person held in the reference',
      row({ awardee: { id: 'p', model: 'Parent', person: { firstName: 'Mrs', lastName: 'Eze' } } }),
      'Mrs Eze',
    ],
    [
      'a person object held in place of the id',
      row({ awardee: '{"id":{"_id":"p","firstName":"Musa","lastName":"Bello"},"model":"Parent"}' }),
      'Musa Bello',
    ],
    [
      'a parent kept nowhere here',
      row({ awardee: '{"id":"p","model":"Parent"}', awardeeResolved: '{"id":"p"}' }),
      'Awardee',
    ],
    ['unreadable text', row({ awardeeResolved: '{oops' }), 'Awardee'],
  ])('names %s', (_case, input, name) => {
    expect(awardeeName(input)).toBe(name);
  });

  it.each([
    [{ term: { name: 'First Term' }, session: { year: 2024 } }, 'First Term · 2024'],
    [{ term: { name: 'First Term' }, session: { year: null } }, 'First Term'],
  ])('says when it was given', (fields, text) => {
    expect(whenGiven(row(fields))).toBe(text);
  });
});

describe('records from the server', () => {
  it('keeps an award as the local store holds it, without __typename at any depth', () => {
    const local = awardFromServer(
      {
        __typename: 'Award',
        id: 'A1',
        title: 'Best in Mathematics',
        criteria: { __typename: 'C', basedOn: null, subject: { __typename: 'S', id: 'M', name: 'Maths' } },
        isActive: false,
        school: { id: 'S1' },
      },
      'fallback',
    );
    expect(local).toMatchObject({
      schoolId: 'S1',
      applicableTo: [],
      isActive: 0,
      isCustom: 0,
      auto: 0,
      criteria: { basedOn: null, subject: { id: 'M', name: 'Maths' } },
    });
    expect(JSON.stringify(local)).not.toContain('__typename');
    expect(metricForAward(local)?.key).toBe('subject_average');
  });

  it('keeps an assignment with its references as ids', () => {
    expect(
      assignmentFromServer(
        { id: 'X', award: { id: 'A' }, term: { id: 'T' }, session: null, awardee: { id: 'P', model: 'Student' } },
        'S',
      ),
    ).toMatchObject({
      id: 'X',
      schoolId: 'S',
      awardId: 'A',
      termId: 'T',
      sessionId: null,
      awardee: { id: 'P', model: 'Student' },
    });
  });

  it.each([
    ['references as objects', { school: { id: 'S1' }, session: { id: 'SE' }, term: { id: 'T' } }, 'S1', 'SE', 'T'],
    ['references as ids', { school: 'S1', session: 'SE', term: 'T' }, 'S1', 'SE', 'T'],
    ['no references', { school: null, session: null, term: undefined }, 'fallback', null, null],
  ])('keeps a vote session with %s', (_, refs, schoolId, sessionId, termId) => {
    const local = voteSessionRecord({ id: 7, title: 'Vote', updatedAt: '2031-01-02T00:00:00Z', ...refs }, 'fallback');
    expect(local).toEqual({ id: '7', title: 'Vote', schoolId, sessionId, termId, updatedAt: '2031-01-02T00:00:00Z' });
  });
});
