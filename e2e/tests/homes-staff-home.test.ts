// The teacher's and the non-teaching staff member's homes in Chromium through the loopback host, against
// the stand-in's demo school, with the page's clock and the stand-in's on this week's Monday during the
// teacher's second lesson: the counters from the synced records, today's lessons with "Now" and "Done",
// "Coming up", "Assigned to you" and the recent question-bank work; offline the cached schedule and the
// counters stay; a question store emptied on this computer is fetched back once; on a Saturday and on
// the holiday the schedule says why there are no classes. The staff member sees the welcome, "Coming up"
// and their item, and offline the welcome alone.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { navigate, pageSql, setBrowserOnline, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { DEFAULT_SCHOOL_TIME_ZONE, localInstant } from '../../server/src/shared/schoolDay';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let schoolId: string;

const TEACHER_ITEM = 'Hand in the JSS 1 A lesson plan';
const STAFF_ITEM = 'Restock the science store';

/** Minutes after midnight of a "08:40 AM" clock text. */
function minutesOf(text: string): number {
  const [clock, marker] = text.split(' ');
  let [hour, minute] = clock.split(':').map(Number);
  if (marker === 'PM' && hour !== 12) hour += 12;
  if (marker === 'AM' && hour === 12) hour = 0;
  return hour * 60 + minute;
}

/**
 * A time of this week's Monday on the school's clock: lessons are read in the school's zone, which
 * need not be this computer's.
 */
function mondayAt(minutes: number): number {
  const now = new Date();
  const monday = new Date(Date.UTC(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7)));
  return localInstant(monday.toISOString().slice(0, 10), minutes, DEFAULT_SCHOOL_TIME_ZONE);
}

const live = (collection: string) =>
  rig.server.services.storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 }).items;

async function openItem(ownerId: string, title: string): Promise<void> {
  const res = await fetch(`${rig.server.controlUrl}/__test/ops-item`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ schoolId, kind: 'MAINTENANCE', target: { kind: 'MAINTENANCE' }, title, ownerId }),
  });
  expect(res.status).toBe(200);
}

/** Sets the page's clock and the stand-in's to the same moment. */
async function setClock(page: Page, ms: number): Promise<void> {
  await page.clock.setSystemTime(new Date(ms));
  await rig.faults({ clockMs: ms });
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
});

afterAll(() => rig?.stop());

describe("the teacher's home", () => {
  let context: BrowserContext;
  let page: Page;
  let teacherId: string;
  let periods: Array<{ period: number; timeStart: string; timeEnd: string }>;
  const home = () => page.getByRole('heading', { name: /^Good (morning|afternoon|evening), / });
  const counter = (label: string) => page.locator(`[data-counter="${label}"]`);
  const counterValue = async (label: string) => Number(await counter(label).locator('span').first().textContent());
  const schedule = () => page.getByRole('region', { name: "Today's Schedule" });
  const lessonRow = (period: number) => schedule().locator(`[data-lesson="${period}"]`);

  /** Leaves the home for the settings page and comes back, as a new visit of the screen. */
  async function revisit() {
    await navigate(page, '/teacher/settings');
    await page.getByRole('navigation', { name: 'Settings sections' }).waitFor({ timeout: PAGE_WAIT_MS });
    await navigate(page, '/teacher');
    await home().waitFor({ timeout: PAGE_WAIT_MS });
  }

  beforeAll(async () => {
    const token = await rig.tokenOf('teacher');
    const { teacherSchedule } = await rig.graphql(
      `{ teacherSchedule { teacher { id } days { day periods { period timeStart timeEnd } } } }`,
      {},
      token,
    );
    teacherId = teacherSchedule.teacher.id;
    periods = [...teacherSchedule.days.find((d: { day: string }) => d.day === 'MONDAY').periods].sort(
      (a: { timeStart: string }, b: { timeStart: string }) => minutesOf(a.timeStart) - minutesOf(b.timeStart),
    );
    expect(periods.length).toBeGreaterThanOrEqual(2);
    // Five minutes into the teacher's second lesson of the day.
    await rig.faults({ clockMs: mondayAt(minutesOf(periods[1].timeStart) + 5) });
    await openItem(teacherId, TEACHER_ITEM);
    ({ context, page } = await rig.openApp({ clock: true, as: 'teacher' }));
    await setClock(page, mondayAt(minutesOf(periods[1].timeStart) + 5));
    await rig.signInToRoot(page, 'teacher');
    await home().waitFor({ timeout: LONG_WAIT_MS });
  });

  afterAll(() => context?.close());

  it('counts the synced records and shows the lesson on now, those done, what is coming and what is assigned', async () => {
    const sets = live('questions').filter((r) => r.data.teacherId === teacherId).length;
    const assignments = live('assignments').filter((r) => r.data.teacherId === teacherId).length;
    expect(sets).toBeGreaterThan(0);
    await expect.poll(() => counterValue('Questions'), { timeout: LONG_WAIT_MS }).toBe(sets);
    await expect.poll(() => counterValue('Assignments'), { timeout: PAGE_WAIT_MS }).toBe(assignments);
    await expect.poll(() => counterValue('Students'), { timeout: PAGE_WAIT_MS }).toBeGreaterThan(0);

    await lessonRow(periods[1].period).getByText('Now', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await lessonRow(periods[0].period).getByText('Done', { exact: true }).waitFor();
    for (const later of periods.slice(2)) await lessonRow(later.period).getByText(`P${later.period}`).waitFor();

    await page.getByRole('region', { name: 'Coming up' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page
      .getByRole('region', { name: 'Assigned to you' })
      .getByText(TEACHER_ITEM)
      .waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('region', { name: 'Recent Activity' }).locator('li').first().waitFor();
  });

  it('keeps the schedule, the activity and the counters offline', async () => {
    const sets = await counterValue('Questions');
    await setBrowserOnline(page, false);
    try {
      await page.getByRole('region', { name: 'Coming up' }).waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
      await lessonRow(periods[1].period).getByText('Now', { exact: true }).waitFor();
      expect(await counterValue('Questions')).toBe(sets);
      expect(await page.getByRole('region', { name: 'Recent Activity' }).locator('li').count()).toBeGreaterThan(0);
    } finally {
      await setBrowserOnline(page, true);
    }
  });

  it('fetches an emptied question store once when the home opens, and lists the sets again', async () => {
    const sets = await counterValue('Questions');
    const asked: string[] = [];
    page.on('request', (request) => {
      if (request.url().endsWith('/graphql') && request.postData()?.includes('"operationName":"GetQuestions"'))
        asked.push(request.url());
    });
    await navigate(page, '/teacher/settings');
    await page.getByRole('navigation', { name: 'Settings sections' }).waitFor({ timeout: PAGE_WAIT_MS });
    await pageSql(page, `sqlite:mirevald-teacher-${teacherId}.db`, 'DELETE FROM questions', [], true);
    await navigate(page, '/teacher');
    await home().waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(() => counterValue('Questions'), { timeout: PAGE_WAIT_MS }).toBe(sets);
    expect(asked).toHaveLength(1);
  });

  it('says why there are no classes on a Saturday and on the holiday, though the timetable has lessons', async () => {
    // Saturday, ten in the morning.
    await setClock(page, mondayAt(5 * 24 * 60 + 10 * 60));
    await revisit();
    await schedule().getByText('No classes on weekends', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });

    const holiday = live('events').find((e) => e.data.type === 'HOLIDAY')!;
    const [year, month, day] = String(holiday.data.startDate).slice(0, 10).split('-').map(Number);
    await setClock(page, new Date(year, month - 1, day, 10, 15).getTime());
    await revisit();
    await schedule()
      .getByText(`No classes today: ${String(holiday.data.title)}`, { exact: true })
      .waitFor({ timeout: PAGE_WAIT_MS });
  });
});

describe("the non-teaching staff member's home", () => {
  let context: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    await rig.faults({ clockMs: null });
    const member = live('non_teaching_staff').find((r) => r.data.email === 'staff@demo.school')!;
    await openItem(member.id, STAFF_ITEM);
    ({ context, page } = await rig.openApp({ as: 'non-teaching-staff' }));
    await rig.signInToRoot(page, 'non-teaching-staff');
  });

  afterAll(() => context?.close());

  it('welcomes the member above "Coming up" and their items, and offline shows the welcome alone', async () => {
    await page.getByRole('heading', { name: /^Welcome, \S/ }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('region', { name: 'Coming up' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page
      .getByRole('region', { name: 'Assigned to you' })
      .getByText(STAFF_ITEM)
      .waitFor({ timeout: PAGE_WAIT_MS });
    await setBrowserOnline(page, false);
    try {
      await page.getByRole('region', { name: 'Coming up' }).waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
      await page.getByRole('region', { name: 'Assigned to you' }).waitFor({ state: 'detached' });
      await page.getByRole('region', { name: 'Welcome' }).waitFor();
    } finally {
      await setBrowserOnline(page, true);
    }
  });
});
