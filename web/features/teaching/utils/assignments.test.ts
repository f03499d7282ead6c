import { describe, expect, it } from 'vitest';
import type { AssignmentQuestion } from '../types';
import {
  assignmentStatusBadge,
  formatDueLabel,
  formatOpensLabel,
  markSubmissionsGraded,
  maxScoreOf,
  readDateMs,
  shortDate,
  stripTextColours,
  submissionStatusBadge,
  toAssignmentQuestionInput,
  toLocalAssignment,
  withEntry,
} from './assignments';

const NOW = Date.UTC(2031, 0, 6, 12);
const HOUR = 3_600_000;

describe('formatDueLabel', () => {
  it.each([
    [NOW + 36 * HOUR, 'Due in 2d'],
    [NOW + 24 * HOUR, 'Due tomorrow'],
    // The rounding reaches 0.
    [NOW - 12 * HOUR, 'Due today'],
    [NOW - 30 * HOUR, '1d overdue'],
    [NOW - 72 * HOUR, '3d overdue'],
    [String(NOW + 36 * HOUR), 'Due in 2d'],
    [null, '—'],
    ['not a date', '—'],
  ])('%j gives %s', (due, label) => expect(formatDueLabel(due, NOW)).toBe(label));
});

describe('formatOpensLabel', () => {
  it.each([
    [null, ''],
    ['soon', ''],
    [new Date(NOW - HOUR).toISOString(), ''],
    [new Date(NOW).toISOString(), ''],
  ])('%j gives nothing', (opensAt, label) => expect(formatOpensLabel(opensAt, NOW)).toBe(label));

  it('names the weekday, day, month and time of an opening still ahead', () => {
    const at = new Date(2031, 0, 7, 9, 5);
    expect(formatOpensLabel(at.toISOString(), NOW)).toBe('Opens Tue 7 Jan, 09:05');
    expect(formatOpensLabel(String(at.getTime()), NOW)).toBe('Opens Tue 7 Jan, 09:05');
  });
});

describe('reading the server’s dates', () => {
  const iso = '2031-01-05T09:30:00.000Z';
  it.each([
    ['ISO text', iso],
    ['millisecond digits', String(Date.parse(iso))],
    ['a number', Date.parse(iso)],
  ])('%s read the same time', (_, value) => {
    expect(readDateMs(value)).toBe(Date.parse(iso));
    expect(shortDate(value)).toBe('05 Jan 2031');
  });

  it.each([
    [null, '—'],
    ['', '—'],
    ['someday', 'someday'],
  ])('%j shows as %s', (value, text) => expect(shortDate(value)).toBe(text));
});

describe('toLocalAssignment', () => {
  it('keeps ISO text, turns millisecond digits into ISO text and clears what does not read', () => {
    const local = toLocalAssignment({
      id: 'a1',
      title: 'Sums',
      dueDate: '2031-01-05T09:30:00.000Z',
      opensAt: String(Date.UTC(2031, 0, 1)),
      updatedAt: 'yesterday',
      subject: { id: 's1', name: 'Mathematics' },
    });
    expect(local).toEqual({
      id: 'a1',
      title: 'Sums',
      dueDate: '2031-01-05T09:30:00.000Z',
      opensAt: '2031-01-01T00:00:00.000Z',
      updatedAt: null,
      subject: { id: 's1', name: 'Mathematics' },
    });
  });

  it.each([[0], [-5], [null], ['']])('reads %j as no date', (value) => {
    expect(toLocalAssignment({ id: 'a', title: 't', dueDate: value }).dueDate).toBeNull();
  });
});

describe('badges', () => {
  it.each([
    ['DRAFT', 'Draft', '#D97706'],
    ['PUBLISHED', 'Published', '#2563EB'],
    ['CLOSED', 'Closed', '#64748B'],
    ['ARCHIVED', 'Archived', '#94A3B8'],
    ['REVIEW', 'REVIEW', '#64748B'],
  ])('assignment %s reads %s in %s', (status, label, color) =>
    expect(assignmentStatusBadge(status)).toEqual({ label, color }),
  );

  it.each([
    ['pending', 'Not submitted', '#94A3B8'],
    ['SUBMITTED', 'Submitted', '#2563EB'],
    ['Graded', 'Graded', '#059669'],
    ['returned', 'Returned', '#7C3AED'],
    ['lost', 'lost', '#64748B'],
  ])('submission %s reads %s in %s', (status, label, color) =>
    expect(submissionStatusBadge(status)).toEqual({ label, color }),
  );
});

describe('marks', () => {
  it('is out of 100 without total points', () => {
    expect([maxScoreOf({}), maxScoreOf({ totalPoints: null }), maxScoreOf({ totalPoints: 20 })]).toEqual([
      100, 100, 20,
    ]);
  });

  it('replaces a student’s mark found by studentId or by student', () => {
    const entries = [
      { student: { id: 's1' }, score: 2 },
      { studentId: 's2', score: 5 },
    ];
    expect(withEntry(entries, { studentId: 's1', score: 9 })).toEqual([{ studentId: 's1', score: 9 }, entries[1]]);
    expect(withEntry(entries, { student: { id: 's3' }, score: 1 })).toHaveLength(3);
  });

  it('marks the submissions of graded students, leaving one already graded as it was', () => {
    const submissions = [
      { id: 'a', studentId: 's1', status: 'submitted' },
      { id: 'b', student: { id: 's2' }, status: 'GRADED', gradeId: { id: 'old' } },
      { id: 'c', studentId: 's3', status: 'submitted' },
    ];
    const entries = [
      { studentId: 's1', gradeId: { id: 'g1' } },
      { studentId: 's2', gradeId: { id: 'g2' } },
    ];
    expect(markSubmissionsGraded(submissions, entries)).toEqual([
      { id: 'a', studentId: 's1', status: 'graded', gradeId: { id: 'g1' } },
      submissions[1],
      submissions[2],
    ]);
  });
});

describe('toAssignmentQuestionInput', () => {
  const question: AssignmentQuestion = {
    id: 'AQ1a2',
    question: '<p>2 + 2</p>',
    questionType: 'MCQ',
    difficulty: '',
    options: [{ option: '4', image: '' }, { option: '5', image: 'https://x/p.png' }, 'six'],
    answer: '4',
    explanation: '',
    points: '3',
    topic: '',
    section: 'A',
  };

  it('leaves empty optional fields out and gives the points as a number', () => {
    expect(toAssignmentQuestionInput(question)).toEqual({
      id: 'AQ1a2',
      question: '<p>2 + 2</p>',
      questionType: 'MCQ',
      difficulty: '',
      options: [{ option: '4' }, { option: '5', image: 'https://x/p.png' }, { option: 'six' }],
      answer: '4',
      explanation: '',
      points: 3,
      section: 'A',
    });
  });

  it('leaves an empty difficulty and explanation out for the detail screen’s edit, and an empty id always', () => {
    const input = toAssignmentQuestionInput({ ...question, id: '' }, { omitEmptyDifficulty: true });
    expect(input).not.toHaveProperty('difficulty');
    expect(input).not.toHaveProperty('explanation');
    expect(input).not.toHaveProperty('id');
  });
});

describe('stripTextColours', () => {
  it.each([
    // White text without a background takes the page's colour.
    ['<span style="color: #ffffff">x</span>', '<span>x</span>'],
    [
      '<span style="color:#fff; background-color: yellow">x</span>',
      '<span style="background-color: yellow; color: #0f172a">x</span>',
    ],
    ["<p style='font-weight: bold; COLOR: red'>x</p>", "<p style='font-weight: bold'>x</p>"],
    ['<span style="background: #000">x</span>', '<span style="background: #000; color: #0f172a">x</span>'],
    ['<font color="white" size="2">x</font>', '<font size="2">x</font>'],
    ['<p>plain</p>', '<p>plain</p>'],
    [null, ''],
  ])('%j becomes %j', (html, out) => expect(stripTextColours(html)).toBe(out));
});
