// Cover plans and the Control Room settings in Chromium through the loopback host, against the stand-in:
// a teacher is marked away and the Control Room shows the day's plan; the administrator checks it, gives
// one lesson to another teacher, saves and accepts, and that teacher (signed in on a second host) is told;
// cancelling takes the covers back. Settings → Control Room switches the room off (the home card says so)
// and on, saves a changed deadline, and shows the cover rules read-only to someone who may not edit them.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { span } from '../../server/src/features/cover/coverShared';
import { freeTeachers, PLANS } from '../../server/src/features/cover/freeTeachers';
import { approvedLessons, live, weekdayOfKey } from '../../server/src/shared/schoolDay';
import { navigate, startAdminAndTeacher, type AdminAndTeacherRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let both: AdminAndTeacherRig;
let admin: Page;
let teacher: Page;
let schoolId: string;
let coverId: string;
let absent: { id: string; name: string };
let day: string;
let planId = '';

const storage = () => both.rig.server.services.storage;
const toast = (page: Page, text: string) =>
  page
    .locator('[data-sonner-toast][data-type="success"]')
    .filter({ has: page.getByText(text, { exact: true }) })
    .first()
    .waitFor({ timeout: PAGE_WAIT_MS });
const planWindow = () => admin.getByRole('dialog', { name: /^Cover for / });

/** The school day the journey plays on: today in Lagos, or next Monday at the weekend. */
function schoolDay(): string {
  const lagos = new Date(Date.now() + 3_600_000);
  const ahead = [1, 0, 0, 0, 0, 0, 2][lagos.getUTCDay()];
  return new Date(lagos.getTime() + ahead * 86_400_000).toISOString().slice(0, 10);
}

/**
 * A teacher to mark away: not already away or planned for that day, with the most lessons the cover
 * teacher is free for (so one can be given to them even after the server's proposal).
 */
function absentTeacher(): { id: string; name: string } {
  const planned = new Set(
    live(storage(), PLANS, schoolId)
      .filter((p) => p.data.date === day)
      .map((p) => p.data.teacherId),
  );
  const lessons = approvedLessons(storage(), schoolId, weekdayOfKey(day));
  const score = (id: string) =>
    lessons
      .filter((l) => l.teacherId === id)
      .filter((l) =>
        freeTeachers(storage(), schoolId, { dateKey: day, span: span(l), subjectId: l.subjectId, teacherId: id }).some(
          (o) => o.id === coverId,
        ),
      ).length;
  const best = both.rig.server
    .demo!.teacherIds.filter((id) => id !== coverId && !planned.has(id))
    .map((id) => ({ id, score: score(id) }))
    .sort((a, b) => b.score - a.score)[0];
  expect(best.score).toBeGreaterThan(0);
  const data = storage().getRecord('teachers', best.id)!.data;
  return { id: best.id, name: `${String(data.firstName)} ${String(data.lastName)}` };
}

/** The first lesson whose select offers the cover teacher without having them chosen already. */
async function lessonToGive(window: Locator): Promise<Locator> {
  const selects = window.getByRole('combobox');
  await selects.first().waitFor();
  for (let i = 0; i < (await selects.count()); i++) {
    const select = selects.nth(i);
    if ((await select.locator(`option[value="${coverId}"]`).count()) > 0 && (await select.inputValue()) !== coverId) {
      return select;
    }
  }
  throw new Error('No lesson offers the cover teacher.');
}

beforeAll(async () => {
  both = await startAdminAndTeacher('teacher');
  ({ admin, teacher } = both);
  schoolId = both.rig.server.demo!.schoolId;
  coverId = both.rig.server.demo!.teacherIds[0];
  day = schoolDay();
  // Early on the school day, so every lesson of it is still to come.
  await both.rig.faults({ clockMs: Date.parse(`${day}T07:00:00+01:00`) });
  absent = absentTeacher();
});

afterAll(async () => {
  await both?.rig.faults({ clockMs: null }).catch(() => undefined);
  await both?.stop();
});

describe('a cover plan', () => {
  it('is opened by marking a teacher away, and checked from the Control Room', async () => {
    await both.rig.graphql(
      'mutation($input: MarkAttendanceInput!) { markStaffAttendance(input: $input) { id } }',
      { input: { staffId: absent.id, status: 'ABSENT', date: `${day}T00:00:00.000Z` } },
      await both.rig.tokenOf('admin'),
    );
    await navigate(admin, '/admin/control-room');
    const row = admin.locator('[data-item]').filter({ hasText: `Cover plan for ${absent.name}` });
    await row.getByRole('button', { name: 'Check plan' }).click({ timeout: LONG_WAIT_MS });
    const window = planWindow();
    await window
      .getByRole('heading', { name: `Cover for ${absent.name}, ${weekdayOfKey(day).toLowerCase()} ${day}` })
      .waitFor();
    await window.getByText('From the staff register').waitFor();
    await window.getByText('Proposed', { exact: true }).waitFor();
    planId = live(storage(), PLANS, schoolId).find((p) => p.data.teacherId === absent.id && p.data.date === day)!.id;
  });

  it('takes a changed teacher, saves, and accepts, and the cover teacher is told', async () => {
    await navigate(teacher, '/teacher/notifications');
    const window = planWindow();
    const select = await lessonToGive(window);
    await select.selectOption(coverId);
    await window.getByRole('button', { name: 'Save changes' }).click();
    await toast(admin, 'Plan saved');
    await expect.poll(() => select.inputValue()).toBe(coverId);
    await window.getByRole('button', { name: 'Accept plan' }).click();
    await toast(admin, 'Cover plan accepted. The cover teachers have been told.');
    await window.getByText('Accepted', { exact: true }).waitFor();
    await teacher.getByText('You are covering a lesson').first().waitFor({ timeout: PAGE_WAIT_MS });
    const given = live(storage(), 'period_attendance', schoolId).filter(
      (r) => (r.data.cover as { planId?: string; teacherId?: string } | null)?.planId === planId,
    );
    expect(given.map((r) => (r.data.cover as { teacherId: string }).teacherId)).toContain(coverId);
  });

  it('is cancelled after a warning, and the covers are taken back', async () => {
    const window = planWindow();
    await window.getByRole('button', { name: 'Cancel plan' }).click();
    const confirm = admin.getByRole('alertdialog');
    await confirm
      .getByText('Cancel this plan? Covers it gave out are taken back and those teachers are told.')
      .waitFor();
    await confirm.getByRole('button', { name: 'Cancel plan' }).click();
    await toast(admin, 'Cover plan cancelled');
    await window.getByText('Cancelled', { exact: true }).waitFor();
    await teacher.getByText('A cover was taken back').first().waitFor({ timeout: PAGE_WAIT_MS });
    expect(
      live(storage(), 'period_attendance', schoolId).filter(
        (r) => (r.data.cover as { planId?: string } | null)?.planId === planId,
      ),
    ).toEqual([]);
    await window.getByRole('button', { name: 'Close', exact: true }).click();
  });
});

describe('Settings → Control Room', () => {
  const panel = () => admin.getByRole('region', { name: 'Control Room settings' });

  it('switches the room off (the home card says so) and on again', async () => {
    await navigate(admin, '/admin/settings');
    const on = panel().getByRole('checkbox', { name: 'Show the Control Room on the home page and track items' });
    // The box follows the server's answer, so it is clicked rather than checked.
    await on.click({ timeout: LONG_WAIT_MS });
    await toast(admin, 'Control Room switched off');
    expect(await on.isChecked()).toBe(false);
    await navigate(admin, '/admin');
    await admin
      .getByRole('region', { name: 'Control Room' })
      .getByText('The Control Room is switched off. Turn it on in Settings → Control Room.')
      .waitFor({ timeout: PAGE_WAIT_MS });
    await navigate(admin, '/admin/settings');
    await on.click({ timeout: LONG_WAIT_MS });
    await toast(admin, 'Control Room switched on');
    expect(await on.isChecked()).toBe(true);
  });

  it('saves a changed deadline with "Save times" and shows the server\'s value', async () => {
    const deadline = panel()
      .locator('[data-kind="CLASS_ATTENDANCE"]')
      .getByLabel(/^Deadline: minutes after/);
    await deadline.fill('75');
    await panel().getByRole('button', { name: 'Save times' }).click();
    await toast(admin, 'Control Room times saved');
    await panel().getByRole('button', { name: 'Undo changes' }).waitFor({ state: 'detached' });
    expect(await deadline.inputValue()).toBe('75');
    const kinds = storage().getRecord('ops_room_settings', schoolId)!.data.kinds as Record<
      string,
      { dueAfter?: number }
    >;
    expect(kinds.CLASS_ATTENDANCE.dueAfter).toBe(75);
  });

  it('shows the cover rules read-only to someone who may not edit them', async () => {
    const rules = admin.getByRole('region', { name: 'Cover rules' });
    await rules.getByRole('button', { name: 'Save cover rules' }).waitFor();
    await admin.route('**/graphql', async (route) => {
      const body = route.request().postDataJSON() as { operationName?: string } | null;
      if (body?.operationName !== 'MyTimetableRecoveryAccess') return route.fallback();
      await route.fulfill({
        json: { data: { myTimetableRecoveryAccess: { canPlan: false, canEditRules: false } } },
      });
    });
    await navigate(admin, '/admin');
    await navigate(admin, '/admin/settings');
    // The page left behind may still be on screen for a moment: wait for the new one's answer.
    const day = rules.getByLabel('Most covers for one teacher in a day');
    await expect.poll(() => day.isDisabled().catch(() => false), { timeout: LONG_WAIT_MS }).toBe(true);
    expect(await rules.getByRole('button', { name: 'Save cover rules' }).count()).toBe(0);
    await admin.unroute('**/graphql');
  });
});
