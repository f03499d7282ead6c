import { afterEach, describe, expect, it } from 'vitest';
import type { Assignment } from '../types';
import {
  cardScore,
  chosenDay,
  classDueLabel,
  classRowOf,
  dayBounds,
  localDayText,
  scoreColour,
  studentRowState,
  typeLabel,
} from './assignmentViews';

const HOUR = 3_600_000;
const zoneBefore = process.env.TZ;
afterEach(() => {
  process.env.TZ = zoneBefore;
});

describe('the class view’s day', () => {
  it.each(['UTC', 'Africa/Lagos', 'Pacific/Kiritimati', 'America/Los_Angeles'])(
    'in %s keeps an assignment due at 23:30 local on its own day',
    (zone) => {
      process.env.TZ = zone;
      const day = chosenDay('custom', '2031-03-10');
      const { from, until } = dayBounds(day);
      const due = new Date(2031, 2, 10, 23, 30).toISOString();
      const nextMorning = new Date(2031, 2, 11, 0, 30).toISOString();
      expect(localDayText(day)).toBe('2031-03-10');
      expect(due >= from && due < until).toBe(true);
      expect(nextMorning >= from && nextMorning < until).toBe(false);
      expect(Date.parse(until) - Date.parse(from)).toBe(24 * HOUR);
    },
  );

  it('counts yesterday and tomorrow from local midnight, and a cleared custom date as today', () => {
    process.env.TZ = 'Pacific/Kiritimati';
    const now = new Date(2031, 0, 1, 0, 15);
    expect(localDayText(chosenDay('yesterday', '', now))).toBe('2030-12-31');
    expect(localDayText(chosenDay('tomorrow', '', now))).toBe('2031-01-02');
    expect(localDayText(chosenDay('custom', '', now))).toBe('2031-01-01');
  });

  it.each([
    [null, ''],
    [-1 * 24 * HOUR, 'Overdue yesterday'],
    [-2 * 24 * HOUR, '2d overdue'],
    [-12 * HOUR + 1, 'Due today'],
    [20 * HOUR, 'Due tomorrow'],
    [60 * HOUR, 'Due in 3d'],
  ])('labels a due date %s ms away "%s"', (offset, label) => {
    const now = Date.UTC(2031, 2, 10, 12);
    expect(classDueLabel(offset === null ? null : new Date(now + offset).toISOString(), now)).toBe(label);
  });

  it('reads a row’s class kept as JSON text and its type', () => {
    const row = classRowOf({
      id: 'a',
      title: 'x',
      class: JSON.stringify({ id: 'c', section: 'B', class: { name: 'JSS 1' } }) as never,
      type: 'ESSAY',
      dueDate: String(Date.UTC(2031, 2, 10)),
    });
    expect(row.class?.displayName).toBe('JSS 1 B');
    expect(row.assignmentType).toBe('ESSAY');
    expect(row.dueDate).toBe('2031-03-10T00:00:00.000Z');
  });
});

describe('the student tab', () => {
  const now = Date.UTC(2031, 2, 10);
  const base: Assignment = {
    id: 'a',
    title: 'x',
    status: 'PUBLISHED',
    totalPoints: 20,
    dueDate: '2031-03-01T00:00:00Z',
  };
  it.each([
    [
      'late but graded',
      {
        submissions: [{ studentId: 's', status: 'graded', isLate: true }],
        gradeEntries: [{ studentId: 's', score: 13, maxScore: 20, percentage: 65 }],
      },
      'Graded',
      '13 / 20 (65%)',
    ],
    [
      'handed in late, not graded',
      { submissions: [{ student: { id: 's' }, status: 'submitted', isLate: true }] },
      'Submitted late',
      '—',
    ],
    ['handed in on time', { submissions: [{ studentId: 's', status: 'SUBMITTED', isLate: false }] }, 'Submitted', '—'],
    ['not handed in, past due', { submissions: [{ studentId: 's', status: 'pending' }] }, 'Overdue', '—'],
    ['not handed in, not yet due', { dueDate: '2031-04-01T00:00:00Z' }, 'Not submitted', '—'],
    [
      'marked without a percentage, out of the total',
      { gradeEntries: [{ student: { id: 's' }, score: 15 }] },
      'Graded',
      '15 / 20 (75%)',
    ],
    ['marked out of nothing', { gradeEntries: [{ studentId: 's', score: 3, maxScore: 0 }] }, 'Graded', '3 / 0 (—)'],
    ['another student’s mark', { gradeEntries: [{ studentId: 'other', score: 3 }] }, 'Overdue', '—'],
  ])('%s', (_, over, chip, score) => {
    const state = studentRowState({ ...base, ...(over as Partial<Assignment>) }, 's', now);
    expect([state.chip.label, state.score]).toEqual([chip, score]);
  });

  it.each([
    [80, '#059669'],
    [79.5, '#D97706'],
    [60, '#D97706'],
    [59, '#DC2626'],
  ])('colours a score of %s%% %s', (percentage, colour) => {
    expect(scoreColour(percentage)).toBe(colour);
  });

  it('scores a card against the total, 100 without one, and not at all without a student', () => {
    const entries = [{ studentId: 's', score: 45 }];
    expect(cardScore({ ...base, totalPoints: null, gradeEntries: entries }, 's')).toMatchObject({
      percentage: 45,
      total: 100,
    });
    expect(cardScore({ ...base, gradeEntries: entries }, null)).toBeNull();
  });

  it.each([
    ['FILE_UPLOAD', 'File Upload'],
    ['multipleChoice', 'Multiple Choice'],
    ['', '—'],
  ])('shows the type %s as "%s"', (type, label) => {
    expect(typeLabel(type)).toBe(label);
  });
});
