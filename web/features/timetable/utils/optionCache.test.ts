// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { FACILITY_OPTIONS_KEY, SUBJECT_OPTIONS_KEY, readCachedOptions, writeCachedOptions } from './optionCache';

afterEach(() => localStorage.clear());

describe('the cached options of a class timetable', () => {
  it.each([
    ['corrupt JSON', '{not json'],
    ['not a list', '{"id":"x"}'],
    ['empty text', ''],
  ])('%s reads as none', (_, text) => {
    localStorage.setItem(`${SUBJECT_OPTIONS_KEY}:section-1:anonymous`, text);
    expect(readCachedOptions(SUBJECT_OPTIONS_KEY, 'section-1')).toBeNull();
  });

  it('keeps each list under its section and the signed-in user', () => {
    localStorage.setItem('auth', JSON.stringify({ id: 'teacher-9', name: 'T', type: 'teacher' }));
    writeCachedOptions(FACILITY_OPTIONS_KEY, 'section-1', [{ id: 'lab' }, null]);
    expect(localStorage.getItem('classTimetableFacilityOptions:section-1:teacher-9')).toBe('[{"id":"lab"},null]');
    expect(readCachedOptions(FACILITY_OPTIONS_KEY, 'section-1')).toEqual([{ id: 'lab' }]);
    expect(readCachedOptions(FACILITY_OPTIONS_KEY, 'section-2')).toBeNull();
    localStorage.setItem('auth', JSON.stringify({ id: 'teacher-8', name: 'U', type: 'teacher' }));
    expect(readCachedOptions(FACILITY_OPTIONS_KEY, 'section-1')).toBeNull();
  });
});
