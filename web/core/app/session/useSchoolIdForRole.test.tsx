// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { Provider } from 'react-redux';
import { describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { setSchool } from '@/core/app/store/schoolSlice';
import { setTeacher } from '@/core/app/store/teacherSlice';
import { setNonTeachingStaff } from '@/core/app/store/nonTeachingStaffSlice';
import { useSchoolIdForRole } from './useSchoolIdForRole';

const newStore = () =>
  createAppStore({
    writer: { put: vi.fn(async () => {}), bulkPut: vi.fn(async () => {}), putTeacher: vi.fn(async () => {}) },
    clearDerivedKey: () => {},
  }).store;

describe('useSchoolIdForRole', () => {
  it.each<[string, Record<string, unknown>, string | undefined]>([
    ['teacher', { id: 't', schoolId: 's1', school: { id: 'other' } }, 's1'],
    ['teacher', { id: 't', school: { id: 's2' } }, 's2'],
    ['non-teaching-staff', { id: 'n', school: 's3' }, 's3'],
    ['non-teaching-staff', { id: 'n' }, undefined],
    ['admin', {}, 'school-0'],
  ])('%s %j → %s', (role, person, expected) => {
    const store = newStore();
    store.dispatch(setSchool({ id: 'school-0' }));
    store.dispatch(role === 'teacher' ? setTeacher(person) : setNonTeachingStaff(person));
    const wrapper = ({ children }: { children: ReactNode }) => <Provider store={store}>{children}</Provider>;
    expect(renderHook(() => useSchoolIdForRole(role), { wrapper }).result.current).toBe(expected);
  });
});
