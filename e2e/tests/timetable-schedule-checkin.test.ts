// A teacher's lesson check-in in Chromium through the loopback host, against the stand-in, with the
// page's clock and the stand-in's on this week's Monday just before the teacher's first lesson: the
// teacher checks in from "My Schedule"; an administrator's mark reaches the teacher's page without a
// reload; the administrator's lesson board shows the day's lessons of that teacher and marks them,
// and with the "Not marked" filter a marked row leaves the list; the teaching load ranks the teachers
// and opens one's week; on a Saturday, on the holiday and offline the teacher's page says why.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import {
  advanceUntil,
  navigate,
  openTeacherHome,
  reloadAndUnlock,
  startSchoolRig,
  type SchoolRig,
} from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let teacherPage: Page;
let adminPage: Page;
let teacherId: string;
let monday: string;
let lesson: { period: number; timeStart: string };

/** Minutes after midnight of a "08:40 AM" clock text. */
function minutesOf(text: string): number {
  const [clock, marker] = text.split(' ');
  let [hour, minute] = clock.split(':').map(Number);
  if (marker === 'PM' && hour !== 12) hour += 12;
  if (marker === 'AM' && hour === 12) hour = 0;
  return hour * 60 + minute;
}

const records = () =>
  rig.server.services.storage
    .listLive({
      collection: 'period_attendance',
      schoolId: rig.server.demo!.schoolId,
      where: [{ paths: ['$.date'], value: `${monday}T00:00:00.000Z` }],
      offset: 0,
      limit: 500,
    })
    .items.filter((r) => r.data.teacherId === teacherId);

beforeAll(async () => {
  rig = await startSchoolRig();
  const now = new Date();
  const mondayMs = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate() - ((now.getUTCDay() + 6) % 7));
  monday = new Date(mondayMs).toISOString().slice(0, 10);
  const token = await rig.tokenOf('teacher');
  const { teacherSchedule } = await rig.graphql(
    `{ teacherSchedule { teacher { id } days { day periods { period timeStart } } } }`,
    {},
    token,
  );
  teacherId = teacherSchedule.teacher.id;
  lesson = teacherSchedule.days.find((d: { day: string }) => d.day === 'MONDAY').periods[0];
  // Two minutes before the lesson, school time (Lagos, an hour ahead of UTC): check-in is open.
  const at = mondayMs + (minutesOf(lesson.timeStart) - 60 - 2) * 60_000;
  await rig.faults({ clockMs: at });

  ({ page: teacherPage } = await rig.openApp({ clock: true, as: 'teacher' }));
  await teacherPage.clock.setSystemTime(new Date(at));
  await rig.signInToRoot(teacherPage, 'teacher');
  await navigate(teacherPage, '/teacher/schedule');
});

afterAll(() => rig?.stop());

const boardRow = (period: number) =>
  adminPage
    .locator('[data-period]')
    .filter({ has: adminPage.getByText(`P${period}`, { exact: true }) })
    .first();

describe('lesson check-in and the lesson board', () => {
  it("checks the teacher in to today's first lesson", async () => {
    await teacherPage.getByRole('heading', { name: "Today's Classes" }).waitFor({ timeout: PAGE_WAIT_MS });
    await teacherPage.getByRole('button', { name: 'Check in' }).first().click();
    await teacherPage.getByText('Checked in.', { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
    await teacherPage.getByText('✓ Checked in').first().waitFor();
    expect(records().find((r) => r.data.period === lesson.period)?.data).toMatchObject({
      status: 'PRESENT',
      checkInBy: 'Teacher',
    });
  });

  it("follows the administrator's mark through its subscription, without a reload", async () => {
    const token = await rig.tokenOf('admin');
    await rig.graphql(
      `mutation($input: MarkPeriodAttendanceInput!) { markPeriodAttendance(input: $input) { id } }`,
      {
        input: {
          teacher: teacherId,
          classSection: records().find((r) => r.data.period === lesson.period)!.data.classSectionId,
          day: 'MONDAY',
          period: lesson.period,
          date: `${monday}T00:00:00.000Z`,
          status: 'ABSENT',
          checkInByModel: 'School',
        },
      },
      token,
    );
    await expect.poll(() => teacherPage.getByText('✓ Checked in').count(), { timeout: PAGE_WAIT_MS }).toBe(0);
    // One signed-in role per window: the teacher's closes before the administrator's opens.
    await teacherPage.context().close();
  });

  it("shows the teacher's lessons of the day on the administrator's board and marks one", async () => {
    ({ page: adminPage } = await rig.openApp({ as: 'admin' }));
    await rig.signInToRoot(adminPage, 'admin');
    await navigate(adminPage, '/admin/attendance/class-attendance');
    await adminPage.getByLabel('Date').fill(monday);
    await adminPage.getByLabel('Teacher').selectOption(teacherId);
    const marked = boardRow(lesson.period);
    await expect
      .poll(() => marked.getByRole('button', { name: 'Absent' }).getAttribute('aria-pressed'), {
        timeout: PAGE_WAIT_MS,
      })
      .toBe('true');
    await marked.getByRole('button', { name: 'Present' }).click();
    await expect.poll(() => marked.getAttribute('data-status')).toBe('PRESENT');
    expect(records().find((r) => r.data.period === lesson.period)?.data).toMatchObject({
      status: 'PRESENT',
      checkInBy: 'School',
    });
  });

  it('takes a marked row out of the "Not marked" list', async () => {
    await adminPage.getByLabel('Status').selectOption('SCHEDULED');
    const unmarked = adminPage.locator('[data-status="SCHEDULED"]');
    await expect.poll(() => unmarked.count(), { timeout: PAGE_WAIT_MS }).toBeGreaterThan(0);
    const before = await unmarked.count();
    const period = Number(await unmarked.first().getAttribute('data-period'));
    await unmarked.first().getByRole('button', { name: 'Present' }).click();
    await expect.poll(() => unmarked.count()).toBe(before - 1);
    expect(records().find((r) => r.data.period === period)?.data.status).toBe('PRESENT');
  });

  it("ranks the teachers by teaching load and opens one's week", async () => {
    await navigate(adminPage, '/admin/staff/teachers/workloads');
    await adminPage.getByRole('heading', { name: 'Teaching Load' }).waitFor({ timeout: PAGE_WAIT_MS });
    const rows = adminPage.locator('button[data-load]');
    await expect.poll(() => rows.count(), { timeout: PAGE_WAIT_MS }).toBeGreaterThan(1);
    const periods = await rows.evaluateAll((list) =>
      list.map((row) => Number(/(\d+) periods/.exec(row.textContent ?? '')?.[1])),
    );
    expect(periods).toEqual([...periods].sort((a, b) => b - a));
    await rows.first().click();
    const week = adminPage.getByRole('dialog', { name: / — Week$/ });
    await week.getByText('Monday').waitFor({ timeout: PAGE_WAIT_MS });
    await week.getByRole('button', { name: 'Close' }).click();
    await week.waitFor({ state: 'detached' });
  });

  it('tells the teacher why a day has no classes, and reads the saved timetables offline', async () => {
    await adminPage.context().close();
    const storage = rig.server.services.storage;
    const holiday = storage
      .listLive({ collection: 'events', schoolId: rig.server.demo!.schoolId, where: [], offset: 0, limit: 500 })
      .items.find((e) => e.data.type === 'HOLIDAY')!;
    const saturday = Date.parse(`${monday}T09:00:00Z`) + 5 * 86_400_000;
    const holidayMorning = Date.parse(`${String(holiday.data.startDate)}T09:00:00Z`);
    const { page } = await rig.openApp({ clock: true, as: 'teacher' });
    await page.clock.setSystemTime(new Date(saturday));
    await rig.faults({ clockMs: saturday });
    await rig.signInToRoot(page, 'teacher');
    await navigate(page, '/teacher/schedule');
    await page.getByText('No classes on weekends.', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });

    await page.clock.setSystemTime(new Date(holidayMorning));
    await rig.faults({ clockMs: holidayMorning });
    await openTeacherHome(page);
    await navigate(page, '/teacher/schedule');
    await page
      .getByText(`No classes today: ${String(holiday.data.title)}.`, { exact: true })
      .waitFor({ timeout: PAGE_WAIT_MS });

    await rig.faults({ serverDown: true });
    const offline = page.getByText(
      "Showing the timetables saved on this computer (you're offline). Lesson topics and check-in need a connection.",
    );
    await advanceUntil(page, async () => (await page.getByText('Offline', { exact: true }).count()) > 0, 'offline');
    // A fresh start offline has no answer of the server in memory: the week comes from this computer.
    await reloadAndUnlock(page, 'teacher');
    await navigate(page, '/teacher/schedule');
    await offline.waitFor({ timeout: PAGE_WAIT_MS });
    await rig.faults({ serverDown: false });
  });
});
