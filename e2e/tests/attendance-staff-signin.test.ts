// Staff signing themselves in, in Chromium through the loopback host, against the stand-in, whose demo
// school asks staff to sign in within 200 m of Allen Avenue, Ikeja. A teacher at /teacher/attendance is
// refused while the browser denies the position, while the fix times out (the request still goes, without
// a location) and from 5 km away, each with its own explanation; inside the radius they sign in and out
// and see the hours worked. A non-teaching staff member marks themself on leave with a reason, then filters
// their history by the session and term the stand-in lists for them.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const NEAR = { latitude: 6.6022, longitude: 3.3519 };
const FAR = { latitude: 6.6468, longitude: 3.3515 };
// Chromium on Linux: the texts name Linux, never Windows.
const ACCURACY_NOTE =
  "Computers don't have GPS, so Linux estimates your location from Wi-Fi or your internet connection. It can be off by hundreds of metres, so sign-in may say you're too far from school even when you're inside. If that happens, sign in from the QEN mobile app instead.";
const NEEDS_LOCATION = 'Your school needs your location to sign you in. ';
const BLOCKED =
  "Location access was blocked. Allow this app to use your location in your system's privacy settings, then try again.";
const TOO_LONG = 'Finding your location took too long. Try again.';

let rig: SchoolRig;
// One person at a time: the window holds one signed-in account.
let teacher: { context: BrowserContext; page: Page };
let staff: { context: BrowserContext; page: Page };
const todayKey = () => new Date().toISOString().slice(0, 10);
/** A time of today on the stand-in's clock, in UTC (the school's Lagos time is an hour ahead). */
const todayAt = (clock: string) => Date.parse(`${todayKey()}T${clock}:00.000Z`);
const recordOf = (staffId: string) =>
  rig.server.services.storage.listLive({
    collection: 'staff_attendance',
    schoolId: rig.server.demo!.schoolId,
    where: [
      { paths: ['$.staff.id'], value: staffId },
      { paths: ['$.date'], value: `${todayKey()}T00:00:00.000Z` },
    ],
    offset: 0,
    limit: 1,
  }).items[0]?.data;
const toast = (page: Page, text: string) =>
  page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

/** Signs the account in on a page of its own and opens its attendance page. */
async function openAttendance(account: 'teacher' | 'non-teaching-staff', path: string) {
  const opened = await rig.openApp();
  await rig.signInToRoot(opened.page, account);
  await navigate(opened.page, path);
  await opened.page.getByText('Not Marked', { exact: true }).waitFor({ timeout: LONG_WAIT_MS });
  return opened;
}

beforeAll(async () => {
  rig = await startSchoolRig();
  // On time: 07:00 at school.
  await rig.faults({ clockMs: todayAt('06:00') });
});

afterAll(() => rig?.stop());

describe('a teacher signing in and out', () => {
  beforeAll(async () => {
    teacher = await openAttendance('teacher', '/teacher/attendance');
  });
  afterAll(() => teacher?.context.close());

  const page = () => teacher.page;
  const teacherId = () => rig.server.demo!.teacherIds[0];
  const signIn = () => page().getByRole('button', { name: 'Sign In', exact: true }).click();

  it('with the position denied, explains why the school needs it', async () => {
    await teacher.context.clearPermissions();
    await signIn();
    await toast(page(), NEEDS_LOCATION + BLOCKED);
    expect(recordOf(teacherId())).toBeUndefined();
  });

  it('when the fix times out, still asks the stand-in, which wants a location', async () => {
    await page().evaluate(() => {
      navigator.geolocation.getCurrentPosition = (_ok, fail) =>
        fail?.({ code: 3, message: 'Timeout expired' } as GeolocationPositionError);
    });
    await signIn();
    // Only the stand-in's refusal of a request without a location brings this text.
    await toast(page(), NEEDS_LOCATION + TOO_LONG);
    await page().evaluate(() => delete (navigator.geolocation as { getCurrentPosition?: unknown }).getCurrentPosition);
  });

  it('inside the radius, signs in and out and shows the hours worked', async () => {
    await teacher.context.grantPermissions(['geolocation'], { origin: rig.host.origin });
    await teacher.context.setGeolocation(NEAR);
    await signIn();
    await toast(page(), 'Signed in successfully');
    expect(recordOf(teacherId())).toMatchObject({ status: 'PRESENT', late: false, location: NEAR });

    await rig.faults({ clockMs: todayAt('14:30') });
    await page().getByRole('button', { name: 'Sign Out', exact: true }).click();
    await toast(page(), 'Signed out successfully');
    await page().getByText('Hours worked', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page().getByText('8.5h', { exact: true }).waitFor();
    await page().getByText('Attendance complete for today', { exact: true }).waitFor();
    expect(recordOf(teacherId())).toMatchObject({
      hoursWorked: 8.5,
      signOutTime: new Date(todayAt('14:30')).toISOString(),
    });
    // The teacher keeps the answer as a clean local copy.
    const local = () =>
      pageSql<{ sign_out_time: string | null; is_dirty: number }>(
        page(),
        `sqlite:mirevald-teacher-${teacherId()}.db`,
        'SELECT sign_out_time, is_dirty FROM staff_attendance WHERE id = ?',
        [recordOf(teacherId())!.id],
      );
    await expect.poll(async () => (await local())[0]?.sign_out_time ?? null, { timeout: PAGE_WAIT_MS }).not.toBeNull();
    expect((await local())[0].is_dirty).toBe(0);
  });
});

describe('a non-teaching staff member', () => {
  beforeAll(async () => {
    staff = await openAttendance('non-teaching-staff', '/non-teaching-staff/attendance');
  });

  const page = () => staff.page;
  const staffId = () => rig.server.demo!.staffIds[0];

  it("from 5 km away, gives the stand-in's refusal and the note on desktop accuracy", async () => {
    await staff.context.grantPermissions(['geolocation'], { origin: rig.host.origin });
    await staff.context.setGeolocation(FAR);
    await page().getByRole('button', { name: 'Sign In', exact: true }).click();
    await toast(page(), `You must be within 200 meters of the school to sign in. ${ACCURACY_NOTE}`);
    expect(recordOf(staffId())).toBeUndefined();
  });

  it('marks themself on leave with a reason', async () => {
    await page().getByRole('button', { name: 'Mark On Leave' }).click();
    const dialog = page().getByRole('dialog', { name: 'Mark as On Leave' });
    await dialog.getByPlaceholder('Reason (optional)').fill('Family wedding');
    await dialog.getByRole('button', { name: 'Confirm' }).click();
    await toast(page(), 'Attendance marked');
    expect(recordOf(staffId())).toMatchObject({ status: 'ON_LEAVE', reason: 'Family wedding', markedBy: 'SELF' });
    await page().getByText('Marked as', { exact: false }).waitFor({ timeout: PAGE_WAIT_MS });
    await dialog.waitFor({ state: 'detached' });
  });

  it('filters the history by the session and term the stand-in lists', async () => {
    const demo = rig.server.demo!;
    const storage = rig.server.services.storage;
    const termId = demo.termIds[Number(storage.getRecord('sessions', demo.sessionId)!.data.currentTerm)];
    const term = storage.getRecord('terms', termId)!.data;
    const inTerm = storage
      .listLive({
        collection: 'staff_attendance',
        schoolId: demo.schoolId,
        where: [{ paths: ['$.staff.id'], value: staffId() }],
        offset: 0,
        limit: 1000,
      })
      .items.filter((r) => {
        const key = String(r.data.date).slice(0, 10);
        return key >= String(term.start).slice(0, 10) && key <= String(term.end).slice(0, 10);
      });

    await page().getByRole('tab', { name: 'History' }).click();
    await page().getByRole('heading', { name: 'Recent History' }).waitFor();
    const session = page().getByLabel('Session', { exact: true });
    await session.locator(`option[value="${demo.sessionId}"]`).waitFor({ state: 'attached', timeout: PAGE_WAIT_MS });
    await session.selectOption(demo.sessionId);
    await page().getByLabel('Term', { exact: true }).selectOption(termId);
    await page().getByRole('heading', { name: 'History', exact: true }).waitFor();
    await expect.poll(() => page().locator('tbody tr').count(), { timeout: PAGE_WAIT_MS }).toBe(inTerm.length);

    await page().getByRole('button', { name: 'Clear' }).click();
    await page().getByRole('heading', { name: 'Recent History' }).waitFor();
  });
});
