import { describe, expect, it } from 'vitest';
import { buildExamFilter, type ExamStatusFilter } from './examFilters';
import {
  boundedNumberFrom,
  briefingWaitFrom,
  DEFAULT_EXAM_SETTINGS,
  DEFAULT_EXAM_TYPE_SETTINGS,
  readExamSettings,
  readExamTypeSettings,
} from './examSettings';

describe('reading stored settings', () => {
  it.each([
    ['nothing stored', null],
    ['an empty record', {}],
    ['unreadable JSON', '{not json'],
    ['a list instead of a record', []],
  ])('%s gives every default', (_, stored) => {
    expect(readExamSettings(stored)).toEqual(DEFAULT_EXAM_SETTINGS);
    expect(readExamTypeSettings(stored)).toEqual(DEFAULT_EXAM_TYPE_SETTINGS);
  });

  it('a missing section takes its defaults; a stored section keeps its missing field empty', () => {
    const settings = readExamSettings(JSON.stringify({ timing: { durationMode: 'FIXED' }, grading: 'wrong type' }));
    expect(settings.timing).toEqual({ durationMode: 'FIXED' });
    expect(settings.timing.lateEntryGracePeriod).toBeUndefined();
    expect(settings.grading).toEqual(DEFAULT_EXAM_SETTINGS.grading);
    expect(settings.access).toEqual(DEFAULT_EXAM_SETTINGS.access);
  });

  it('never hands out the defaults themselves', () => {
    const settings = readExamSettings(null);
    settings.access.allowedClasses.push('c1');
    expect(DEFAULT_EXAM_SETTINGS.access.allowedClasses).toEqual([]);
  });
});

describe('typed numbers', () => {
  it.each([
    ['0', 0],
    ['1800', 1800],
    ['2000', 1800],
    ['-5', 0],
    ['', 0],
    ['abc', 0],
    ['75', 75],
  ])('briefing wait "%s" is stored as %d', (typed, expected) => {
    expect(briefingWaitFrom(typed)).toBe(expected);
  });

  it.each([
    ['abc', 1, Infinity, null],
    ['', 0, Infinity, null],
    ['0', 1, Infinity, 1],
    ['150', 0, 100, 100],
    ['7', 1, Infinity, 7],
  ])('"%s" within %d..%d is %j', (typed, min, max, expected) => {
    expect(boundedNumberFrom(typed, min, max)).toBe(expected);
  });
});

describe('buildExamFilter', () => {
  it.each<[ExamStatusFilter, string, string, ReturnType<typeof buildExamFilter>]>([
    ['', '', '', null],
    ['open', '', '', { clause: 'is_finalized = 0 AND accept_responses = 1', params: [] }],
    ['closed', '', '', { clause: 'is_finalized = 0 AND accept_responses = 0', params: [] }],
    ['finalized', 's1', '', { clause: 'is_finalized = 1 AND session_id = ?', params: ['s1'] }],
    ['', 's1', 't1', { clause: 'session_id = ? AND term_id = ?', params: ['s1', 't1'] }],
    [
      'open',
      's1',
      't1',
      { clause: 'is_finalized = 0 AND accept_responses = 1 AND session_id = ? AND term_id = ?', params: ['s1', 't1'] },
    ],
  ])('status %j, session %j, term %j', (status, session, term, expected) => {
    expect(buildExamFilter(status, session, term)).toEqual(expected);
  });
});
