// Attendance reports and the gate in Chromium through the loopback host, against the stand-in. The
// administrator's "Today" tab asks the stand-in again after 60 s of the page's clock; the register's CSV is
// saved through the download centre and compared byte for byte; a scan of a removed student reads
// "Removed student"; the gate-officers panel makes and removes an officer and lists the demo school's
// security guard by itself. A teacher holding MANAGE_SECURITY sees the staff "Gate Log" with its one tab.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { recordScan } from '../../server/src/features/attendance/reports';
import { advanceUntil, hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let summaryAsks = 0;

const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const localDay = (date: Date) =>
  `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ clock: true }));
  page.on('request', (request) => {
    if (request.postData()?.includes('"operationName":"AttendanceDailySummary"')) summaryAsks += 1;
  });
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/attendance/reports');
  await page.getByText('gate scans', { exact: true }).waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(() => rig?.stop());

describe("the administrator's reports", () => {
  it('"Today" asks again after a minute', async () => {
    const before = summaryAsks;
    expect(before).toBeGreaterThan(0);
    await advanceUntil(page, async () => summaryAsks > before, 'the day summary asked again');
  });

  it('the register CSV holds the rows the stand-in gives, quoted, without a final line feed', async () => {
    await page.getByRole('tab', { name: 'Register' }).click();
    const firstClass = await page
      .getByRole('combobox', { name: 'Class' })
      .locator('option')
      .nth(1)
      .getAttribute('value');
    await page.getByRole('combobox', { name: 'Class' }).selectOption(firstClass!);
    const from = await page.getByLabel('From', { exact: true }).inputValue();
    const to = await page.getByLabel('To', { exact: true }).inputValue();
    const answer = await rig.graphql<{ attendanceRegisterReport: Array<Record<string, any>> }>(
      `query($c: ID, $f: DateTime!, $t: DateTime!) { attendanceRegisterReport(classSection: $c, from: $f, to: $t) {
        student { firstName lastName studentId classLabel } present late absent excused total percentage absenceRun } }`,
      { c: firstClass, f: `${from}T00:00:00.000Z`, t: `${to}T00:00:00.000Z` },
      await rig.tokenOf('admin'),
    );
    const q = (v: unknown) => `"${v == null ? '' : String(v).replace(/"/g, '""')}"`;
    const expected = [
      '"Student","Student ID","Class","Days present","Days late","Days absent","Days excused","School days","Attendance %","Absent in a row"',
      ...answer.attendanceRegisterReport.map((r) =>
        [
          `${r.student.firstName} ${r.student.lastName}`,
          r.student.studentId,
          r.student.classLabel,
          r.present,
          r.late,
          r.absent,
          r.excused,
          r.total,
          r.percentage,
          r.absenceRun,
        ]
          .map(q)
          .join(','),
      ),
    ].join('\n');
    expect(answer.attendanceRegisterReport.length).toBeGreaterThan(0);

    const fileName = `attendance-${from}-to-${to}.csv`;
    const target = join(rig.host.dataHome, 'register.csv');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await page.getByRole('button', { name: 'Download CSV' }).click();
    await page.locator('li[data-status="completed"]', { hasText: fileName }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(readFileSync(target, 'utf8')).toBe(expected);

    await page.getByLabel('From', { exact: true }).fill('2030-03-31');
    await page.getByLabel('To', { exact: true }).fill('2030-03-01');
    await page.getByText('Choose a start date on or before the end date.').waitFor();
  });

  it('a scan of a removed student reads "Removed student"; an OUT scan reads "Out"', async () => {
    const now = new Date();
    const student = rig.server.demo!.studentIds[30];
    recordScan(rig.server.services.storage, rig.server.demo!.schoolId, {
      studentId: 'a-removed-student',
      direction: 'IN',
      scannedAt: now.toISOString(),
    });
    recordScan(rig.server.services.storage, rig.server.demo!.schoolId, {
      studentId: student,
      direction: 'EXIT',
      scannedAt: now.toISOString(),
    });
    await page.getByRole('tab', { name: 'Gate log' }).click();
    await page.getByLabel('Day').fill(localDay(now));
    await page.getByRole('button', { name: 'Refresh' }).click();
    await page.getByRole('cell', { name: 'Removed student' }).waitFor({ timeout: PAGE_WAIT_MS });
    const lastName = String(rig.server.services.storage.getRecord('students', student)!.data.lastName);
    await page.getByRole('row').filter({ hasText: lastName }).getByText('Out', { exact: true }).waitFor();
  });
});

describe('gate officers', () => {
  it('lists the security guard by role, and makes and removes an officer', async () => {
    await navigate(page, '/gate-officers-test');
    const officers = page.getByRole('list', { name: 'Current gate officers' });
    await officers.getByText('Sunday Akpan', { exact: false }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('textbox', { name: 'Add a gate officer' }).fill('rukayat');
    const candidates = page.getByRole('list', { name: 'Staff who can be made gate officers' });
    await candidates.getByRole('button', { name: 'Make gate officer' }).click();
    await toast('Done. They will see Gate in the staff app the next time they open it.');
    await officers.getByText('Rukayat Oladipo', { exact: false }).waitFor();
    expect(await page.getByRole('textbox', { name: 'Add a gate officer' }).inputValue()).toBe('');
    await officers
      .getByRole('listitem')
      .filter({ hasText: 'Rukayat Oladipo' })
      .getByRole('button', { name: 'Remove' })
      .click();
    await toast('They can no longer scan at the gate.');
    await officers.getByText('Rukayat Oladipo', { exact: false }).waitFor({ state: 'detached' });
  });
});

describe('the staff gate log', () => {
  it('shows the gate tab alone', async () => {
    const teacherId = rig.server.demo!.teacherIds[0];
    await rig.graphql(
      'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
      { staffId: teacherId, permissions: ['MANAGE_SECURITY'] },
      await rig.tokenOf('admin'),
    );
    const { page: teacher } = await rig.openApp({ as: 'teacher' });
    await rig.signInToRoot(teacher, 'teacher');
    await navigate(teacher, '/teacher/admin/gate');
    await teacher.getByRole('tab', { name: 'Gate log' }).waitFor({ timeout: LONG_WAIT_MS });
    expect(await teacher.getByRole('tab').allTextContents()).toEqual(['Gate log']);
    // Today's scans, recorded above, are readable with the security key alone.
    await teacher.getByRole('cell', { name: 'Removed student' }).waitFor({ timeout: PAGE_WAIT_MS });
    await teacher.context().close();
  });
});
