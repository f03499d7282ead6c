import { describe, expect, it } from 'vitest';
import {
  dayText,
  deletionNotice,
  isRecordId,
  licenceExpiryNote,
  maskAccountNumber,
  mergeNonTeachingRecord,
  mergeTeacherRecord,
  openableUrl,
  ratingStars,
  recentAttendanceList,
  removalFailure,
  removalName,
  storedNonTeachingCopy,
  storedTeacherCopy,
} from './staffDetail';

describe('the shown teacher record', () => {
  it.each([
    ['server value wins', { phone: '1' }, { phone: '2' }, 'phone', '2'],
    ['null on the server falls back', { phone: '1' }, { phone: null }, 'phone', '1'],
    ['absent on the server falls back', { phone: '1' }, {}, 'phone', '1'],
    ['false on the server still wins', { isActive: true }, { isActive: false }, 'isActive', false],
    ['empty text on the server still wins', { phone: '1' }, { phone: '' }, 'phone', ''],
    ['neither gives null', {}, {}, 'phone', null],
    ['server list wins', { permissions: ['A'] }, { permissions: [] }, 'permissions', []],
    ['local list when the server has none', { permissions: ['A'] }, { permissions: null }, 'permissions', ['A']],
    ['no list anywhere is empty', {}, {}, 'documents', []],
    ['server object wins', { school: { id: 'l' } }, { school: { id: 's' } }, 'school', { id: 's' }],
    ['no object is none', {}, {}, 'class', null],
    ['server attendance', { recentAttendance: [1] }, { attendanceRecords: [2, 3] }, 'attendanceRecords', [2, 3]],
    ['local recent attendance', { recentAttendance: [1] }, {}, 'attendanceRecords', [1]],
    ['deleted from the server', { _deleted: false }, { _deleted: true }, 'deleted', true],
    ['deleted from the local copy', { _deleted: true }, {}, 'deleted', true],
    ['not deleted by default', {}, {}, 'deleted', false],
    [
      'push devices of the server',
      { pushSubscriptions: [1] },
      { pushSubscriptions: [1, 2] },
      'pushSubscriptionCount',
      2,
    ],
    ['push devices of the local copy', { pushSubscriptions: [1] }, {}, 'pushSubscriptionCount', 1],
    ['no push devices', {}, {}, 'pushSubscriptionCount', 0],
    ['subjects counted locally first', { noOfSubjects: 4 }, { subjects: [1] }, 'noOfSubjects', 4],
    ['subjects counted from the server', {}, { subjects: [1, 2] }, 'noOfSubjects', 2],
    ['questions from the local count', { noOfQuestions: 7, questionCount: 3 }, { questions: [] }, 'noOfQuestions', 7],
    ['questions from the local question count', { questionCount: 3 }, { questions: [1] }, 'noOfQuestions', 3],
    ['questions from the server', {}, { questions: [1] }, 'noOfQuestions', 1],
    ['students only locally', {}, {}, 'noOfStudents', null],
  ])('%s', (_, local, server, key, expected) => {
    expect(mergeTeacherRecord(local, server)?.[key]).toEqual(expected);
  });

  it('is absent when neither copy exists, and built from either one alone', () => {
    expect(mergeTeacherRecord(null, null)).toBeNull();
    expect(mergeTeacherRecord({ id: 'a', firstName: 'Ada' }, null)?.firstName).toBe('Ada');
    expect(mergeTeacherRecord(null, { id: 'a', firstName: 'Bea' })?.firstName).toBe('Bea');
  });
});

describe('the shown non-teaching staff record', () => {
  it.each([
    ['supervisor of the server', { supervisor: { id: 'l' } }, { supervisor: { id: 's' } }, 'supervisor', { id: 's' }],
    ['supervisor of the local copy', { supervisor: { id: 'l' } }, { supervisor: null }, 'supervisor', { id: 'l' }],
    ['attendance from the records only', { recentAttendance: [1] }, {}, 'attendanceRecords', []],
    ['equipment of the local copy', { assignedEquipment: [1] }, {}, 'assignedEquipment', [1]],
    ['licence of the server', { license: { number: 'a' } }, { license: { number: 'b' } }, 'license', { number: 'b' }],
  ])('%s', (_, local, server, key, expected) => {
    expect(mergeNonTeachingRecord(local, server)?.[key]).toEqual(expected);
  });
});

describe('licence expiry', () => {
  const now = Date.UTC(2026, 11, 15, 12);
  const day = 86_400_000;
  it.each([
    ['30 days ahead', new Date(now + 30 * day).toISOString(), ' (expiring soon)', 'amber'],
    ['yesterday', new Date(now - day).toISOString(), ' (expired)', 'red'],
    ['just under the warning span', new Date(now + 5_184_000_000 - 1).toISOString(), ' (expiring soon)', 'amber'],
    ['exactly the warning span', new Date(now + 5_184_000_000).toISOString(), '', 'plain'],
    ['a year ahead', new Date(now + 365 * day).toISOString(), '', 'plain'],
  ])('%s', (_, expiry, suffix, tone) => {
    expect(licenceExpiryNote(expiry, now)).toEqual({ suffix, tone });
  });

  it.each([[null], [undefined], [''], ['not a date']])('%j is not set', (expiry) => {
    expect(licenceExpiryNote(expiry, now)).toBeNull();
  });
});

describe('account number mask', () => {
  it.each([
    ['1234', '1234'],
    ['12', '12'],
    ['0123456789', '•••• •••• 6789'],
    ['12345', '•••• •••• 2345'],
    [null, ''],
  ])('%j shows as %j', (value, shown) => {
    expect(maskAccountNumber(value)).toBe(shown);
  });
});

describe('rating stars', () => {
  it.each([
    [3.6, { filled: 4, text: '3.6 / 5' }],
    [3.4, { filled: 3, text: '3.4 / 5' }],
    [5, { filled: 5, text: '5.0 / 5' }],
    [0, { filled: 0, text: '0.0 / 5' }],
    [null, null],
    [undefined, null],
  ])('%j gives %j', (value, expected) => {
    expect(ratingStars(value)).toEqual(expected);
  });
});

describe('recent attendance', () => {
  it.each([
    [12, 10, ' (12)'],
    [3, 3, ' (3)'],
    [0, 0, ''],
  ])('%i records list %i with %j', (count, listed, countText) => {
    const list = recentAttendanceList(Array.from({ length: count }, (_, i) => i));
    expect(list.shown).toHaveLength(listed);
    expect(list.shown[0]).toBe(count ? 0 : undefined);
    expect(list.countText).toBe(countText);
  });
});

describe('removal', () => {
  it.each([
    [{ firstName: 'Ada', lastName: 'Obi' }, 'Ada Obi'],
    [{ firstName: 'Ada', lastName: '' }, 'Ada'],
    [{ firstName: ' ', lastName: null }, 'this person'],
  ])('names %j as %j', (staff, name) => {
    expect(removalName(staff)).toBe(name);
  });

  it.each([
    ['success', { success: true, message: 'done' }, null, null],
    ['refused with a message', { success: false, message: 'Not allowed.' }, null, 'Not allowed.'],
    ['refused without a message', { success: false }, null, 'Could not remove this staff member.'],
    ['no answer', null, null, 'Could not remove this staff member.'],
    ['success not true', { success: 'yes' }, null, 'Could not remove this staff member.'],
    ['thrown', undefined, 'Network error', 'Network error'],
  ])('%s', (_, answer, thrown, expected) => {
    expect(removalFailure(answer, thrown)).toBe(expected);
  });
});

describe('links and ids', () => {
  it.each([
    ['https://example.org/a.pdf', 'https://example.org/a.pdf'],
    ['http://example.org/', 'http://example.org/'],
    ['javascript:alert(1)', null],
    ['file:///etc/passwd', null],
    ['not a url', null],
    [null, null],
  ])('%j opens as %j', (value, expected) => {
    expect(openableUrl(value)).toBe(expected);
  });

  it.each([
    ['0123456789abcdef01234567', true],
    ['0123456789ABCDEF01234567', true],
    ['0123456789abcdef0123456', false],
    ['0123456789abcdef0123456g', false],
    ['../etc', false],
    [undefined, false],
  ])('%j is a record id: %s', (id, expected) => {
    expect(isRecordId(id)).toBe(expected);
  });
});

describe('the local copy a server answer refreshes', () => {
  const answer = {
    id: 'a',
    firstName: 'Ada',
    specialization: 'Maths',
    shift: 'NIGHT',
    supervisor: { id: 's' },
    phone: null,
    subjects: [{ id: 'x' }],
    __typename: 'TeacherDetail',
  };
  it.each([
    ['teacher', storedTeacherCopy, { id: 'a', firstName: 'Ada', specialization: 'Maths', phone: null }],
    [
      'non-teaching',
      storedNonTeachingCopy,
      { id: 'a', firstName: 'Ada', shift: 'NIGHT', supervisor: { id: 's' }, phone: null },
    ],
  ])('%s keeps its listed fields only', (_, pick, expected) => {
    expect(pick(answer)).toEqual(expected);
  });

  it.each([[null], [{ firstName: 'No id' }], ['text']])('%j gives nothing to write', (value) => {
    expect(storedTeacherCopy(value)).toBeNull();
  });
});

describe('dates', () => {
  it.each([
    ['2026-02-03T00:00:00.000Z', '03 Feb 2026'],
    // Read in UTC: late on the 3rd in UTC stays the 3rd wherever the computer is.
    ['2026-02-03T23:30:00.000Z', '03 Feb 2026'],
    ['not a date', ''],
    [null, ''],
  ])('%j reads %j', (value, text) => {
    expect(dayText(value)).toBe(text);
  });

  it.each([
    [null, 'This teacher record has been soft-deleted.'],
    [
      '2026-02-03T12:00:00.000Z',
      `This teacher record has been soft-deleted on ${dayText('2026-02-03T12:00:00.000Z', true)}.`,
    ],
  ])('soft-deleted at %j', (deletedAt, text) => {
    expect(deletionNotice('teacher', deletedAt)).toBe(text);
  });
});
