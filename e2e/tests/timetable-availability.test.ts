// Teacher and facility availability in Chromium through the loopback host, against the stand-in:
// the administrator gives three teachers the same set times in one save while the stand-in stops
// after the first of them (the other two are kept on this computer and sent after reconnecting),
// finds the demo teacher with a lesson outside their times, reads the school overview, and limits
// two facilities to Monday and Wednesday, online and then offline.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let adminId: string;
let schoolId: string;

type Window = { day: string; start: number; end: number };
const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 1000 }).items;
const teacherIdOf = (firstName: string) => live('teachers').find((t) => t.data.firstName === firstName)!.id;
const heldTimes = (teacherId: string) => {
  const record = live('teacher_availability').find((r) => r.data.teacherId === teacherId)!;
  return { restricted: record.data.timesRestricted, windows: record.data.timesWindows as Window[] };
};
const facility = (name: string) => live('facilities').find((f) => f.data.name === name)!;
const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const dayHeading = (day: string) =>
  page.getByRole('group', { name: day }).getByTitle('Include or leave out the whole day');

const THREE = ['Grace', 'Musa', 'Ngozi'];

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  adminId = await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/staff/teachers/availability');
  await page.getByRole('heading', { name: 'Teacher Availability' }).waitFor({ timeout: LONG_WAIT_MS });
  // The teachers, their availability records and the school's periods arrive with the sync.
  await advanceUntil(
    page,
    () => page.getByText('1 outside', { exact: true }).isVisible(),
    'the synced teachers and their times to be listed',
  );
});

afterAll(() => rig?.stop());

describe('teacher availability', () => {
  it('gives three teachers the same times in one save; those after a lost connection are sent later', async () => {
    for (const name of THREE) await page.getByRole('checkbox', { name: new RegExp(`^Tick .*${name}`) }).check();
    await page.getByRole('heading', { name: '3 teachers' }).waitFor();
    await page.getByRole('checkbox', { name: 'Only give lessons at set times' }).check();
    await page.getByRole('button', { name: /^Monday Period 2:/ }).click();
    await page.getByRole('button', { name: /^Monday Period 3:/ }).click();
    await dayHeading('Tuesday').click();
    await page.getByText('Monday: 8:40am – 10:00am', { exact: true }).waitFor();

    await rig.faults({ downAfterTeacherTimes: 1 });
    await page.getByRole('button', { name: 'Save for 3 teachers' }).click();
    await toast("Availability saved for 3 teachers on this computer. It will be sent when you're back online.");
    const ids = THREE.map(teacherIdOf);
    // Only the first request reached the stand-in.
    const sent = ids.map(heldTimes).filter((times) => times.restricted);
    expect(sent).toHaveLength(1);
    const [first] = sent;
    expect(first.windows).toContainEqual({ day: 'MONDAY', start: 520, end: 600 });
    expect(first.windows.map((w) => w.day)).toEqual(['MONDAY', 'TUESDAY']);

    await rig.faults({ serverDown: false });
    await advanceUntil(
      page,
      async () => ids.every((id) => JSON.stringify(heldTimes(id)) === JSON.stringify(first)),
      'the times kept on this computer to reach the stand-in',
    );
  });

  it('lists the demo teacher whose approved lesson is partly outside their times', async () => {
    await page.getByRole('button', { name: /^Lessons outside \d+$/ }).click();
    const claire = page.getByRole('list', { name: 'Teachers' }).getByRole('button', { name: /Claire/ });
    await expect.poll(() => claire.innerText()).toContain('1 outside');
  });

  it('shows in the school overview who is free, teaching or away in a period', async () => {
    await page.getByRole('tab', { name: 'School overview' }).click();
    await page.getByText(/^Each period shows how many of your 10 teachers are free/).waitFor();
    const period = page.getByRole('group', { name: 'Monday' }).getByRole('button', { name: /^Period 2/ });
    expect(await period.innerText()).toMatch(/\d+ free/);
    await period.click();
    const detail = page.getByRole('region', { name: 'Period detail' });
    await detail.getByText('Monday · Period 2', { exact: true }).waitFor();
    for (const group of ['Free', 'Teaching', 'Not available'])
      await detail.getByText(new RegExp(`^${group} \\(\\d+\\)$`)).waitFor();
  });

  it('keeps one availability row per teacher on this computer after the pulls', async () => {
    const db = `sqlite:mirevald-admin-${adminId}.db`;
    await expect
      .poll(
        () =>
          pageSql<{ teachers: number; rows: number }>(
            page,
            db,
            'SELECT COUNT(DISTINCT teacher_id) AS teachers, COUNT(*) AS rows FROM teacher_availability',
          ),
        { timeout: PAGE_WAIT_MS },
      )
      .toEqual([{ teachers: 10, rows: 10 }]);
  });
});

describe('shared facilities', () => {
  async function limitToMondayAndWednesday(name: string) {
    await page.getByRole('button', { name: new RegExp(`^${name}`) }).click();
    await page.getByRole('checkbox', { name: 'Only allow lessons at set times' }).check();
    await dayHeading('Monday').click();
    await dayHeading('Wednesday').click();
    await page.getByRole('button', { name: 'Save availability' }).click();
  }
  const heldDays = (name: string) => ({
    restricted: facility(name).data.lessonRestricted,
    days: ((facility(name).data.lessonWindows ?? []) as Window[]).map((w) => w.day),
  });

  it('limits a facility to Monday and Wednesday online, and another offline', async () => {
    await navigate(page, '/admin/timetables/facilities');
    await page.getByRole('heading', { name: 'Facility Availability' }).waitFor({ timeout: LONG_WAIT_MS });

    await limitToMondayAndWednesday('Main Hall');
    await toast('Availability saved');
    expect(heldDays('Main Hall')).toEqual({ restricted: true, days: ['MONDAY', 'WEDNESDAY'] });
    await page
      .getByRole('button', { name: /^Main Hall.*Set times only — open on 2 days/ })
      .waitFor({ timeout: PAGE_WAIT_MS });

    await rig.faults({ serverDown: true });
    await limitToMondayAndWednesday('Sports Field');
    await toast("Availability saved on this computer. It will be sent when you're back online.");
    await page.getByRole('button', { name: /^Sports Field.*Set times only — open on 2 days/ }).waitFor();
    expect(heldDays('Sports Field').restricted).toBe(false);

    await rig.faults({ serverDown: false });
    await advanceUntil(
      page,
      async () => JSON.stringify(heldDays('Sports Field')) === JSON.stringify(heldDays('Main Hall')),
      'the facility saved offline to reach the stand-in',
    );
  });
});
