// The administrator's student attendance in Chromium through the loopback host, against the stand-in:
// a student's record of the day corrected at once; a new mark and "Mark rest present" staged and saved
// together; offline, marking disabled with the note; on a student's own page, "Mark absent" on a
// weekday of the term marks the calendar.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { advanceUntil, navigate, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let sectionId: string;
let students: string[];

const demo = () => rig.server.demo!;
const storage = () => rig.server.services.storage;
const todayKey = () => new Date().toISOString().slice(0, 10);
const recordOf = (studentId: string, day = todayKey()) =>
  storage().listLive({
    collection: 'attendance',
    schoolId: demo().schoolId,
    where: [
      { paths: ['$.student.id'], value: studentId },
      { paths: ['$.date'], value: `${day}T00:00:00.000Z` },
    ],
    offset: 0,
    limit: 1,
  }).items[0]?.data;
const admissionNo = (studentId: string) => String(storage().getRecord('students', studentId)!.data.studentId);
const row = (studentId: string) => page.getByRole('listitem').filter({ hasText: admissionNo(studentId) });
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

beforeAll(async () => {
  rig = await startSchoolRig();
  // A class the demo register leaves empty: JSS 2 A and its twenty students.
  sectionId = demo().classSectionIds[2];
  students = demo().studentIds.slice(40, 60);
  const token = await rig.tokenOf('admin');
  await rig.graphql(
    `mutation($input: BulkMarkAttendanceInput!) { bulkMarkAttendance(input: $input) { id } }`,
    {
      input: {
        entries: [{ student: students[0], class: sectionId, date: todayKey(), status: 'ABSENT', markedBy: 'ADMIN' }],
      },
    },
    token,
  );
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/attendance/students');
  const select = page.getByLabel('Class', { exact: true });
  await select.locator(`option[value="${sectionId}"]`).waitFor({ state: 'attached', timeout: LONG_WAIT_MS });
  await select.selectOption(sectionId);
  // The record reaches this computer with the first sync.
  await row(students[0]).locator('[data-status="ABSENT"]').waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(() => rig?.stop());

describe("the administrator's student attendance", () => {
  it('corrects a record of the day at once', async () => {
    await row(students[0]).getByRole('button', { name: 'Present', exact: true }).click();
    await notice('Record updated');
    expect(recordOf(students[0])).toMatchObject({ status: 'PRESENT', source: 'ADMIN_OVERRIDE' });
    await row(students[0]).locator('[data-status="PRESENT"]').waitFor();
  });

  it('stages a mark and the rest present, and saves them together', async () => {
    await row(students[1]).getByRole('button', { name: 'Absent', exact: true }).click();
    await row(students[1]).getByTitle('Unsaved change').waitFor();
    await page.getByRole('button', { name: 'Mark rest present' }).click();
    await page.getByRole('button', { name: 'Save (19)' }).click();
    await notice('Attendance saved for 19 students');
    expect(recordOf(students[1])).toMatchObject({ status: 'ABSENT', markedBy: 'ADMIN' });
    expect(students.slice(2).map((id) => recordOf(id)?.status)).toEqual(students.slice(2).map(() => 'PRESENT'));
    await page.getByRole('button', { name: 'Save', exact: true }).waitFor();
  });

  it('disables marking offline, with the note', async () => {
    await rig.faults({ serverDown: true });
    try {
      await advanceUntil(page, () => page.getByText('Offline — viewing only').isVisible(), 'the page offline');
      await page
        .getByText('Marking attendance requires a connection — records shown are from the last sync.')
        .waitFor();
      expect(await page.getByRole('button', { name: 'Mark rest present' }).isDisabled()).toBe(true);
      expect(await row(students[2]).getByRole('button', { name: 'Absent', exact: true }).isDisabled()).toBe(true);
    } finally {
      await rig.faults({ serverDown: false });
    }
    await advanceUntil(
      page,
      async () => (await page.getByText('Offline — viewing only').count()) === 0,
      'the page online again',
    );
  });

  it("marks a weekday of the term absent on the student's own page", async () => {
    // A student of another class, without records: today, or the Friday before a weekend.
    const student = demo().studentIds[80];
    const day = new Date();
    let back = 0;
    while (day.getDay() === 0 || day.getDay() === 6) {
      day.setDate(day.getDate() - 1);
      back += 1;
    }
    const key = `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`;
    await navigate(page, `/admin/students/${student}/attendance`);
    await page.getByRole('button', { name: 'Today' }).waitFor({ timeout: PAGE_WAIT_MS });
    for (let i = 0; i < back; i += 1) await page.getByRole('button', { name: 'Previous day' }).click();
    await page.getByRole('button', { name: 'Mark absent' }).click({ timeout: PAGE_WAIT_MS });
    await page.locator(`[data-day="${key}"][data-invalid]`).waitFor({ timeout: PAGE_WAIT_MS });
    await waitUntil(() => recordOf(student, key)?.status === 'ABSENT', PAGE_WAIT_MS, 'the absence on the stand-in');
    expect(recordOf(student, key)).toMatchObject({ markedBy: 'ADMIN', source: 'ADMIN_OVERRIDE' });
  });
});
