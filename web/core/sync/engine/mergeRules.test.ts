import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  clearRecentlySaved,
  isRecentlySaved,
  markRecentlySaved,
  missingRequiredFields,
  shouldAcceptServerItem,
} from './mergeRules';

const T1 = '2024-05-01T10:00:00.000Z';
const T2 = '2024-05-01T11:00:00.000Z';

describe('shouldAcceptServerItem', () => {
  it.each([
    ['no local copy', null, { version: 0 }, 'LAST_WRITE_WINS', true],
    ['a higher server version', { version: 1, isDirty: 1 }, { version: 2 }, 'LAST_WRITE_WINS', true],
    ['a lower server version', { version: 3, isDirty: 0 }, { version: 2 }, 'LAST_WRITE_WINS', false],
    ['equal versions, clean local', { isDirty: 0, updatedAt: T2 }, { updatedAt: T1 }, 'LAST_WRITE_WINS', true],
    [
      'equal versions and times, dirty local',
      { isDirty: 1, updatedAt: T1 },
      { updatedAt: T1 },
      'LAST_WRITE_WINS',
      false,
    ],
    ['a later server time, dirty local', { isDirty: 1, updatedAt: T1 }, { updatedAt: T2 }, 'LAST_WRITE_WINS', true],
    [
      'an unreadable server time, dirty local',
      { isDirty: 1, updatedAt: T1 },
      { updatedAt: 'soon' },
      'LAST_WRITE_WINS',
      false,
    ],
    ['a dirty week even with a higher version', { isDirty: true, version: 1 }, { version: 5 }, 'VERSION_AWARE', false],
  ] as const)('%s', (_name, local, serverItem, mergeStrategy, accepted) => {
    expect(shouldAcceptServerItem({ local, serverItem, mergeStrategy })).toBe(accepted);
  });
});

describe('recently saved records', () => {
  afterEach(() => {
    vi.useRealTimers();
    clearRecentlySaved();
  });

  it('keeps a just-saved copy for 8 s unless the pulled one is newer', () => {
    vi.useFakeTimers({ now: Date.parse(T2) });
    markRecentlySaved('exams', 'e1', T2);
    expect(isRecentlySaved('exams', 'e1', T1)).toBe(true);
    expect(isRecentlySaved('exams', 'e1', '2024-05-01T12:00:00.000Z')).toBe(false);
    vi.advanceTimersByTime(8_001);
    expect(isRecentlySaved('exams', 'e1', T1)).toBe(false);
  });
});

describe('missingRequiredFields', () => {
  it.each([
    ['a student without lastName', 'students', { id: 's', firstName: 'A' }, ['lastName']],
    ['attendance with student as an object with id', 'attendance', { id: 'a', student: { id: 's' } }, []],
    [
      'attendance with student as an object without id',
      'attendance',
      { id: 'a', student: { name: 'x' } },
      ['studentId'],
    ],
    ['attendance with student as a plain id', 'attendance', { id: 'a', student: 's' }, []],
    [
      'a lesson note with classSection {_id}',
      'lesson_notes',
      { id: 'n', teacherId: 't', classSection: { _id: 'c' } },
      [],
    ],
    ['a store without a list needs only id', 'policies', { id: 'p' }, []],
  ])('%s', (_name, store, item, missing) => {
    expect(missingRequiredFields(store, item)).toEqual(missing);
  });
});
