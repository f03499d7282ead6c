import { describe, expect, it } from 'vitest';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import {
  checkExamConflicts,
  cleanExamSettings,
  graphQLErrorMessage,
  isGoneOnServer,
  isNetworkError,
  newExamEventLocalId,
  newExamLocalId,
  normaliseEventTime,
  normaliseExamEvent,
  secondsToMinutes,
  toIdList,
  type ExamConflictReader,
} from './examRecords';

const EXAMS: DataRecord[] = [
  { id: 'e1', name: 'First Term Examination', termId: 't1', cassId: 'c-exam' },
  { id: 'e2', name: 'Mid-Term Test', termId: 't1', cassId: null },
  { id: 'e3', name: 'Entrance', termId: 't2', cassId: null },
];

const reader: ExamConflictReader = {
  byTerm: async (termId) => EXAMS.filter((exam) => exam.termId === termId),
  byCass: async (cassId) => EXAMS.filter((exam) => exam.cassId === cassId),
};

describe('checkExamConflicts', () => {
  it.each([
    ['same name, other case and blanks', { name: '  first term EXAMINATION ', termId: 't1' }, null, 'named'],
    ['same name in another term', { name: 'First Term Examination', termId: 't2' }, null, null],
    ['a new name', { name: 'Second Test', termId: 't1' }, null, null],
    ['a blank name is not compared', { name: '   ', termId: 't1' }, null, null],
    ['no term given', { name: 'Mid-Term Test', termId: null }, null, null],
    ['a CASS component already linked', { name: 'New', termId: 't1', cassId: 'c-exam' }, null, 'cass'],
    ['editing the exam itself', { name: 'First Term Examination', termId: 't1', cassId: 'c-exam' }, 'e1', null],
    ['an unused CASS component', { name: 'New', termId: 't1', cassId: 'c-ca1' }, null, null],
  ] as const)('%s', async (_, input, excludeId, expected) => {
    const message = await checkExamConflicts(input, excludeId, reader);
    if (expected === null) expect(message).toBeNull();
    else if (expected === 'named')
      expect(message).toBe('An assessment named "first term EXAMINATION" already exists in this term.');
    else
      expect(message).toBe(
        'This CASS component is already linked to "First Term Examination". Each CASS component can only be assigned to one assessment.',
      );
  });

  it('treats a failed read as no exams', async () => {
    const failing: ExamConflictReader = {
      byTerm: () => Promise.reject(new Error('locked')),
      byCass: () => Promise.reject(new Error('locked')),
    };
    await expect(checkExamConflicts({ name: 'X', termId: 't1', cassId: 'c' }, null, failing)).resolves.toBeNull();
  });
});

describe('server failures', () => {
  it.each([
    ['a network error without a status', { networkError: { message: 'Failed to fetch' } }, true],
    ['a network error with a status', { networkError: { statusCode: 500, message: 'x' } }, false],
    ['fetch failing outright', new TypeError('Failed to fetch'), true],
    ['a GraphQL refusal', { graphQLErrors: [{ message: 'No', extensions: { code: 'FORBIDDEN' } }] }, false],
    ['nothing', null, false],
  ])('isNetworkError: %s', (_, error, expected) => {
    expect(isNetworkError(error)).toBe(expected);
  });

  it.each([
    ['the not-found code', { graphQLErrors: [{ message: 'Gone', extensions: { code: 'NOT_FOUND' } }] }, true],
    ['a server that says so only in words', { graphQLErrors: [{ message: 'Exam not found' }] }, true],
    ['"no … found" in any case', { graphQLErrors: [{ message: 'No question set FOUND' }] }, true],
    ['a plain error saying so', new Error('Record not found'), true],
    [
      'a refusal for another reason',
      { graphQLErrors: [{ message: 'Not allowed', extensions: { code: 'FORBIDDEN' } }] },
      false,
    ],
    ['a network error', { networkError: { message: 'Failed to fetch' } }, false],
    ['nothing', null, false],
  ])('isGoneOnServer: %s', (_, error, expected) => {
    expect(isGoneOnServer(error)).toBe(expected);
  });

  it.each([
    [
      'the network error body first',
      {
        message: 'outer',
        graphQLErrors: [{ message: 'gql' }],
        networkError: { result: { errors: [{ message: 'body' }] } },
      },
      'body',
    ],
    ['then the GraphQL errors', { message: 'outer', graphQLErrors: [{ message: 'gql' }] }, 'gql'],
    ['then the message', { message: 'outer', graphQLErrors: [] }, 'outer'],
    ['nothing at all', undefined, ''],
  ])('graphQLErrorMessage: %s', (_, error, expected) => {
    expect(graphQLErrorMessage(error)).toBe(expected);
  });
});

describe('record shapes', () => {
  it.each([
    [undefined, []],
    [
      ['a', { id: 'b', name: 'JSS 1' }, { firstName: 'no id' }, '', null, { id: '' }],
      ['a', 'b'],
    ],
  ])('toIdList(%j)', (list, expected) => {
    expect(toIdList(list)).toEqual(expected);
  });

  it('cleanExamSettings sends only ids and drops __typename at every depth', () => {
    const stored = {
      __typename: 'ExamSettings',
      timing: { __typename: 'Timing', minBriefingWaitSecs: 60 },
      access: {
        allowedClasses: [{ id: 'c1', name: 'JSS 1', __typename: 'Class' }, 'c2'],
        allowedStudents: [{ id: 's1', firstName: 'ada', lastName: 'obi' }],
        excludedStudents: null,
        maxAttempts: 1,
      },
    };
    expect(cleanExamSettings(stored)).toEqual({
      timing: { minBriefingWaitSecs: 60 },
      access: { allowedClasses: ['c1', 'c2'], allowedStudents: ['s1'], excludedStudents: [], maxAttempts: 1 },
    });
    expect(stored.access.allowedClasses[0]).toHaveProperty('__typename');
    expect(cleanExamSettings(null)).toBeUndefined();
  });

  it.each([
    [null, null],
    [undefined, null],
    [3600, 60],
    [90, 1.5],
  ])('secondsToMinutes(%j) is %j', (value, expected) => {
    expect(secondsToMinutes(value)).toBe(expected);
  });

  it('normaliseEventTime keeps clock texts and reads date-times in local time', () => {
    const local = new Date(2026, 8, 14, 9, 5);
    expect(normaliseEventTime('')).toBeNull();
    expect(normaliseEventTime(null)).toBeNull();
    expect(normaliseEventTime('08:30')).toBe('08:30');
    expect(normaliseEventTime(local.toISOString())).toBe('09:05');
    expect(normaliseEventTime('not a time')).toBeNull();
  });

  it('normaliseExamEvent takes _id and empties what is missing', () => {
    expect(normaliseExamEvent(null)).toBeNull();
    expect(normaliseExamEvent({ _id: 'ev', startDate: '2026-09-14', startTime: '10:00' })).toEqual({
      id: 'ev',
      startDate: '2026-09-14',
      endDate: null,
      startTime: '10:00',
      endTime: null,
    });
  });

  it('local ids keep their prefixes and never collide within one millisecond', () => {
    const now = 1_760_000_000_000;
    expect(newExamLocalId(now)).toMatch(/^local_1760000000000_[0-9a-f]{8}$/);
    expect(newExamEventLocalId(now)).toMatch(/^local_event_1760000000000_[0-9a-f]{8}$/);
    expect(newExamLocalId(now)).not.toBe(newExamLocalId(now));
  });
});
