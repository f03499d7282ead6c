// The administrator's timetable review in Chromium through the loopback host, against the stand-in:
// a waiting timetable built before the school added a Monday period shows both grids and takes the
// school's periods; of the demo's two waiting first-level timetables that book one teacher at the same
// time, the second class's is approved and the first class's is held back with the clash; the conflict
// page suggests the approved side and keeping it sends the other back; approving the rest of the page
// meets the clash recorded last week; with more than twenty timetables the list pages. The teacher
// booked twice, who leads the losing class, then sees both results on her own pages.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { constraintChanges, type WeekDay } from '../../server/src/shared/constraintWeek';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let sections: string[];
let grace: string;

const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 1000 }).items;
const timetableOf = (section: string) =>
  live('timetables').find((t) => (t.data.class as { id: string } | undefined)?.id === section)!;
const card = (label: string) => page.getByRole('article', { name: `${label} timetable` });
const alertBox = () => page.getByRole('alertdialog');
const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

async function dismissAlert(header: string, text: string) {
  await alertBox().getByRole('heading', { name: header }).waitFor({ timeout: PAGE_WAIT_MS });
  expect(await alertBox().getByText(text, { exact: true }).count()).toBe(1);
  await alertBox().getByRole('button', { name: 'Ok' }).click();
  await alertBox().waitFor({ state: 'detached' });
}

beforeAll(async () => {
  rig = await startSchoolRig();
  const demo = rig.server.demo!;
  schoolId = demo.schoolId;
  sections = demo.classSectionIds;
  [grace] = demo.teacherIds;

  // SS 3 A was built before the school added the last Monday period: its week lacks it.
  const built = timetableOf(sections[10]);
  const week = built.data.constraints as WeekDay[];
  const older = week.map((day) => (day.day === 'MONDAY' ? { ...day, periods: day.periods.slice(0, -1) } : day));
  storage().putRecord({
    ...built,
    data: {
      ...built.data,
      constraints: older,
      pendingConstraintChanges: constraintChanges(older, week),
      syncStatus: 'ADMIN_UPDATED',
    },
  });
  // Old approved timetables, last in the list, so it runs to a second page.
  for (let n = 0; n < 10; n += 1) {
    const id = `e2e-old-${n}`;
    storage().putRecord({
      collection: 'timetables',
      id,
      schoolId,
      updatedMs: n + 1,
      deleted: false,
      version: 1,
      data: {
        id,
        schoolId,
        school: { id: schoolId },
        class: { id: `e2e-gone-${n}` },
        constraints: [],
        status: 'APPROVED',
      },
    });
  }

  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/timetables/validate');
  await page.getByRole('heading', { name: 'Timetable Review' }).waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('timetable review and conflicts', () => {
  it('compares a timetable with the school’s periods and applies them', async () => {
    const ss3a = card('SS 3 — A');
    await ss3a.getByRole('button', { name: 'Show changes (1)' }).click();
    await ss3a.getByText('This timetable (v1)').waitFor({ timeout: PAGE_WAIT_MS });
    await ss3a.getByRole('heading', { name: "The school's periods", exact: true }).waitFor();
    // The added period is new on the school's grid only.
    await expect.poll(() => ss3a.getByText('New', { exact: true }).count(), { timeout: PAGE_WAIT_MS }).toBe(1);
    await ss3a.getByRole('button', { name: 'Apply to this timetable' }).click();
    await toast("This timetable now follows the school's periods.");
    expect(timetableOf(sections[10]).data).toMatchObject({ pendingConstraintChanges: [], syncStatus: 'SYNCED' });
  });

  it('approves the first of two timetables booking one teacher, and holds the second back', async () => {
    const jss1b = card('JSS 1 — B');
    await jss1b.getByRole('button', { name: 'Approve', exact: true }).click();
    await jss1b.getByRole('button', { name: 'Confirm approval' }).click();
    await toast("JSS 1 — B timetable approved. The lessons are now on each teacher's schedule.");
    expect(timetableOf(sections[1]).data.status).toBe('APPROVED');

    const jss1a = card('JSS 1 — A');
    await jss1a.getByRole('button', { name: 'Approve', exact: true }).click();
    await jss1a.getByRole('button', { name: 'Confirm approval' }).click();
    await dismissAlert(
      'Conflicts',
      "JSS 1 — A timetable can't be approved yet: 1 lesson(s) book a teacher who is already taking another class at that time. Resolve them in the conflict queue, or ask the class teacher to change those lessons.",
    );
    expect(timetableOf(sections[0]).data).toMatchObject({ status: 'PENDING', syncStatus: 'CONFLICT' });
  });

  it('suggests keeping the approved booking, and sends the other timetable back', async () => {
    await navigate(page, '/admin/staff/teachers/availability-conflicts');
    await page.getByRole('heading', { name: /Timetable Conflicts/ }).waitFor({ timeout: PAGE_WAIT_MS });
    const slot = page.getByRole('article').filter({ hasText: 'JSS 1 A' });
    const existing = slot.locator('[data-side="existing"]');
    await existing.getByText('💡 Suggested', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await existing.getByText('JSS 1 B', { exact: true }).waitFor();
    expect(
      await slot
        .locator('[data-side="incoming"]')
        .getByText(/Suggested/)
        .count(),
    ).toBe(0);
    await existing.getByRole('button', { name: 'Keep this one' }).click();
    await slot.waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    expect(timetableOf(sections[0]).data).toMatchObject({ status: 'DISAPPROVED', syncStatus: 'CONFLICT' });
    // Last week's clash is still waiting.
    await page.getByText('1 unresolved', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('approves the rest of the page, and counts the one the recorded clash blocks', async () => {
    await navigate(page, '/admin/timetables/validate');
    const approveAll = page.getByRole('button', { name: 'Approve all pending (2)' });
    await approveAll.waitFor({ timeout: PAGE_WAIT_MS });
    // Slow answers keep each loading toast up long enough to see.
    await rig.faults({ latencyMs: 1_500 });
    await approveAll.click();
    await page.getByText('Approving 1 of 2: SS 3 — A…', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText('Approving 2 of 2: SS 3 — B…', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await rig.faults({ latencyMs: 0 });
    await dismissAlert("Some timetables weren't approved", '1 approved, 1 blocked by teacher clashes.');
    expect(timetableOf(sections[10]).data.status).toBe('APPROVED');
    expect(timetableOf(sections[11]).data.status).toBe('PENDING');
  });

  it('pages through more than twenty timetables', async () => {
    await page.locator('#status-filter').selectOption('ALL');
    const countLine = page.getByTestId('count-line');
    await expect.poll(() => countLine.textContent(), { timeout: PAGE_WAIT_MS }).toBe('20 of 22 timetables');
    await page.getByText('Page 1 of 2', { exact: true }).waitFor();
    await page.getByRole('button', { name: 'Next', exact: true }).click();
    await page.getByText('Page 2 of 2', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(() => countLine.textContent(), { timeout: PAGE_WAIT_MS }).toBe('2 of 22 timetables');
    await page.context().close();
  });

  it("puts the approved lessons on the teacher's schedule, and shows her own class's timetable came back", async () => {
    // The teacher booked twice also leads the class that lost the slot.
    ({ page } = await rig.openApp({ clock: true, as: 'teacher' }));
    await rig.signInToRoot(page, 'teacher');
    await navigate(page, '/teacher/schedule');
    await page.getByText('JSS 1 B', { exact: true }).first().waitFor({ timeout: LONG_WAIT_MS });
    const fixed = live('teacher_availability').find((r) => r.data.teacherId === grace)!.data.fixedSchedules as Array<{
      sourceTimetable: { id: string };
    }>;
    expect(fixed.some((entry) => entry.sourceTimetable.id === timetableOf(sections[1]).id)).toBe(true);

    await navigate(page, `/teacher/class/${sections[0]}/timetable`);
    await page.getByRole('heading', { name: 'Class Timetable — JSS 1 Section A' }).waitFor({ timeout: LONG_WAIT_MS });
    await page.getByText('DISAPPROVED', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText('Has conflicts', { exact: true }).waitFor();
  });
});
