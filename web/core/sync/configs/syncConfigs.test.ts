import { ADMIN_SYNC_ROWS, TEACHER_SYNC_ROWS } from '@qen/contract';
import { Kind, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { ADMIN_SYNC_DOCUMENTS } from '../documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '../documents/listDocuments';
import { TEACHER_SYNC_DOCUMENTS } from '../documents/teacherSyncDocuments';
import { adminSyncConfigs, staffSyncConfigs, syncConfigRows, teacherSyncConfigs } from './syncConfigs';

const rootFieldOf = (document: DocumentNode) => {
  const operation = document.definitions.find((d) => d.kind === Kind.OPERATION_DEFINITION);
  const field = operation?.kind === Kind.OPERATION_DEFINITION ? operation.selectionSet.selections[0] : undefined;
  return field?.kind === Kind.FIELD ? field.name.value : undefined;
};

const admin = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS);
const teacher = teacherSyncConfigs(TEACHER_SYNC_DOCUMENTS, LIST_DOCUMENTS);
const byRole = { admin, teacher, staff: staffSyncConfigs() } as const;

describe('sync configurations', () => {
  it.each([
    ['admin', 65, 59],
    ['teacher', 32, 18],
    ['staff', 0, 0],
  ] as const)('the %s role syncs %i stores and pushes %i', (role, stores, pushed) => {
    const configs = byRole[role];
    expect(configs).toHaveLength(stores);
    expect(configs.filter((c) => c.syncMutation)).toHaveLength(pushed);
    expect(new Set(configs.map((c) => c.storeName)).size).toBe(stores);
  });

  it.each([
    ...admin.map((c, i) => ['admin', c.storeName, i] as const),
    ...teacher.map((c, i) => ['teacher', c.storeName, i] as const),
  ])('%s %s: the pull, push and fetch documents answer under the named root fields', (role, _store, index) => {
    const config = byRole[role][index];
    expect(rootFieldOf(config.syncQuery)).toBe(config.syncName);
    expect(rootFieldOf(config.query)).toBe(config.queryName);
    if (config.syncMutation) expect(rootFieldOf(config.syncMutation)).toMatch(/^sync/);
  });

  it.each([
    ['admin', 'school'],
    ['admin', 'subject_assignments'],
    ['admin', 'events'],
    ['admin', 'equipment'],
    ['teacher', 'schools'],
    ['teacher', 'subject_assignments'],
    ['teacher', 'assignments'],
  ])('%s %s has no list document: the fetch runs the pull and reads its own root field', (role, store) => {
    const config = byRole[role as 'admin' | 'teacher'].find((c) => c.storeName === store)!;
    expect(config.query).toBe(config.syncQuery);
    expect(config.queryName).toBe(config.syncName);
  });

  it('without a list set every fetch runs the pull under the pull root field', () => {
    for (const config of adminSyncConfigs(ADMIN_SYNC_DOCUMENTS)) {
      expect(config.query).toBe(config.syncQuery);
      expect(config.queryName).toBe(config.syncName);
    }
  });

  it.each([
    [
      'staff movement logs pull under their own root field',
      'admin',
      'staff_movement_logs',
      'getStaffMovementLogChanges',
      'syncStaffMovementLog',
    ],
    [
      'continuity incidents push',
      'admin',
      'continuity_incidents',
      'getContinuityIncidentChanges',
      'syncContinuityIncident',
    ],
    ['administrator lesson notes are pull-only', 'admin', 'lesson_notes', 'getAdminLessonNoteChanges', null],
    ['a teacher never pushes students', 'teacher', 'students', 'getTeacherStudentChanges', null],
    ['the teacher profile is pushed', 'teacher', 'teachers', 'getTeacherProfileChanges', 'syncTeacherProfile'],
  ] as const)('%s', (_name, role, store, pullRoot, pushRoot) => {
    const config = byRole[role].find((c) => c.storeName === store)!;
    expect(config.syncName).toBe(pullRoot);
    expect(config.syncMutation ? rootFieldOf(config.syncMutation) : null).toBe(pushRoot);
  });

  it('starts with the school and keeps the order of a full sync', () => {
    expect(admin.slice(0, 3).map((c) => c.storeName)).toEqual(['school', 'subjects', 'subject_assignments']);
    expect(admin[admin.length - 1].storeName).toBe('continuity_incidents');
    expect(teacher[0].storeName).toBe('schools');
  });

  it('names a missing pull document instead of building a broken configuration', () => {
    expect(() => adminSyncConfigs({})).toThrow('Sync configuration "school": no pull document GET_SCHOOL_CHANGES');
  });
});

describe('sync configuration rows', () => {
  it('follow the contract rows in order, with their operations and the store list query', () => {
    const rows = syncConfigRows('admin', ADMIN_SYNC_ROWS);
    expect(rows.map(([store]) => store)).toEqual(
      ADMIN_SYNC_ROWS.map(([store]) => store).filter((store) => store !== 'assets' && store !== 'staff'),
    );
    expect(rows.find(([store]) => store === 'subjects')).toEqual([
      'subjects',
      'GetSubjectChanges',
      'SyncSubject',
      ['GET_SUBJECTS', 'subjects'],
    ]);
    // A pull answered on a root field of its own keeps its operation's name.
    expect(rows.find(([store]) => store === 'staff_movement_logs')).toEqual([
      'staff_movement_logs',
      'GetStaffMovementChanges',
      'SyncStaffMovementLog',
      null,
    ]);
  });

  it('refuse a synced store the contract gives no pull', () => {
    const rows = TEACHER_SYNC_ROWS.map((row) => (row[0] === 'schools' ? (['schools', null, null] as const) : row));
    expect(() => syncConfigRows('teacher', rows)).toThrow(
      `Sync configuration "schools": the teacher's contract row has no pull`,
    );
  });

  it('refuse a synced store the contract has no row for', () => {
    const rows = TEACHER_SYNC_ROWS.filter(([store]) => store !== 'cass' && store !== 'exams');
    expect(() => syncConfigRows('teacher', rows)).toThrow(
      'Sync configuration: no teacher contract row for cass, exams',
    );
  });
});
