// The read-only report views in Chromium through the loopback host, against the stand-in's demo school:
// the class teacher's disciplinary records tab from the server and then from this computer offline, the
// teacher's pages about one student (mid-term, weekly and terminal lists, the report card) and the staff
// desk's gate without the key; the report keeper's staff desk choosing a class and saving a report's PDF
// through the download centre; the administrator's student report tabs paging the weekly reports,
// opening a terminal report card, and offline showing the connection notice beside the local records.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { makeRecord } from '../../server/src/testing/factories';
import { advanceUntil, hostDoor, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let schoolId: string;
const f = { section: '', otherSection: '', student: '', termId: '', ownTitle: '', otherName: '', ownName: '' };
const OFFLINE_LINE = "You're offline. Showing the records saved on this computer.";
const NO_PERMISSION_TEXT = "You don't have permission to open this screen. Ask your school's admin.";
const OFFLINE_SCREEN_TEXT =
  "You're offline. This screen needs a connection to load and save. Everything else you save is kept on this computer and sent when you reconnect.";

const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 5000 }).items;
const student = (id: string) => storage().getRecord('students', id)!.data;
/** The name a list entry starts with: last name, then first name, in title case. */
const sortName = (id: string) =>
  `${String(student(id).lastName)} ${String(student(id).firstName)}`
    .toLowerCase()
    .replace(/(^|\s)\S/g, (c) => c.toUpperCase());
const entry = (page: Page, list: string, name: string) =>
  page.getByRole('list', { name: list }).getByRole('button', { name: new RegExp(`^${name}`) });
const text = (page: Page, value: string) => page.getByText(value, { exact: true }).first();

/** Whether the first sync has brought the class's incident to this computer (before the connection goes). */
const savedIncident = (page: Page, db: string) =>
  pageSql(page, db, 'SELECT id FROM disciplinary_records WHERE title = ?', [f.ownTitle]).then((rows) => rows.length);

/** Moves the page's clock on (its sync's timers with it) until the first sync has stored the incident. */
const firstSync = (page: Page, db: string) =>
  advanceUntil(
    page,
    async () => (await savedIncident(page, db)) === 1,
    'the first sync to store the incident',
    LONG_WAIT_MS,
  );

async function goOffline(page: Page, shown: () => Promise<boolean>) {
  await rig.faults({ probesDown: true });
  await advanceUntil(page, shown, 'the page offline');
}

beforeAll(async () => {
  rig = await startSchoolRig();
  const demo = rig.server.demo!;
  schoolId = demo.schoolId;
  const teacher = live('teachers').find((t) => t.data.email === 'teacher1@demo.school')!;
  f.section = String(teacher.data.classSectionId);
  const ofSection = (id: string) => live('students').filter((s) => s.data.classId === id);
  f.student = ofSection(f.section)[0].id;
  f.termId = demo.termIds[Number(storage().getRecord('sessions', demo.sessionId)!.data.currentTerm)];
  // One incident in the teacher's class and one in another class, this term.
  f.otherSection = demo.classSectionIds.find((id) => id !== f.section)!;
  const other = ofSection(f.otherSection)[0].id;
  for (const [owner, title] of [
    [f.student, 'Shouted in assembly'],
    [other, 'Left the gate open'],
  ]) {
    makeRecord(storage(), schoolId, 'disciplinary_records', {
      studentId: owner,
      termId: f.termId,
      title,
      category: 'CONDUCT',
      severity: 'MODERATE',
      status: 'OPEN',
      date: new Date().toISOString(),
    });
  }
  f.ownTitle = 'Shouted in assembly';
  f.ownName = sortName(f.student);
  f.otherName = sortName(other);
  // Ten more weeks of reports for the student, so the administrator's weekly tab has a second page.
  for (let week = 0; week < 10; week += 1) {
    const monday = new Date(Date.UTC(2020, 0, 6 + 7 * week)).toISOString().slice(0, 10);
    makeRecord(storage(), schoolId, 'weekly_reports', {
      studentId: f.student,
      classId: f.section,
      termId: f.termId,
      weekStart: monday,
      weekEnd: monday,
      status: 'REVIEWED',
      overallPerformance: 'GOOD',
      attendancePercentage: 90,
    });
  }
});

afterAll(() => rig?.stop());

describe('the class teacher', () => {
  let page: Page;
  let db: string;
  const queries: string[] = [];

  beforeAll(async () => {
    ({ page } = await rig.openApp({ clock: true }));
    page.on('request', (request) => {
      if ((request.postData() ?? '').includes('TeacherDisciplinaryRecords')) queries.push('TeacherDisciplinaryRecords');
    });
    db = `sqlite:mirevald-teacher-${await rig.signInToRoot(page, 'teacher')}.db`;
  });

  it("reads the class's disciplinary records from the server, never another class's", async () => {
    await navigate(page, `/teacher/class/${f.section}/disciplinary-records`);
    await page.getByRole('heading', { name: 'Disciplinary Records' }).waitFor({ timeout: PAGE_WAIT_MS });
    await text(page, 'View only').waitFor();
    await entry(page, 'Disciplinary records', f.ownName).first().waitFor({ timeout: PAGE_WAIT_MS });
    expect(queries.length).toBeGreaterThan(0);
    await page.getByRole('combobox', { name: 'Term' }).selectOption('');
    await entry(page, 'Disciplinary records', f.ownName).first().click();
    const detail = page.getByRole('article', { name: 'Disciplinary record detail' });
    await detail.waitFor();
    expect(await page.getByRole('list', { name: 'Disciplinary records' }).innerText()).not.toContain(f.otherName);
  });

  it("shows a student's mid-term, weekly and terminal reports, and the report card", async () => {
    const reports = (tab: string) => navigate(page, `/teacher/students/${f.student}/reports/${tab}`);
    await reports('midterm');
    await page
      .getByRole('list', { name: 'Mid-term reports' })
      .getByRole('button')
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('heading', { name: 'Mid-term report', exact: true }).waitFor();

    await reports('weekly');
    await entry(page, 'Weekly reports', 'Week of').first().waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('article', { name: 'Weekly report detail' }).waitFor();

    await reports('terminal');
    const table = page.getByRole('table', { name: 'Terminal reports' });
    await table.getByRole('button', { name: 'View report' }).first().click();
    await page.waitForURL(/\/reports\/terminal\/[^/]+$/);
    await page.locator('[data-report-style]').getByText('Third Term Report', { exact: false }).waitFor({
      timeout: PAGE_WAIT_MS,
    });
  });

  it("finds the staff desk's terminal reports shut without the key", async () => {
    await navigate(page, '/teacher/admin/reports');
    await text(page, NO_PERMISSION_TEXT).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('offline reads the records saved on this computer, still only of the class', async () => {
    await firstSync(page, db);
    await navigate(page, `/teacher/class/${f.section}/disciplinary-records`);
    await goOffline(page, () => text(page, OFFLINE_LINE).isVisible());
    try {
      await entry(page, 'Disciplinary records', f.ownName).first().waitFor({ timeout: PAGE_WAIT_MS });
      expect(await page.getByRole('list', { name: 'Disciplinary records' }).innerText()).not.toContain(f.otherName);
    } finally {
      await rig.faults({ probesDown: false });
    }
  });
});

describe('the report keeper at the staff desk', () => {
  it("chooses a class, lists its reports by position and saves one's PDF", async () => {
    const { page } = await rig.openApp({ as: 'reports-staff' });
    await rig.signInToRoot(page, 'reports-staff');
    await navigate(page, '/non-teaching-staff/admin/reports');
    await page.getByRole('heading', { name: 'Terminal Reports' }).waitFor({ timeout: PAGE_WAIT_MS });
    await text(page, 'Choose a class to see its reports.').waitFor();
    const submitted = live('terminal_reports').find((r) => r.data.status === 'SUBMITTED')!;
    const section = storage().getRecord('class_sections', String(submitted.data.classId))!.data;
    const className = String(storage().getRecord('classes', String(section.classId))!.data.name);
    const classSelect = page.getByRole('combobox', { name: 'Class' });
    await classSelect.locator('option', { hasText: `${className} ${String(section.section)}` }).waitFor({
      state: 'attached',
      timeout: PAGE_WAIT_MS,
    });
    await classSelect.selectOption({ label: `${className} ${String(section.section)}` });
    const rows = page.getByRole('row');
    await page.getByRole('button', { name: 'Download PDF' }).first().waitFor({ timeout: PAGE_WAIT_MS });
    const positions = await rows.evaluateAll((all) =>
      all.slice(1).map((row) => Number((row as HTMLTableRowElement).cells[0].innerText) || 9999),
    );
    expect(positions).toEqual([...positions].sort((a, b) => a - b));

    const target = join(rig.host.dataHome, 'staff-terminal-report.pdf');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await page.getByRole('button', { name: 'Download PDF' }).first().click();
    await text(page, 'Report downloaded').waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(() => existsSync(target), { timeout: PAGE_WAIT_MS }).toBe(true);
    await expect
      .poll(() => execFileSync('pdfinfo', [target], { encoding: 'utf8' }), { timeout: PAGE_WAIT_MS })
      .toMatch(/Pages:\s+\d/);
  });
});

describe("the administrator's student report tabs", () => {
  let page: Page;
  let db: string;
  const tab = (name: string) => navigate(page, `/admin/students/${f.student}/reports/${name}`);

  beforeAll(async () => {
    ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
    db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  });

  it('pages the weekly reports twelve at a time and opens one', async () => {
    await tab('weekly');
    await text(page, 'Showing 1 - 12 of 14').waitFor({ timeout: PAGE_WAIT_MS });
    expect(await page.getByRole('button', { name: 'Previous' }).isDisabled()).toBe(true);
    await page.getByRole('button', { name: 'Next' }).click();
    await text(page, 'Showing 13 - 14 of 14').waitFor({ timeout: PAGE_WAIT_MS });
    expect(await page.getByRole('button', { name: 'Next' }).isDisabled()).toBe(true);
    await page.getByRole('list', { name: 'Weekly reports' }).getByRole('button').first().click();
    const dialog = page.getByRole('dialog', { name: 'Weekly Report Details' });
    await dialog.getByText('Attendance & Behavior').waitFor();
    await dialog.getByRole('button', { name: 'Close' }).click();
    await dialog.waitFor({ state: 'detached' });
  });

  it("opens a terminal report's card from its row", async () => {
    await tab('terminal');
    await page.getByRole('button', { name: 'View', exact: true }).first().click({ timeout: PAGE_WAIT_MS });
    await page.waitForURL(/\/admin\/reports\/terminal\/[^/]+$/);
    await page.locator('[data-report-style]').getByText('Third Term Report', { exact: false }).waitFor({
      timeout: PAGE_WAIT_MS,
    });
  });

  it('offline shows the connection notice on the server tabs and the local records on the disciplinary tab', async () => {
    await firstSync(page, db);
    await tab('weekly');
    await goOffline(page, () => text(page, OFFLINE_SCREEN_TEXT).isVisible());
    try {
      await tab('disciplinary');
      // The tab checks the connection on its own from its first probes, as every screen does.
      await advanceUntil(page, () => text(page, OFFLINE_LINE).isVisible(), 'the tab offline');
      await entry(page, 'Disciplinary records', f.ownTitle).first().waitFor({ timeout: PAGE_WAIT_MS });
    } finally {
      await rig.faults({ probesDown: false });
    }
  });
});
