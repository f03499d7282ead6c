import { join } from 'node:path';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
// The class weekly reports tab in Chromium through the loopback host, against the stand-in, as the
// demo class teacher: the tab opens on this week and asks the server once while the store holds
// nothing of it; the whole class is generated; a report is edited and submitted; a failed save keeps
// the form; a draft is deleted, then made again without a connection and pushed on reconnecting
// under the server's id; "PDF" prints the report. The administrator then edits an acknowledged
// report on the same class page.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page, Request } from 'playwright-core';
import {
  advanceUntil,
  hostDoor,
  navigate,
  pageSql,
  startSchoolRig,
  untilNoticesClose,
  type SchoolRig,
} from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let teacherId: string;
let sectionId: string;
let schoolId: string;
const fetches: string[] = [];

const storage = () => rig.server.services.storage;
const notice = (p: Page, text: string) => p.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const nameOf = (s: Record<string, unknown>) =>
  `${String(s.firstName)} ${String(s.lastName)}`.toLowerCase().replace(/(^|\s)\S/g, (c) => c.toUpperCase());
const students = () =>
  storage()
    .listLive({
      collection: 'students',
      schoolId,
      where: [{ paths: ['$.classId'], value: sectionId }],
      offset: 0,
      limit: 100,
    })
    .items.map((r) => ({ id: r.id, name: nameOf(r.data) }));
const card = (p: Page, name: string) => p.getByRole('article', { name, exact: true });
const serverReports = (studentId: string, weekStart: string) =>
  storage()
    .listLive({
      collection: 'weekly_reports',
      schoolId,
      where: [{ paths: STUDENT_PATHS, value: studentId }],
      offset: 0,
      limit: 100,
    })
    .items.filter((r) => r.data.weekStart === weekStart);
// A pushed record names its student as the page wrote it.
const STUDENT_PATHS = ['$.studentId', '$.student', '$.student.id'];
const localDate = (d: Date) =>
  `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
/** This week's Monday as the page reckons it (the test machine's local time). */
function thisMonday(): string {
  const now = new Date();
  return localDate(new Date(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7)));
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true }));
  page.on('request', (request: Request) => {
    const body = request.postData() ?? '';
    if (body.includes('GetClassWeeklyReports')) fetches.push(/"weekStart":"([\d-]+)"/.exec(body)?.[1] ?? '');
  });
  teacherId = await rig.signInToRoot(page, 'teacher');
  sectionId = String(storage().getRecord('teachers', teacherId)!.data.classSectionId);
});

afterAll(() => rig?.stop());

describe('a class teacher’s weekly reports', () => {
  it('opens on this week, asking the server while the store holds none of it, and again when reopened empty', async () => {
    await navigate(page, `/teacher/class/${sectionId}/weekly-reports`);
    await page.getByRole('heading', { name: 'Weekly Reports' }).waitFor({ timeout: PAGE_WAIT_MS });
    const thisWeek = () => fetches.filter((week) => week === thisMonday());
    await expect.poll(() => thisWeek().length, { timeout: PAGE_WAIT_MS }).toBe(1);
    await page.getByRole('button', { name: 'Previous week' }).click();
    // Last week's demo drafts are in the store already.
    await card(page, students()[0].name).getByRole('button', { name: 'Edit' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('button', { name: 'Next week' }).click();
    await card(page, students()[0].name).getByText('No report this week').waitFor();
    // Opening this week again is a new selection of it, and the store still holds none of it.
    await expect.poll(() => thisWeek().length, { timeout: PAGE_WAIT_MS }).toBe(2);
  });

  it('generates the whole class', async () => {
    await page.getByRole('button', { name: /Auto-Generate All/ }).click();
    await notice(page, `Generated ${students().length} report(s), skipped 0`);
    await card(page, students()[0].name).getByRole('button', { name: 'Edit' }).waitFor();
  });

  it('submits an edited report', async () => {
    const [first] = students();
    await card(page, first.name).getByRole('button', { name: 'Edit' }).click();
    await page.getByRole('textbox', { name: 'Teacher Comments' }).fill('A strong week in class.');
    await page.getByRole('radio', { name: 'Submitted' }).check();
    await page.getByRole('button', { name: 'Save Report' }).click();
    await notice(page, 'Report saved');
    const [stored] = serverReports(first.id, thisMonday());
    expect(stored.data).toMatchObject({ status: 'SUBMITTED', teacherComments: 'A strong week in class.' });
  });

  it('keeps the form and its edits when the save fails, then saves a draft', async () => {
    const second = students()[1];
    await card(page, second.name).getByRole('button', { name: 'Edit' }).click();
    const comments = page.getByRole('textbox', { name: 'Teacher Comments' });
    await comments.fill('Kept after a failure.');
    await rig.faults({ fail500Count: 2 });
    try {
      await page.getByRole('button', { name: 'Save Report' }).click();
      await page.locator('[data-sonner-toast][data-type="error"]').first().waitFor({ timeout: PAGE_WAIT_MS });
    } finally {
      await rig.faults({ fail500Count: 0 });
    }
    expect(await comments.inputValue()).toBe('Kept after a failure.');
    await page.getByRole('radio', { name: 'Draft' }).check();
    // The earlier submission's notice may still be showing: this save's must be a new one.
    await untilNoticesClose(page);
    await page.getByRole('button', { name: 'Save Report' }).click();
    await notice(page, 'Report saved');
    expect(serverReports(second.id, thisMonday())[0].data).toMatchObject({ status: 'DRAFT' });
  });

  it('deletes a draft', async () => {
    const second = students()[1];
    await card(page, second.name).getByRole('button', { name: 'Delete report' }).click();
    const prompt = page.getByRole('dialog', { name: 'Delete Report?' });
    await prompt.getByRole('button', { name: 'Delete' }).click();
    await notice(page, 'Report deleted');
    expect(serverReports(second.id, thisMonday())).toEqual([]);
    await card(page, second.name).getByText('No report this week').waitFor();
  });

  it('makes a draft offline and pushes it as one record under the server’s id', async () => {
    const second = students()[1];
    const db = `sqlite:mirevald-teacher-${teacherId}.db`;
    const rows = () =>
      pageSql<{ id: string; status: string }>(
        page,
        db,
        'SELECT id, status FROM weekly_reports WHERE student_id = ? AND week_start = ? AND (_deleted = 0 OR _deleted IS NULL)',
        [second.id, thisMonday()],
      );
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(
        page,
        () => page.getByRole('button', { name: 'Refresh' }).isDisabled(),
        'the page to know it is offline',
      );
      await card(page, second.name).getByRole('button', { name: 'Generate' }).click();
      await notice(page, 'Draft created locally — will auto-generate when online');
      const [made] = await rows();
      expect(made.id).toMatch(new RegExp(`^local_${second.id}_\\d+$`));
      await card(page, second.name).getByRole('button', { name: 'Edit' }).click();
      await page.getByRole('textbox', { name: 'Teacher Comments' }).fill('Written without a connection.');
      await page.getByRole('button', { name: 'Save Report' }).click();
      await notice(page, 'Saved locally — will sync when online');
      expect(await rows()).toEqual([{ id: made.id, status: 'DRAFT' }]);
    } finally {
      await rig.faults({ probesDown: false });
    }
    await advanceUntil(page, async () => serverReports(second.id, thisMonday()).length === 1, 'the push');
    const [stored] = serverReports(second.id, thisMonday());
    expect(stored.data).toMatchObject({ status: 'DRAFT', teacherComments: 'Written without a connection.' });
    await advanceUntil(page, async () => (await rows())[0]?.id === stored.id, 'the server id locally');
    expect(await rows()).toEqual([{ id: stored.id, status: 'DRAFT' }]);
  });

  it('saves a report as a PDF file', async () => {
    const [first] = students();
    const file = join(rig.host.dataHome, 'weekly-class.pdf');
    await hostDoor(rig.host, 'dialog-answers', [file]);
    await card(page, first.name).getByRole('button', { name: 'PDF' }).click();
    await expect.poll(() => existsSync(file), { timeout: PAGE_WAIT_MS }).toBe(true);
    const read = () => execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
    await expect.poll(read, { timeout: PAGE_WAIT_MS }).toContain(first.name);
  });
});

describe('an acknowledged report', () => {
  it('is edited by the administrator on the class page', async () => {
    const { page: admin, context } = await rig.openApp();
    try {
      await rig.signInToRoot(admin, 'admin');
      await navigate(admin, `/admin/classes/${sectionId}/weekly-reports`);
      await admin.getByRole('heading', { name: 'Weekly Reports' }).waitFor({ timeout: PAGE_WAIT_MS });
      // The demo's oldest week of reports, four weeks back, is acknowledged.
      for (let i = 0; i < 4; i += 1) await admin.getByRole('button', { name: 'Previous week' }).click();
      const acknowledged = admin.locator('article', { hasText: 'Acknowledged' }).first();
      await acknowledged.waitFor({ timeout: PAGE_WAIT_MS });
      const name = String(await acknowledged.getAttribute('aria-label'));
      await acknowledged.getByRole('button', { name: 'Edit' }).click();
      await admin.getByRole('textbox', { name: 'Teacher Comments' }).fill('Amended by the school.');
      await admin.getByRole('button', { name: 'Save Report' }).click();
      await notice(admin, 'Report saved');
      const student = students().find((s) => s.name === name)!;
      const [stored] = storage()
        .listLive({
          collection: 'weekly_reports',
          schoolId,
          where: [{ paths: STUDENT_PATHS, value: student.id }],
          offset: 0,
          limit: 10,
        })
        .items.filter((r) => r.data.teacherComments === 'Amended by the school.');
      expect(stored.data.status).toBe('ACKNOWLEDGED');
    } finally {
      await context.close();
    }
  });
});
