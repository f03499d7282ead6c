import { describe, expect, it } from 'vitest';
import type { ScheduledSlot } from '@/features/timetable';
import {
  attendanceFigures,
  attendancePill,
  classNameOf,
  displayName,
  greeting,
  lessonState,
  minutesOf,
  recentActivity,
  relativeTime,
  roleText,
  subjectNameOf,
  teacherCounters,
  todaysAttendance,
  todaysLessons,
} from './teacherHome';

const DAY_MS = 86_400_000;

describe('attendance figures', () => {
  it('counts marked, present, late and absent days and rounds the rate', () => {
    const records = [
      ...Array.from({ length: 5 }, () => ({ status: 'PRESENT', late: false })),
      { status: 'PRESENT', late: true },
      { status: 'PRESENT', late: 1 },
      { status: 'LATE', late: false },
      { status: 'ABSENT' },
      { status: 'NOT_MARKED' },
    ];
    expect(attendanceFigures(records)).toEqual({ marked: 9, present: 7, late: 3, absent: 1, rate: 78 });
  });

  it('has no rate while nothing is marked', () => {
    expect(attendanceFigures([{ status: 'NOT_MARKED' }]).rate).toBeNull();
    expect(attendanceFigures([]).rate).toBeNull();
  });

  it("finds today's record by the UTC date, whatever form the date is stored in", () => {
    const now = new Date('2026-03-04T23:30:00Z');
    const records = [
      { id: 'a', date: '2026-03-03T00:00:00.000Z' },
      { id: 'b', date: '2026-03-04' },
      { id: 'c', date: 'not a date' },
    ];
    expect(todaysAttendance(records, now)?.id).toBe('b');
    expect(todaysAttendance(records.slice(0, 1), now)).toBeNull();
  });

  it.each([
    ['PRESENT', 'Present'],
    ['ON_LEAVE', 'Leave'],
    ['NOT_MARKED', '—'],
    ['SICK_LEAVE', 'SICK_LEAVE'],
  ])('shows %s as the pill "%s"', (status, pill) => {
    expect(attendancePill(status)).toBe(pill);
  });
});

describe('lesson times', () => {
  it.each([
    ['12:00 AM', 0],
    ['12:00 PM', 720],
    ['08:30 AM', 510],
    ['01:05 PM', 785],
    ['half past eight', 0],
    [null, 0],
  ])('reads %s as %i minutes after midnight', (text, minutes) => {
    expect(minutesOf(text)).toBe(minutes);
  });

  const lesson = { timeStart: '10:00 AM', timeEnd: '10:40 AM' };
  it.each([
    [9 * 60 + 59, null],
    [10 * 60, 'now'],
    [10 * 60 + 39.5, 'now'],
    [10 * 60 + 40, 'done'],
    [11 * 60, 'done'],
  ])('at minute %d a 10:00 to 10:40 lesson is %s', (minute, state) => {
    expect(lessonState(lesson, minute)).toBe(state);
  });

  it('never calls a lesson with unreadable times "Now", and sorts it first', () => {
    expect(lessonState({ timeStart: 'soon', timeEnd: '11:00 AM' }, 10 * 60)).toBeNull();
    expect(lessonState({ timeStart: '09:00 AM', timeEnd: '??' }, 10 * 60)).toBeNull();
    const slot = (period: number, timeStart: string | null, timeEnd: string | null) =>
      ({ period, timeStart, timeEnd, day: 'WEDNESDAY' }) as ScheduledSlot;
    const days = [
      { day: 'TUESDAY', periods: [slot(9, '08:00 AM', '08:40 AM')] },
      {
        day: 'WEDNESDAY',
        periods: [slot(3, '10:00 AM', '10:40 AM'), slot(1, '08:00 AM', '08:40 AM'), slot(2, 'x', 'y')],
      },
    ];
    // A Wednesday, 10:15 in Lagos.
    const wednesday = new Date('2026-03-04T09:15:00Z');
    const lessons = todaysLessons(days, wednesday, false, 'Africa/Lagos');
    expect(lessons.map((l) => [l.slot.period, l.state])).toEqual([
      [2, null],
      [1, 'done'],
      [3, 'now'],
    ]);
    expect(todaysLessons(days, wednesday, true, 'Africa/Lagos')).toEqual([]);
    expect(todaysLessons(days, new Date('2026-03-07T09:15:00Z'), false, 'Africa/Lagos')).toEqual([]);
  });

  // The check-in rules read the school's clock; so does the list, whatever zone this computer is in.
  it.each([
    ['Lagos, where 10:19 UTC is 11:19', 'Africa/Lagos', '2026-03-04T10:19:00Z', 'now', null],
    ['UTC', 'UTC', '2026-03-04T10:19:00Z', null, null],
    ['Lagos just before midnight UTC, already Thursday there', 'Africa/Lagos', '2026-03-04T23:30:00Z', null, 'x'],
  ])("reads the lessons on the school's clock: %s", (_, zone, instant, fifth, thursday) => {
    const days = [
      {
        day: 'WEDNESDAY',
        periods: [{ period: 5, timeStart: '11:00', timeEnd: '11:40', day: 'WEDNESDAY' } as ScheduledSlot],
      },
      {
        day: 'THURSDAY',
        periods: [{ period: 1, timeStart: '08:00', timeEnd: '08:40', day: 'THURSDAY' } as ScheduledSlot],
      },
    ];
    const lessons = todaysLessons(days, new Date(instant), false, zone);
    expect(lessons.map((l) => l.slot.day)).toEqual([thursday ? 'THURSDAY' : 'WEDNESDAY']);
    if (!thursday) expect(lessons[0].state).toBe(fifth);
  });
});

describe('recent activity', () => {
  const now = new Date('2026-03-04T12:00:00Z');
  const ago = (ms: number) => new Date(now.getTime() - ms).toISOString();

  it('lists the last 30 days newest first, at most eight', () => {
    const assignments = [
      { id: 'old', title: 'Old homework', status: 'CLOSED', updatedAt: ago(31 * DAY_MS) },
      { id: 'new', title: 'Fractions', status: 'PUBLISHED', updatedAt: ago(60_000) },
    ];
    const log = [
      { id: 'q1', description: 'Created Mathematics JSS 1 paper', createdAt: ago(2 * DAY_MS) },
      { id: 'q2', description: null, createdAt: ago(DAY_MS) },
    ];
    expect(recentActivity(assignments, log, now)).toEqual([
      { kind: 'assignment', id: 'assignment-new', label: 'Fractions', detail: 'PUBLISHED', time: ago(60_000) },
      { kind: 'question', id: 'question-q2', label: 'Question set', detail: 'Question bank', time: ago(DAY_MS) },
      {
        kind: 'question',
        id: 'question-q1',
        label: 'Created Mathematics JSS 1 paper',
        detail: 'Question bank',
        time: ago(2 * DAY_MS),
      },
    ]);
    const many = Array.from({ length: 12 }, (_, i) => ({
      id: `q${i}`,
      description: `Set ${i}`,
      createdAt: ago(i * 1000),
    }));
    expect(recentActivity([], many, now).map((e) => e.label)).toEqual(many.slice(0, 8).map((e) => e.description));
  });

  it.each([
    [30_000, 'just now'],
    [5 * 60_000 + 59_000, '5m ago'],
    [3 * 3_600_000 + 1, '3h ago'],
    [2 * DAY_MS + 23 * 3_600_000, '2d ago'],
  ])('%i ms ago reads "%s"', (ms, text) => {
    expect(relativeTime(ago(ms), now)).toBe(text);
  });
});

describe('names and labels', () => {
  it.each([
    [new Date(2026, 2, 4, 11, 59), 'Good morning'],
    [new Date(2026, 2, 4, 12, 0), 'Good afternoon'],
    [new Date(2026, 2, 4, 17, 0), 'Good evening'],
  ])('greets at %s with "%s"', (now, text) => {
    expect(greeting(now)).toBe(text);
  });

  const classes = [
    { name: 'JSS 1', classNum: 0 },
    { name: 'JSS 2', class: 1 },
  ];
  it.each([
    [0, 'JSS 1'],
    [1, 'JSS 2'],
    [3, 'Class 3'],
  ])('names class number %i "%s"', (number, name) => {
    expect(classNameOf(number, classes)).toBe(name);
  });

  it.each([
    [{ subject: { name: 'basic science' }, name: 'ignored' }, 'Basic Science'],
    [{ name: 'ict' }, 'ICT'],
    [{ subject: null }, 'Subject'],
  ])('names the subject entry %j "%s"', (entry, name) => {
    expect(subjectNameOf(entry)).toBe(name);
  });

  it.each([
    ['LAB_TECHNICIAN', 'LAB TECHNICIAN'],
    ['Librarian', 'Librarian'],
    [undefined, ''],
  ])('shows the role %s as "%s"', (role, text) => {
    expect(roleText(role)).toBe(text);
  });

  it.each([
    [{ firstName: 'ada', lastName: 'OBI', title: 'Dr' }, 'Dr Ada Obi'],
    [{}, 'there'],
    [null, 'there'],
  ])('welcomes %j as "%s"', (person, name) => {
    expect(displayName(person, 'there')).toBe(name);
  });
});

describe('counters', () => {
  const sources = {
    classSectionId: 'sec1',
    students: { read: 20, total: 20 },
    questions: 4,
    counts: { approved: 1, pending: 2 },
    assignments: [{ status: 'PUBLISHED', isOverdue: 1 }, { status: 'PUBLISHED' }, { status: 'DRAFT' }],
    lessonNotes: 0,
    figures: { marked: 0, present: 0, late: 0, absent: 0, rate: null },
    subjects: 2,
  };
  const view = (counters: ReturnType<typeof teacherCounters>) =>
    Object.fromEntries(counters.map((c) => [c.label, [c.value, c.detail ?? null, c.to ?? null]]));

  it('sums up the teacher\'s records, each counter but "Subjects" opening its screen', () => {
    expect(view(teacherCounters(sources))).toEqual({
      Students: ['20', 'in your class', '/teacher/class/sec1/students'],
      Questions: ['4', '1 approved · 2 pending', '/teacher/questions'],
      Assignments: ['3', '2 active · 1 overdue', '/teacher/assignments'],
      'Lesson Notes': ['0', null, '/teacher/lessonNotes'],
      'Attendance rate': ['—', '0 present · 0 late', '/teacher/attendance'],
      Subjects: ['2', null, null],
    });
  });

  it("gives a teacher without a class the store's total of students, leading nowhere", () => {
    const counters = teacherCounters({ ...sources, classSectionId: '', students: { read: 0, total: 0 } });
    expect(view(counters).Students).toEqual(['0', 'in your class', null]);
  });
});
