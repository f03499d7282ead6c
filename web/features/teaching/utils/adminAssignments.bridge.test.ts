// The administrator's counts and table reads over the real SQL bridge, on a small fixture.
import { beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { recordOf } from '@/core/data/testing/records';
import { NO_FILTERS, computeStats, filterClause, orderOf, rowOverdue } from './adminAssignments';
import { chosenDay, classDayWhere, localDayText } from './assignmentViews';

const bridge = useBridgeDatabase();
const schoolId = randomServerId();
const sectionId = randomServerId();
const [grace, gone] = [randomServerId(), randomServerId()];
const [maths, english] = [randomServerId(), randomServerId()];
const [first, second] = [randomServerId(), randomServerId()];
const HOUR = 3_600_000;
const now = Date.now();
const iso = (ms: number) => new Date(ms).toISOString();
// SQLite's datetime('now') has no "T": a due date earlier today still sorts after it.
const earlierToday = iso(Math.max(new Date().setUTCHours(0, 0, 1, 0), now - HOUR));
const today = iso(now).slice(0, 10);

const fixture = [
  { title: 'Due earlier today', status: 'PUBLISHED', dueDate: earlierToday, teacherId: grace, subjectId: maths },
  { title: 'Two days late', status: 'PUBLISHED', dueDate: iso(now - 48 * HOUR), teacherId: grace, termId: first },
  { title: 'Draft one', status: 'DRAFT', dueDate: iso(now + 48 * HOUR), teacherId: gone, subjectId: english },
  {
    title: 'Draft two',
    status: 'DRAFT',
    dueDate: iso(now + 96 * HOUR),
    teacherId: grace,
    subjectId: maths,
    termId: second,
  },
  { title: 'Closed', status: 'CLOSED', dueDate: iso(now - 240 * HOUR), teacherId: grace, termId: first },
  { title: 'Elsewhere', status: 'PUBLISHED', dueDate: iso(now - 48 * HOUR), teacherId: grace, schoolId: 'other' },
];

beforeAll(async () => {
  await bridge.openUnlocked(DB, 'admin');
  const classId = randomServerId();
  await DB.put('classes', { id: classId, name: 'JSS 1', classNum: 7, status: 'ACTIVE' }, false);
  await DB.put('class_sections', { id: sectionId, classId, section: 'A' }, false);
  await DB.put(
    'teachers',
    recordOf('teachers', { id: grace, firstName: 'Grace', lastName: 'Adebayo', role: 'teacher' }),
    false,
  );
  for (const a of fixture)
    await DB.put('assignments', { id: randomServerId(), schoolId, classId: sectionId, totalPoints: 20, ...a }, false);
});

const select = <T>(sql: string, params: readonly unknown[]) => DB.readOnly.select<T>(sql, params as never);
const titles = async (filters: Partial<typeof NO_FILTERS>, sort = 'Title A→Z') =>
  (
    await DB.getPage(
      'assignments_with_details',
      20,
      0,
      filterClause(schoolId, { ...NO_FILTERS, ...filters }),
      orderOf(sort),
    )
  ).items.map((a) => a.title);

describe('the counts', () => {
  it('counts the school’s work by status; one due earlier today is not yet in Overdue, though its row says so', async () => {
    const stats = await computeStats(select, schoolId);
    expect(stats.counts).toEqual({ total: 5, published: 2, draft: 2, closed: 1, archived: 0, overdue: 1 });
    const dueToday = { status: 'PUBLISHED', dueDate: earlierToday };
    expect(rowOverdue(dueToday as never)).toBe(true);
  });

  it('groups by teacher, a teacher missing from the local store by id', async () => {
    const { byTeacher } = await computeStats(select, schoolId);
    expect(byTeacher).toEqual([
      { id: grace, count: 4 },
      { id: gone, count: 1 },
    ]);
  });
});

describe('the table read', () => {
  it.each([
    ['drafts only', { status: 'DRAFT' }, ['Draft one', 'Draft two']],
    ['one teacher’s drafts', { status: 'DRAFT', teacherId: gone }, ['Draft one']],
    // The stored date-time sorts after the bare date, so a due-to day leaves that day's work out.
    ['due to today', { dueTo: today }, ['Closed', 'Two days late']],
    ['due from today', { dueFrom: today }, ['Draft one', 'Draft two', 'Due earlier today']],
    ['one subject', { subjectId: maths }, ['Draft two', 'Due earlier today']],
    ['one term', { termId: first }, ['Closed', 'Two days late']],
    ['one subject in one term', { subjectId: maths, termId: second }, ['Draft two']],
    ['one class', { classId: sectionId }, ['Closed', 'Draft one', 'Draft two', 'Due earlier today', 'Two days late']],
  ])('%s', async (_, filters, expected) => {
    expect(await titles(filters)).toEqual(expected);
  });

  it('sorts by due date both ways', async () => {
    const up = await titles({}, 'Due date ↑');
    expect(up[0]).toBe('Closed');
    expect(await titles({}, 'Due date ↓')).toEqual([...up].reverse());
  });

  it.each([
    ['every subject', null, ['Due earlier today']],
    ['the subject of the day’s work', maths, ['Due earlier today']],
    ['another subject', english, []],
  ])('reads the class day between local midnights, %s', async (_, subject, titlesOfToday) => {
    const where = classDayWhere(sectionId, localDayText(chosenDay('today', '')), subject ?? '');
    const page = await DB.getPage('assignments_with_details', 15, 0, where, 'updated_at DESC');
    const expected = new Date(earlierToday).toDateString() === new Date().toDateString() ? titlesOfToday : [];
    expect(page.items.map((a) => a.title)).toEqual(expected);
  });
});
