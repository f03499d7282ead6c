import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import type { UnknownAction } from '@reduxjs/toolkit';
import { DatabaseNotOpenError } from '@/core/data/DB';
import { createAppStore } from './store';
import { schoolActions } from './schoolSlice';
import { teacherActions } from './teacherSlice';
import { readFromLocalDatabase, type RecordWriter } from './dbSyncMiddleware';

function fixture() {
  const writer = {
    put: vi.fn<RecordWriter['put']>(async () => {}),
    bulkPut: vi.fn<RecordWriter['bulkPut']>(async () => {}),
    putTeacher: vi.fn<RecordWriter['putTeacher']>(async () => {}),
  };
  const { store } = createAppStore({ writer, clearDerivedKey: () => {} });
  return { writer, store };
}

let warn: MockInstance;
let error: MockInstance;
beforeEach(() => {
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  error = vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe('database-sync middleware', () => {
  it.each<[string, UnknownAction, keyof RecordWriter, unknown[]]>([
    ['a school list', schoolActions.setClasses([{ id: 'c1' }]), 'bulkPut', ['classes', [{ id: 'c1' }], false]],
    [
      'questions to their store',
      schoolActions.setQuestions([{ id: 'q1' }]),
      'bulkPut',
      ['question_sets', [{ id: 'q1' }], false],
    ],
    [
      'the session payload itself',
      schoolActions.updateSession({ id: 'se1', name: '2025' }),
      'put',
      ['sessions', { id: 'se1', name: '2025' }, false],
    ],
    ['the appended exam', schoolActions.setExam({ id: 'e1' }), 'put', ['exams', { id: 'e1' }, false]],
    [
      'a teacher list',
      teacherActions.setAssignments([{ id: 'a1' }]),
      'bulkPut',
      ['assignments', [{ id: 'a1' }], false],
    ],
    [
      'the class section',
      teacherActions.setClassSection({ id: 'cs1' }),
      'put',
      ['class_sections', { id: 'cs1' }, false],
    ],
    ['the teacher profile', teacherActions.setTeacher({ id: 't1' }), 'putTeacher', [{ id: 't1' }, false]],
  ])('writes %s as a clean server copy', (_name, action, method, args) => {
    const { store, writer } = fixture();
    store.dispatch(action);
    expect(writer[method]).toHaveBeenCalledTimes(1);
    expect(writer[method]).toHaveBeenCalledWith(...args);
  });

  it('writes the merged school record, not the payload', () => {
    const { store, writer } = fixture();
    store.dispatch(schoolActions.setSchool({ id: 's1', name: 'Old', motto: 'Learn' }));
    store.dispatch(schoolActions.setSchool({ id: 's1', name: 'New' }));
    expect(writer.put).toHaveBeenLastCalledWith('school', { id: 's1', name: 'New', motto: 'Learn' }, false);
  });

  it('leaves an action read from the local database unwritten, while the slice still takes it', () => {
    const { store, writer } = fixture();
    store.dispatch(readFromLocalDatabase(schoolActions.setSchool({ id: 's1', name: 'Read' })));
    store.dispatch(readFromLocalDatabase(teacherActions.setTeacher({ id: 't1' })));
    expect(writer.put).not.toHaveBeenCalled();
    expect(writer.putTeacher).not.toHaveBeenCalled();
    expect(store.getState().school.school).toMatchObject({ name: 'Read' });
  });

  it('writes a copy the store cannot change under it', () => {
    const { store, writer } = fixture();
    store.dispatch(schoolActions.setStudents([{ id: 'st1', name: 'Ada' }]));
    const written = writer.bulkPut.mock.calls[0][1];
    expect(Object.isFrozen(written)).toBe(false);
    expect(written).not.toBe(store.getState().school.students);
  });

  it.each<[string, UnknownAction, string]>([
    [
      'a school record without id',
      schoolActions.setSchool({ name: 'Nameless' }),
      '[dbSyncMiddleware] Missing id on single record for',
    ],
    [
      'a teacher question without id',
      teacherActions.setQuestion({ title: 'x' }),
      '[dbSyncMiddlewareTeacher] Missing id for single record in',
    ],
    ['an update without payload', { type: 'school/updateClass' }, '[dbSyncMiddleware] No data for action'],
  ])('skips %s with a warning and writes nothing', (_name, action, message) => {
    const { store, writer } = fixture();
    store.dispatch(action);
    expect(warn).toHaveBeenCalledWith(message, expect.anything(), expect.anything());
    expect([writer.put, writer.bulkPut, writer.putTeacher].every((fn) => fn.mock.calls.length === 0)).toBe(true);
  });

  it('leaves records without id out of a list and writes the rest', () => {
    const { store, writer } = fixture();
    store.dispatch(schoolActions.setStudents([{ id: 'st1' }, { name: 'keyless' }]));
    expect(writer.bulkPut).toHaveBeenCalledWith('students', [{ id: 'st1' }], false);
    expect(warn).toHaveBeenCalledWith('[dbSyncMiddleware] Missing id on single record for', 'students', {
      name: 'keyless',
    });
  });

  it.each([
    ['an empty list', schoolActions.setClasses([])],
    ['a delete', schoolActions.deleteClass('c1')],
    ['an action outside the table', schoolActions.updateAward({ id: 'a1' })],
  ])('writes nothing for %s', (_name, action) => {
    const { store, writer } = fixture();
    store.dispatch(action);
    expect(writer.bulkPut).not.toHaveBeenCalled();
    expect(writer.put).not.toHaveBeenCalled();
  });

  it('logs a list that is not a list and writes nothing', () => {
    const { store, writer } = fixture();
    store.dispatch(schoolActions.setClasses({ id: 'c1' } as never));
    expect(warn).toHaveBeenCalledWith('[dbSyncMiddleware] Unexpected data type for', 'classes', 'object');
    expect(writer.bulkPut).not.toHaveBeenCalled();
  });

  it('returns at once and logs a failed write without rolling the state back', async () => {
    const { store, writer } = fixture();
    let fail!: (e: Error) => void;
    writer.putTeacher.mockReturnValueOnce(new Promise((_, reject) => (fail = reject)));
    store.dispatch(teacherActions.setTeacher({ id: 't1' }));
    expect(store.getState().teacher.teacher).toEqual({ id: 't1' });
    fail(new Error('disk full'));
    await vi.waitFor(() =>
      expect(error).toHaveBeenCalledWith(
        '[dbSyncMiddlewareTeacher] putTeacher() failed:',
        expect.objectContaining({ message: 'disk full' }),
      ),
    );
    expect(store.getState().teacher.teacher).toEqual({ id: 't1' });
  });

  it('drops quietly a write made while no local database is open (sign-up mirrors the school early)', async () => {
    const { store, writer } = fixture();
    const refused = Promise.reject(new DatabaseNotOpenError());
    writer.bulkPut.mockReturnValueOnce(refused);
    store.dispatch(schoolActions.setSubjects([{ id: 'sub1' }]));
    // The middleware's handler was attached first, so it has run once this one has.
    await refused.catch(() => {});
    expect(writer.bulkPut).toHaveBeenCalledTimes(1);
    expect(error).not.toHaveBeenCalled();
  });
});
