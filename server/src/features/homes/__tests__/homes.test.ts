import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../../storage/ids.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { localMoment, schoolTimeZone } from '../../../shared/schoolDay.js';

let h: Harness;
let schoolId: string;
let admin: { token: string };
let teacher: { token: string };
let staff: { token: string };
let today: string;

const ITEMS = `query($school: ID, $days: Int) { upcomingCalendarItems(school: $school, days: $days) {
  id kind title start end allDay location importance eventType examId examName subjects classes } }`;
const FEED = `query($input: SocialPostFeedInput!) { socialPostFeed(input: $input) {
  items { kind tier event { id title image } post { id } } total page limit } }`;

const DAY_MS = 86_400_000;
const dayIn = (days: number) =>
  new Date(Date.parse(`${today}T00:00:00.000Z`) + days * DAY_MS).toISOString().slice(0, 10);
const put = (collection: string, data: Record<string, unknown>, id = newId()) => {
  h.server.services.storage.saveDocument(collection, id, schoolId, { schoolId, ...data });
  return id;
};
const event = (title: string, startDay: number, fields: Record<string, unknown> = {}) =>
  put('events', {
    title,
    description: '',
    type: 'GENERAL',
    category: 'GENERAL',
    startDate: dayIn(startDay),
    ...fields,
  });

const ids: Record<string, string> = {};
let examId: string;

beforeAll(async () => {
  h = await startHarness();
  schoolId = h.server.demo!.schoolId;
  [admin, teacher, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  today = localMoment(Date.now(), schoolTimeZone(h.server.services.storage, schoolId)).dateKey;

  ids.today = event('Assembly', 0, { startTime: '08:00', endTime: '09:00', location: 'Hall', importance: 'HIGH' });
  ids.last = event('Last day in window', 13, { isAllDay: true });
  ids.past = event('Yesterday', -1);
  ids.beyond = event('Fifteenth day', 14);
  ids.running = event('Science week', -2, { endDate: dayIn(1) });

  // An exam with one paper in the window: its subjects and classes come from the paper's question set.
  examId = newId();
  const typeId = newId();
  const subjectId = h.server.demo!.subjectIds[0];
  ids.window = event('Mock window', 3, { type: 'EXAM', ref: { id: examId, model: 'Exam' } });
  ids.paper = event('Mathematics paper', 3, {
    type: 'EXAM',
    startTime: '09:00',
    endTime: '10:30',
    ref: { id: typeId, model: 'ExamType' },
  });
  put(
    'exams',
    { name: 'Mock Examination', eventId: ids.window, typeIds: [typeId], termId: h.server.demo!.termIds[0] },
    examId,
  );
  put('exam_types', { examId, eventId: ids.paper, type: 'Mathematics', timeAllowed: 5400 }, typeId);
  put('questions', { examTypeId: typeId, subjectId, classNum: 0, status: 'SUBMITTED', questions: [] });
});

afterAll(() => h?.close());

describe('upcomingCalendarItems', () => {
  it.each([
    ['the administrator', () => admin.token],
    ['a teacher', () => teacher.token],
    ['a non-teaching staff member', () => staff.token],
  ])('answers %s the next two weeks, soonest first', async (_who, token) => {
    const res = await h.gql(ITEMS, { days: 14 }, token());
    expect(res.errors).toBeUndefined();
    const items = res.data.upcomingCalendarItems as Array<{ id: string; start: string }>;
    const mine = items.map((i) => i.id);
    expect(mine).toEqual(expect.arrayContaining([ids.today, ids.last, ids.running, ids.paper]));
    expect(mine).not.toContain(ids.past);
    expect(mine).not.toContain(ids.beyond);
    expect(items.map((i) => i.start)).toEqual([...items.map((i) => i.start)].sort());
  });

  it("lists an exam paper with its exam, subjects and classes, and leaves the exam's own window out", async () => {
    const items = (await h.gql(ITEMS, {}, admin.token)).data.upcomingCalendarItems as Array<Record<string, unknown>>;
    expect(items.find((i) => i.id === ids.paper)).toMatchObject({
      kind: 'EXAM',
      examId,
      examName: 'Mock Examination',
      // The calendar's clock is the school's (Lagos, an hour ahead of UTC), whatever zone reads it.
      start: `${dayIn(3)}T08:00:00.000Z`,
      end: `${dayIn(3)}T09:30:00.000Z`,
      allDay: false,
      subjects: [expect.any(String)],
      classes: ['JSS 1'],
    });
    expect(items.some((i) => i.id === ids.window)).toBe(false);
    expect(items.find((i) => i.id === ids.today)).toMatchObject({
      kind: 'EVENT',
      allDay: false,
      location: 'Hall',
      importance: 'HIGH',
      eventType: 'GENERAL',
      subjects: [],
    });
    expect(items.find((i) => i.id === ids.last)).toMatchObject({
      allDay: true,
      start: `${dayIn(12)}T23:00:00.000Z`,
    });
  });

  it('refuses no sign-in, another school and a window out of range', async () => {
    expect(codeOf(await h.gql(ITEMS, {}, null))).toBe('UNAUTHENTICATED');
    expect(codeOf(await h.gql(ITEMS, { school: newId() }, admin.token))).toBe('FORBIDDEN');
    expect((await h.gql(ITEMS, { school: schoolId }, admin.token)).errors).toBeUndefined();
    for (const days of [0, -3, 400]) expect(codeOf(await h.gql(ITEMS, { days }, admin.token))).toBe('BAD_USER_INPUT');
  });
});

describe('socialPostFeed', () => {
  it("holds at most five of the school's own events from today on, and no exam papers", async () => {
    for (let i = 0; i < 5; i++) event(`Club fair ${i}`, 5 + i);
    const res = await h.gql(FEED, { input: { school: schoolId, tab: 'FOR_YOU', page: 1, limit: 5 } }, teacher.token);
    expect(res.errors).toBeUndefined();
    const feed = res.data.socialPostFeed;
    expect(feed.items).toHaveLength(5);
    expect(feed.total).toBeGreaterThanOrEqual(7);
    expect(
      feed.items.every((i: { kind: string; post: unknown }) => i.kind === 'INTERNAL_EVENT' && i.post === null),
    ).toBe(true);
    const titles = feed.items.map((i: { event: { title: string } }) => i.event.title);
    expect(titles).not.toContain('Mathematics paper');
    expect(titles).not.toContain('Yesterday');

    const wide = await h.gql(FEED, { input: { school: schoolId, tab: 'FOR_YOU', page: 1, limit: 50 } }, admin.token);
    expect(wide.data.socialPostFeed.items).toHaveLength(5);
  });

  it('refuses another school', async () => {
    expect(codeOf(await h.gql(FEED, { input: { school: newId(), tab: 'FOR_YOU' } }, admin.token))).toBe('FORBIDDEN');
  });
});
