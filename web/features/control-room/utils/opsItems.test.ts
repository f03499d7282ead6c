import { describe, expect, it } from 'vitest';
import { opsItem } from '../testing/opsItem';
import {
  adminTargetRoute,
  badgeTone,
  deadlineMark,
  escalationBadge,
  localInputToIso,
  relativeTime,
  shownRows,
  staffTargetRoute,
  statusLabel,
  visibleGroups,
} from './opsItems';

const NOW = Date.parse('2026-03-02T10:00:00Z');
const at = (ms: number) => new Date(NOW + ms).toISOString();
const MIN = 60_000;

describe('relative time of a deadline', () => {
  it.each([
    [150 * MIN, 'in 3 h'],
    [3000 * MIN, 'in 2 days'],
    [20_000, 'now'],
    [-20_000, 'now'],
    [40_000, 'in 1 min'],
    [-59 * MIN, '59 min ago'],
    [-60 * MIN, '1 h ago'],
    [2879 * MIN, 'in 48 h'],
    [2880 * MIN, 'in 2 days'],
    [3600 * MIN, 'in 3 days'],
  ])('%i ms from now reads %s', (offset, text) => {
    expect(relativeTime(at(offset), NOW)).toBe(text);
  });

  it('reads nothing for a time that does not read', () => {
    expect(relativeTime('not a time', NOW)).toBe('');
  });
});

describe('soon and late', () => {
  it.each([
    ['due in 90 minutes', { dueAt: at(90 * MIN) }, 'soon'],
    ['due in 3 hours', { dueAt: at(180 * MIN) }, null],
    ['overdue', { dueAt: at(-MIN), overdue: true }, 'late'],
    ['closed and due soon', { dueAt: at(30 * MIN), status: 'RESOLVED' }, null],
  ])('an item %s', (_, over, mark) => {
    expect(deadlineMark(opsItem(over), NOW)).toBe(mark);
  });
});

describe('badges', () => {
  it.each([
    [{ status: 'RESOLVED' }, 'ok', 'Fixed'],
    [{ status: 'EXPIRED' }, 'bad', 'Not done in time'],
    [{ status: 'IN_PROGRESS', overdue: true }, 'bad', 'Overdue'],
    [{ status: 'IN_PROGRESS' }, 'warn', 'In progress'],
    [{ status: 'OPEN' }, 'muted', 'Not started'],
    [{ status: 'DISMISSED' }, 'muted', 'Closed unfixed'],
    [{ status: 'ON_HOLD' }, 'muted', 'ON_HOLD'],
  ])('%o is %s and reads %s', (over, tone, label) => {
    expect(badgeTone(opsItem(over))).toBe(tone);
    expect(statusLabel(opsItem(over))).toBe(label);
  });

  const step = (level: number, label: string | null, reached = true) => ({ level, label, at: null, reached });
  it.each([
    ['with its owner', 0, [step(0, 'Grace Adebayo')], null],
    [
      'passed to the administrator',
      2,
      [step(0, 'G'), step(1, 'Attendance monitors'), step(2, 'Administrator')],
      'Escalated to you',
    ],
    [
      'passed to the monitors',
      1,
      [step(0, 'G'), step(1, 'Attendance monitors'), step(2, 'Administrator', false)],
      'Passed to attendance monitors',
    ],
    ['passed on without a step', 1, [step(0, 'G')], 'Passed to the next person'],
    ['passed to a step with no label', 1, [step(0, 'G'), step(1, null)], 'Passed to the next person'],
  ])('an item %s', (_, level, path, badge) => {
    expect(escalationBadge(opsItem({ escalationLevel: level, escalationPath: path }))).toBe(badge);
  });

  it('shows no escalation badge on a closed item', () => {
    const path = [step(0, 'G'), step(2, 'Administrator')];
    expect(escalationBadge(opsItem({ status: 'EXPIRED', escalationLevel: 2, escalationPath: path }))).toBeNull();
  });
});

describe('groups and lists', () => {
  const group = (key: string, open: number) => ({ key, title: key, open, overdue: 0 });
  it('leaves out the groups that show only while they hold something', () => {
    const groups = [group('ATTENDANCE', 0), group('OPERATIONS', 0), group('TEACHING', 2), group('HEALTH_REPORT', 0)];
    expect(visibleGroups(groups).map((g) => g.key)).toEqual(['ATTENDANCE', 'TEACHING']);
  });

  it.each([
    [5, false, 5, null],
    [6, false, 5, 'Show all 6'],
    [6, true, 6, 'Show only the first 5'],
  ])('%i rows, expanded %s: %i shown, toggle %s', (count, expanded, shown, toggle) => {
    const answer = shownRows(
      Array.from({ length: count }, (_, i) => i),
      expanded,
    );
    expect(answer.rows).toHaveLength(shown);
    expect(answer.toggle).toBe(toggle);
  });
});

describe('where an item is fixed', () => {
  it.each([
    [{ kind: 'CLASS_ATTENDANCE', id: 's/1' }, '/admin/classes/s%2F1/attendance'],
    [{ kind: 'CLASS_ATTENDANCE', id: null }, '/admin/attendance/students'],
    [{ kind: 'EXCUSES', id: 'x' }, '/admin/staff/accountability'],
    [{ kind: 'DISCIPLINE', id: 'st1' }, '/admin/students/st1/reports/disciplinary'],
    [{ kind: 'STAFF_PENDING', id: 't1' }, '/admin/staff/teachers/pending'],
    [{ kind: 'STAFF_PENDING_NON_TEACHING', id: null }, '/admin/staff/non-teaching-staff/pending'],
    [{ kind: 'CONTINUITY_INCIDENT', id: null }, '/admin/continuity'],
    [{ kind: 'COVER', id: 'lesson-1' }, null],
    [{ kind: 'COVER_PLAN', id: 'plan-1' }, null],
    [{ kind: 'constructor', id: null }, null],
  ])('the administrator opens %o at %s', (target, route) => {
    expect(adminTargetRoute(target)).toBe(route);
  });

  it.each([
    [{ kind: 'CLASS_ATTENDANCE', id: 's1' }, '/teacher', '/teacher/class/s1/attendance'],
    [{ kind: 'CLASS_ATTENDANCE', id: null }, '/teacher', null],
    [{ kind: 'CLASS_ATTENDANCE', id: null }, '/non-teaching-staff', null],
    [{ kind: 'CLASS_ATTENDANCE', id: 's1' }, '/non-teaching-staff', null],
    [{ kind: 'ACCOUNTABILITY', id: null }, '/teacher', '/teacher/schedule'],
    [{ kind: 'DUTIES', id: null }, '/non-teaching-staff', '/non-teaching-staff/duties'],
    [{ kind: 'QUALITY_ACTION', id: null }, '/teacher', '/teacher/teaching-quality'],
    [{ kind: 'QUALITY_ACTION', id: null }, '/non-teaching-staff', '/non-teaching-staff/admin/teaching-quality'],
    [{ kind: 'HEALTH_ACTION', id: null }, '/teacher', '/teacher/admin/health-report'],
    [{ kind: 'CONTINUITY_INCIDENT', id: 'c1' }, '/non-teaching-staff', '/non-teaching-staff/admin/continuity/c1'],
    [{ kind: 'STAFF_PENDING', id: 't1' }, '/teacher', null],
  ] as const)('a staff member opens %o under %s at %s', (target, root, route) => {
    expect(staffTargetRoute(target, root)).toBe(route);
  });
});

describe('the deadline input', () => {
  it.each([
    ['2026-03-02T14:30', new Date(2026, 2, 2, 14, 30).toISOString()],
    ['', null],
    ['2026-13-45T99:99', null],
    ['tomorrow', null],
  ])('%s is sent as %s', (text, iso) => {
    expect(localInputToIso(text)).toBe(iso);
  });
});
