import { describe, expect, it } from 'vitest';
import { isClassPage, isRoleRoot } from './framePath';
import { normaliseTeacher, readStoredSession } from './frameRecords';
import { memoryStorage } from '@/core/app/testing/sessionFixtures';
import { parentPath } from '@/core/app/permissions/StaffAdminFrame';

describe('the page frame reads the path', () => {
  it.each([
    ['/admin', true, false],
    ['/teacher/', true, false],
    ['/non-teaching-staff', true, false],
    ['/teacher/admin', true, false],
    ['/non-teaching-staff/admin', true, false],
    ['/admin/students', false, false],
    ['/teacher/admin/fees', false, false],
    ['/admin/classes/c1/timetable', false, true],
    ['/teacher/class/c1', false, true],
    ['/admin/classesx', false, false],
  ])('%s: role root %s, class page %s', (path, root, classPage) => {
    expect(isRoleRoot(path)).toBe(root);
    expect(isClassPage(path)).toBe(classPage);
  });

  it.each([
    ['/teacher/admin/fees', '/teacher/admin'],
    ['/teacher/admin/website/home', '/teacher/admin/website'],
    ['/teacher/admin/fees/', '/teacher/admin'],
  ])('the way back from %s is %s', (path, back) => {
    expect(parentPath(path)).toBe(back);
  });
});

describe('frame records', () => {
  it.each([
    [{ schoolId: 's1', classSectionId: 'c1' }, 's1', 'c1'],
    [{ school: { id: 's2' }, class: { id: 'c2' } }, 's2', 'c2'],
    [{ school: 's3', class: 'c3' }, 's3', 'c3'],
    [{}, null, null],
  ])('normalises the teacher %j', (record, schoolId, classSectionId) => {
    expect(normaliseTeacher({ ...record, firstName: 'Ada' })).toMatchObject({
      schoolId,
      classSectionId,
      firstName: 'Ada',
    });
  });

  it.each([
    ['{"id":"t1","name":"Ada","type":"teacher"}', { id: 't1', name: 'Ada', type: 'teacher' }],
    ['{broken', null],
    ['"text"', null],
    [null, null],
  ])('reads the stored session %s', (text, session) => {
    expect(readStoredSession(memoryStorage(text == null ? {} : { auth: text }))).toEqual(session);
  });
});
