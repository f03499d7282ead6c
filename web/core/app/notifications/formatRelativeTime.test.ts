import { describe, expect, it } from 'vitest';
import { formatRelativeTime } from './formatRelativeTime';
import { displayType, entityTarget } from './notificationEntityRoutes';

const NOW = Date.parse('2026-03-10T12:00:00Z');
const ago = (ms: number) => new Date(NOW - ms).toISOString();

describe('formatRelativeTime', () => {
  it.each([
    [ago(59_000), 0, 'just now'],
    [ago(90_000), 0, '2m ago'],
    [ago(59 * 60_000), 0, '59m ago'],
    [ago(36 * 3_600_000), 0, '2d ago'],
    [ago(5 * 3_600_000), 0, '5h ago'],
    // A computer clock five minutes behind the server still shows a fresh entry as "just now".
    [ago(-300_000 + 10_000), 300_000, 'just now'],
    [null, 0, ''],
    ['not a time', 0, ''],
  ])('%s with offset %i reads %s', (time, offset, text) => {
    expect(formatRelativeTime(time, NOW, offset)).toBe(text);
  });

  it('shows a date for a week or more', () => {
    expect(formatRelativeTime(ago(8 * 86_400_000), NOW, 0)).toBe(new Date(NOW - 8 * 86_400_000).toLocaleDateString());
  });
});

describe('entityTarget', () => {
  it.each([
    [{ model: 'Question', id: 'q1' }, '/teacher/lessonNotes', '/teacher/questions/q1'],
    [{ model: 'Question', id: 'q1' }, '/admin/notifications', '/admin/questions/q1'],
    [{ model: 'SchemeOfWorkWeek', id: 'w' }, '/teacher', '/teacher/lessonNotes/schemeOfWork'],
    [{ model: 'LessonNote', id: 'n' }, '/non-teaching-staff', '/admin/curriculum/lesson-notes'],
    [{ model: 'Question', id: '../../settings' }, '/admin', '/admin/questions/..%2F..%2Fsettings'],
    // An administrator on the teachers' pages stays in the administrator's frame.
    [{ model: 'Question', id: 'q1' }, '/admin/staff/teachers/t1', '/admin/questions/q1'],
    [{ model: 'Invoice', id: 'i1' }, '/admin', null],
    [{ model: 'toString', id: 'i1' }, '/admin', null],
    [null, '/admin', null],
  ])('%j on %s opens %s', (entity, pathname, target) => {
    expect(entityTarget(entity, pathname)).toBe(target);
  });

  it.each([
    ['INFO', 'INFO'],
    ['ALERT', 'ALERT'],
    ['URGENT', 'INFO'],
    [undefined, 'INFO'],
  ])('shows type %s as %s', (type, shown) => {
    expect(displayType(type)).toBe(shown);
  });
});
