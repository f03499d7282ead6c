import { describe, expect, it, vi } from 'vitest';
import { createAppStore } from './store';
import { notify, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import { resetStatus, setStatus } from '@/core/ui/notices/statusSlice';
import { schoolActions, setSchool } from './schoolSlice';
import { teacherActions } from './teacherSlice';
import { nonTeachingStaffLogout, setNonTeachingStaff } from './nonTeachingStaffSlice';

const quietWriter = { put: vi.fn(async () => {}), bulkPut: vi.fn(async () => {}), putTeacher: vi.fn(async () => {}) };
const newStore = () => createAppStore({ writer: quietWriter, clearDerivedKey: () => {} }).store;

describe('toast contract', () => {
  // Times far ahead of any stamp an earlier test took: the stamps only ever grow.
  const LATER = 4_000_000_000_000;

  it('stamps every notification with its time, so the same message twice is two notifications', () => {
    const store = newStore();
    vi.useFakeTimers({ now: LATER });
    store.dispatch(setNotification(notify('success', 'Saved')));
    const first = store.getState().notification;
    vi.setSystemTime(LATER + 1000);
    store.dispatch(setNotification(notify('success', 'Saved')));
    const second = store.getState().notification;
    vi.useRealTimers();
    expect(first).toEqual({ notify: true, result: 'success', message: 'Saved', header: '', id: LATER });
    expect(second.id).toBe(LATER + 1000);
  });

  it('gives two notifications set within one millisecond different ids', () => {
    const store = newStore();
    vi.useFakeTimers({ now: LATER + 5000 });
    store.dispatch(setNotification(notify('success', 'Saved')));
    const first = store.getState().notification.id;
    store.dispatch(setNotification(notify('success', 'Saved')));
    const second = store.getState().notification.id;
    vi.useRealTimers();
    expect(second).not.toBe(first);
  });

  it.each([
    [
      'reset clears a loading overlay',
      resetNotification(),
      { notify: false, result: '', message: '', header: '', id: null },
    ],
    [
      'a success replaces it',
      setNotification(notify('success', 'Done')),
      { notify: true, result: 'success', message: 'Done' },
    ],
  ])('loading, then %s', (_name, next, expected) => {
    const store = newStore();
    store.dispatch(setNotification(notify('loading', 'Saving…')));
    store.dispatch(next);
    expect(store.getState().notification).toMatchObject(expected);
  });

  it('keeps the alert header', () => {
    const store = newStore();
    store.dispatch(
      setNotification(notify('alert', 'Your session has expired. Please log in again.', 'Session Expired')),
    );
    expect(store.getState().notification).toMatchObject({ result: 'alert', header: 'Session Expired' });
  });

  it('runs the status line apart from the notifications', () => {
    const store = newStore();
    store.dispatch(setStatus({ result: 'loading', message: 'Syncing…' }));
    expect(store.getState().status).toEqual({ notify: true, result: 'loading', message: 'Syncing…' });
    expect(store.getState().notification.notify).toBe(false);
    store.dispatch(resetStatus());
    expect(store.getState().status).toEqual({ notify: false, result: '', message: '' });
  });
});

describe('school slice', () => {
  it.each([
    [
      'same id merges, payload fields win',
      { id: 's1', name: 'Old', motto: 'Learn' },
      { id: 's1', name: 'New' },
      { id: 's1', name: 'New', motto: 'Learn' },
    ],
    [
      'another id replaces',
      { id: 's1', name: 'Old', motto: 'Learn' },
      { id: 's2', name: 'Other' },
      { id: 's2', name: 'Other' },
    ],
    ['no id replaces', { id: 's1', name: 'Old' }, { name: 'Nameless' }, { name: 'Nameless' }],
  ])('setSchool: %s', (_name, current, payload, expected) => {
    const store = newStore();
    store.dispatch(setSchool(current));
    store.dispatch(setSchool(payload));
    expect(store.getState().school.school).toEqual(expected);
  });

  it('updates in place, appends unknown ids and deletes by id', () => {
    const store = newStore();
    store.dispatch(
      schoolActions.setClasses([
        { id: 'a', name: 'JSS1' },
        { id: 'b', name: 'JSS2' },
      ]),
    );
    store.dispatch(schoolActions.updateClass({ id: 'a', name: 'JSS1A' }));
    store.dispatch(schoolActions.updateClass({ id: 'c', name: 'JSS3' }));
    store.dispatch(schoolActions.deleteClass('b'));
    expect(store.getState().school.classes).toEqual([
      { id: 'a', name: 'JSS1A' },
      { id: 'c', name: 'JSS3' },
    ]);
  });

  it('keeps events sorted by start date after an insert', () => {
    const store = newStore();
    store.dispatch(
      schoolActions.setEvents([
        { id: '1', startDate: '2025-01-10' },
        { id: '3', startDate: '2025-03-01' },
      ]),
    );
    store.dispatch(schoolActions.updateEvent({ id: '2', startDate: '2025-02-01' }));
    store.dispatch(schoolActions.updateEvent({ id: '0', startDate: 'not a date' }));
    expect(store.getState().school.events.map((e) => e.id)).toEqual(['1', '2', '3', '0']);
  });

  it('resetState empties the account lists but keeps the reference lists', () => {
    const store = newStore();
    store.dispatch(setSchool({ id: 's1' }));
    store.dispatch(schoolActions.setStudents([{ id: 'st' }]));
    store.dispatch(schoolActions.setExam({ id: 'e1' }));
    store.dispatch(schoolActions.resetState());
    const school = store.getState().school;
    expect([school.school, school.students, school.exams]).toEqual([{}, [], []]);
    expect(school.loading).toBe(false);
  });
});

describe('teacher and staff slices', () => {
  it('logout empties the teacher state and drops the record key', async () => {
    const clearDerivedKey = vi.fn();
    const { store } = createAppStore({ writer: quietWriter, clearDerivedKey });
    store.dispatch(teacherActions.setTeacher({ id: 't1' }));
    store.dispatch(teacherActions.setQuestion({ id: 'q1' }));
    store.dispatch(teacherActions.updateQuestion({ id: 'q1', title: 'Algebra' }));
    expect(store.getState().teacher.questions).toEqual([{ id: 'q1', title: 'Algebra' }]);
    store.dispatch(teacherActions.logout());
    expect(store.getState().teacher).toMatchObject({
      teacher: {},
      classSection: {},
      timetable: {},
      questions: [],
      students: [],
    });
    await vi.waitFor(() => expect(clearDerivedKey).toHaveBeenCalledTimes(1));
  });

  it('staff logout empties the record and drops the record key', async () => {
    const clearDerivedKey = vi.fn();
    const { store } = createAppStore({ writer: quietWriter, clearDerivedKey });
    store.dispatch(setNonTeachingStaff({ id: 'n1' }));
    store.dispatch(nonTeachingStaffLogout());
    expect(store.getState().nonTeachingStaff.nonTeachingStaff).toEqual({});
    await vi.waitFor(() => expect(clearDerivedKey).toHaveBeenCalledTimes(1));
  });
});
