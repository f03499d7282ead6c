// Staff accountability in Chromium through the loopback host, against the stand-in with its clock held
// at ten in the morning of a recent Tuesday or Thursday. The administrator finds the day's missed lessons
// under "Needs attention", excuses one of the demo school's waiting lesson excuses, approves the new
// phone waiting, and saves the report's CSV, compared byte for byte with the stand-in's rows. A teacher
// holding MONITOR_ATTENDANCE sees the staff screen with "Today", "Excuses" and "Report" only.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let admin: Page;

const DAY_MS = 86_400_000;
const toast = (p: Page, text: string) => p.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const storage = () => rig.server.services.storage;
const nameOf = (collection: string, id: string) => {
  const data = storage().getRecord(collection, id)!.data;
  return `${data.firstName} ${data.lastName}`;
};

/** The latest Tuesday or Thursday up to today: a school day that is never the demo term's Wednesday holiday. */
function recentSchoolDay(): string {
  let ms = Date.parse(`${new Date().toISOString().slice(0, 10)}T00:00:00Z`);
  while (![2, 4].includes(new Date(ms).getUTCDay())) ms -= DAY_MS;
  return new Date(ms).toISOString().slice(0, 10);
}

beforeAll(async () => {
  rig = await startSchoolRig();
  // Ten in Lagos, an hour ahead of UTC: the first lessons' check-in has closed.
  await rig.faults({ clockMs: Date.parse(`${recentSchoolDay()}T09:00:00Z`) });
  ({ page: admin } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(admin, 'admin');
  await navigate(admin, '/admin/staff/accountability');
  await admin.getByRole('heading', { name: 'Staff accountability' }).waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('the administrator', () => {
  it("lists the day's missed lessons under Needs attention", async () => {
    await admin.getByRole('group', { name: 'lessons taken so far' }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await admin.getByRole('tab', { name: 'Needs attention' }).getAttribute('aria-selected')).toBe('true');
    const missed = admin.getByRole('row').filter({ hasText: 'Missed' });
    await missed.first().waitFor({ timeout: PAGE_WAIT_MS });
    expect(await admin.getByRole('row').filter({ hasText: 'Upcoming' }).count()).toBe(0);
    await admin.getByRole('tab', { name: 'Everything' }).click();
    await admin.getByRole('row').filter({ hasText: 'Upcoming' }).first().waitFor();
  });

  it('excuses a lesson', async () => {
    await admin.getByRole('tab', { name: 'Excuses' }).click();
    const cards = admin.getByRole('list', { name: 'Excuses waiting' }).getByRole('listitem');
    await cards.first().waitFor({ timeout: PAGE_WAIT_MS });
    const before = await cards.count();
    await cards.first().getByRole('textbox', { name: 'Note to the teacher (optional)' }).fill('Get well soon.');
    await cards.first().getByRole('button', { name: 'Excuse it' }).click();
    await toast(admin, 'Lesson excused.');
    await admin.waitForFunction(
      (n) => document.querySelectorAll('[aria-label="Excuses waiting"] > li').length === n,
      before - 1,
    );
  });

  it('approves the new phone waiting', async () => {
    await admin.getByRole('tab', { name: 'Phones' }).click();
    const card = admin.getByRole('listitem', { name: nameOf('teachers', rig.server.demo!.teacherIds[1]) });
    await card.getByText(/^Tried a new phone /).waitFor({ timeout: PAGE_WAIT_MS });
    await card.getByRole('button', { name: 'Approve new phone' }).click();
    await toast(admin, 'New phone approved.');
    await admin.getByText('No new phones waiting.').waitFor();
  });

  it("saves the report's CSV as the stand-in's rows", async () => {
    await admin.getByRole('tab', { name: 'Report' }).click();
    const from = await admin.getByLabel('From', { exact: true }).inputValue();
    const to = await admin.getByLabel('To', { exact: true }).inputValue();
    await admin.getByRole('button', { name: 'Show' }).click();
    await admin.getByRole('button', { name: 'Download CSV' }).waitFor({ timeout: PAGE_WAIT_MS });

    const answer = await rig.graphql<{ staffAccountabilityReport: { rows: Array<Record<string, any>> } }>(
      `query($from: DateTime!, $to: DateTime!) { staffAccountabilityReport(from: $from, to: $to) { rows {
        staff { firstName lastName } lessons present late missed excused disputed attendanceRate
        duties dutiesDone dutiesVerified dutiesMissed flags { message } } } }`,
      { from, to },
      await rig.tokenOf('admin'),
    );
    const rows = answer.staffAccountabilityReport.rows;
    expect(rows.length).toBeGreaterThan(0);
    const q = (v: unknown) => `"${v == null ? '' : String(v).replace(/"/g, '""')}"`;
    const expected = [
      'Staff,Lessons,Present,Late,Missed,Excused,Disputed,Attendance %,Duties,Duties done,Duties confirmed,Duties missed,Flags',
      ...rows.map((r) =>
        [
          `${r.staff.firstName} ${r.staff.lastName}`,
          r.lessons,
          r.present,
          r.late,
          r.missed,
          r.excused,
          r.disputed,
          r.attendanceRate,
          r.duties,
          r.dutiesDone,
          r.dutiesVerified,
          r.dutiesMissed,
          r.flags.map((f: { message: string }) => f.message).join(' | '),
        ]
          .map(q)
          .join(','),
      ),
    ].join('\n');

    const fileName = `staff-accountability-${from}-to-${to}.csv`;
    const target = join(rig.host.dataHome, 'accountability.csv');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await admin.getByRole('button', { name: 'Download CSV' }).click();
    await admin.locator('li[data-status="completed"]', { hasText: fileName }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(readFileSync(target, 'utf8')).toBe(expected);
    await admin.context().close();
  });
});

describe('a teacher who monitors attendance', () => {
  it('sees Today, Excuses and Report', async () => {
    await rig.graphql(
      'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
      { staffId: rig.server.demo!.teacherIds[0], permissions: ['MONITOR_ATTENDANCE'] },
      await rig.tokenOf('admin'),
    );
    const { page: teacher } = await rig.openApp({ as: 'teacher' });
    await rig.signInToRoot(teacher, 'teacher');
    await navigate(teacher, '/teacher/admin/accountability');
    await teacher.getByRole('heading', { name: 'Staff accountability' }).waitFor({ timeout: LONG_WAIT_MS });
    expect(await teacher.getByRole('tablist').first().getByRole('tab').allTextContents()).toEqual([
      'Today',
      'Excuses',
      'Report',
    ]);
    await teacher.context().close();
  });
});
