// The administrator's staff roster in Chromium through the loopback host, against the stand-in: a teacher
// without a record today is marked absent (a new record), then excused (the same record corrected), and is
// offered lesson cover; the 30-day trend shows the demo school's sign-ins; offline the page reads
// "Offline — viewing only" with every status button disabled.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { advanceUntil, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let teacherId: string;
let lastName: string;

const todayKey = () => new Date().toISOString().slice(0, 10);
const recordsOf = (staffId: string) =>
  rig.server.services.storage.listLive({
    collection: 'staff_attendance',
    schoolId: rig.server.demo!.schoolId,
    where: [
      { paths: ['$.staff.id'], value: staffId },
      { paths: ['$.date'], value: `${todayKey()}T00:00:00.000Z` },
    ],
    offset: 0,
    limit: 5,
  }).items;
const row = () => page.getByRole('listitem').filter({ hasText: lastName });
const statusButton = (name: string) => row().getByRole('button', { name, exact: true });

beforeAll(async () => {
  rig = await startSchoolRig();
  teacherId = rig.server.demo!.teacherIds[5];
  lastName = String(rig.server.services.storage.getRecord('teachers', teacherId)!.data.lastName);
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/attendance/staff');
  await row().locator('[data-status="NOT_MARKED"]').waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(() => rig?.stop());

describe("the administrator's staff roster", () => {
  it('marks a teacher without a record, then corrects the record', async () => {
    expect(recordsOf(teacherId)).toHaveLength(0);
    await statusButton('Absent').click();
    await page
      .getByText(new RegExp(`${lastName} marked Absent$`))
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });
    await row().locator('[data-status="ABSENT"]').waitFor({ timeout: PAGE_WAIT_MS });
    const [marked] = recordsOf(teacherId);
    expect(marked.data).toMatchObject({ status: 'ABSENT', markedBy: 'ADMIN' });

    await statusButton('Excused').click();
    await page
      .getByText(new RegExp(`${lastName} marked Excused$`))
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });
    await row().locator('[data-status="EXCUSED"]').waitFor({ timeout: PAGE_WAIT_MS });
    const after = recordsOf(teacherId);
    expect(after.map((r) => [r.id, r.data.status])).toEqual([[marked.id, 'EXCUSED']]);
    await row().getByRole('button', { name: 'Plan cover' }).waitFor();
  });

  it("draws the trend of the demo school's sign-ins", async () => {
    const columns = page.locator('[title$="% present"]');
    await columns.first().waitFor({ timeout: LONG_WAIT_MS });
    expect(await columns.first().getAttribute('title')).toMatch(/^\d{4}-\d{2}-\d{2}: \d{1,3}% present$/);
  });

  it('offline, reads "Offline — viewing only" with the status buttons disabled', async () => {
    await rig.faults({ serverDown: true });
    try {
      const badge = page.getByText('Offline — viewing only', { exact: true });
      await advanceUntil(page, () => badge.isVisible(), 'the offline badge');
      await page
        .getByText('Marking attendance requires a connection — records shown are from the last sync.')
        .waitFor();
      for (const name of ['Present', 'Absent', 'Excused', 'On Leave']) {
        expect(await statusButton(name).isDisabled()).toBe(true);
      }
      expect(await row().getByRole('button', { name: 'Plan cover' }).count()).toBe(0);
    } finally {
      await rig.faults({ serverDown: false });
    }
  });
});
