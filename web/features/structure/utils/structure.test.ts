import { describe, expect, it } from 'vitest';
import { classLevelName } from './classLevelName';
import { EDUCATION_SYSTEM_PRESETS } from './educationSystem';
import {
  NO_TERM,
  nameWithSession,
  pickCurrentSessionId,
  resolveTermFilter,
  sessionLabel,
  termChoicesAcrossSessions,
  toSessionOption,
} from './sessions';

describe('EDUCATION_SYSTEM_PRESETS', () => {
  it('offers the ten systems with their level counts, the Nigerian one first', () => {
    expect(EDUCATION_SYSTEM_PRESETS.map((preset) => [preset.system, preset.classes.length])).toEqual([
      ['Nigerian System', 15],
      ['6-3-3-4', 15],
      ['K-12', 13],
      ['British System', 14],
      ['8-4-4', 12],
      ['Competency-Based Curriculum (CBC)', 11],
      ['Japanese System', 13],
      ['12-Year Basic Education', 13],
      ['Indian System (10+2+3)', 14],
      ['Nordic System', 13],
    ]);
  });

  it.each(EDUCATION_SYSTEM_PRESETS.map((preset) => [preset.system, preset] as const))(
    '%s: classes are the categories joined, one weight per component, weights sum to 100',
    (_name, preset) => {
      expect(preset.classes).toEqual(preset.categories.flatMap((category) => category.classes));
      expect(preset.cassPercentages).toHaveLength(preset.cass.length);
      expect(preset.cassPercentages.reduce((a, b) => a + b, 0)).toBe(100);
    },
  );

  it('writes the numbered ranges out in full', () => {
    const [nigerian, , , british] = EDUCATION_SYSTEM_PRESETS;
    expect(nigerian.classes.slice(0, 4)).toEqual(['Pre-Nusery', 'Nursery 1', 'Nursery 2', 'Primary 1']);
    expect(nigerian.classes.at(-1)).toBe('SSS 3');
    expect(british.classes.at(-1)).toBe('Year 13');
  });
});

describe('classLevelName', () => {
  const levels = ['Primary 1', 'Primary 2', 'JSS 1'];
  it.each<[string, number | string | null | undefined, readonly string[] | undefined, string]>([
    ['the first level', 0, levels, 'Primary 1'],
    ['an index in text', '2', levels, 'JSS 1'],
    ['one past the last level', 3, levels, 'Out gone student'],
    ['below the first level', -1, levels, 'Out gone student'],
    ['the empty text', '', levels, 'Unknown class'],
    ['null', null, levels, 'Unknown class'],
    ['undefined', undefined, levels, 'Unknown class'],
    ['any index with no list loaded', 0, undefined, 'Out gone student'],
  ])('%s', (_case, index, list, expected) => {
    expect(classLevelName(index, list)).toBe(expected);
  });
});

describe('sessionLabel', () => {
  it.each<[string, { year?: number | null } | null, string]>([
    ['a start year', { year: 2025 }, '2025/2026'],
    ['no year', { year: null }, 'Session'],
    ['no session', null, 'Session'],
  ])('%s', (_case, session, expected) => {
    expect(sessionLabel(session)).toBe(expected);
  });
});

describe('names in lists that span sessions', () => {
  it.each<[string, string | null, { year?: number | null } | string | null, string]>([
    ['a term with its session', 'First Term', { year: 2025 }, 'First Term · 2025/2026'],
    ['an exam with a label already made', 'First Term Examination', '2024/2025', 'First Term Examination · 2024/2025'],
    ['a session without a year', 'First Term', { year: null }, 'First Term'],
    ['no session', 'First Term', null, 'First Term'],
    ['a blank label', ' First Term ', '  ', 'First Term'],
  ])('%s', (_case, name, session, expected) => {
    expect(nameWithSession(name, session)).toBe(expected);
  });

  it("names each session's terms apart, the newest session first", () => {
    const sessions = [
      { id: 'old', year: 2024 },
      { id: 'new', year: 2025 },
    ];
    const terms = ['old', 'new'].flatMap((sessionId) =>
      ['First Term', 'Second Term'].map((name, i) => ({
        id: `${sessionId}-${i}`,
        name,
        sessionId,
        start: `${sessionId === 'old' ? 2024 : 2025}-0${i + 1}-01`,
      })),
    );
    expect(termChoicesAcrossSessions(terms, sessions)).toEqual([
      ['new-0', 'First Term · 2025/2026'],
      ['new-1', 'Second Term · 2025/2026'],
      ['old-0', 'First Term · 2024/2025'],
      ['old-1', 'Second Term · 2024/2025'],
    ]);
  });
});

describe('session options', () => {
  const terms = [
    { id: 't1', name: 'First Term' },
    { id: 't2', name: 'Second Term' },
  ];
  it.each<[string, number | null, typeof terms | null, string]>([
    ['the current term', 1, terms, 't2'],
    ['index 0 when no current term is set', null, terms, 't1'],
    ['the first term when the index points past the terms', 5, terms, 't1'],
    ['the empty text without terms', 0, null, ''],
  ])('currentTermId: %s', (_case, currentTerm, sessionTerms, expected) => {
    const option = toSessionOption({ id: 's1', year: 2025, currentTerm, terms: sessionTerms });
    expect(option.currentTermId).toBe(expected);
    expect(option.terms).toEqual(sessionTerms ?? []);
  });

  it('preselects the active session, or the newest when the active one is not here yet', () => {
    const options = [2026, 2025].map((year) => toSessionOption({ id: `s${year}`, year, terms }));
    expect(pickCurrentSessionId(options, 's2025')).toBe('s2025');
    expect(pickCurrentSessionId(options, 'not-pulled')).toBe('s2026');
    expect(pickCurrentSessionId(options, null)).toBe('s2026');
    expect(pickCurrentSessionId([], 's2025')).toBe('');
  });
});

describe('resolveTermFilter', () => {
  const termIdsOf = (sessionId: string) => ({ s1: ['t1', 't2'], empty: [] as string[] })[sessionId] ?? [];
  it.each<[string, { sessionId: string; termId: string }, unknown]>([
    ['a chosen term', { sessionId: 's1', termId: 't2' }, 't2'],
    ['no session: no filter', { sessionId: '', termId: '' }, undefined],
    ['all terms of a session', { sessionId: 's1', termId: '' }, { in: ['t1', 't2'] }],
    ['a session without terms matches nothing', { sessionId: 'empty', termId: '' }, NO_TERM],
  ])('%s', (_case, choice, expected) => {
    expect(resolveTermFilter(choice, termIdsOf)).toEqual(expected);
  });

  it('never matches a real term id for a session without terms', () => {
    expect(NO_TERM).toBe('__no_term__');
  });
});
