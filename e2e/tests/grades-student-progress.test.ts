// A student's grades and progress in Chromium through the loopback host, against the stand-in's demo school:
// the administrator filters and sorts the grades page and saves its CSV through the download centre, then reads
// the progress tracker by weeks, terms and sessions; the class teacher opens the same student's progress and
// report pages, each marked view only, the weekly list on the current term until "All terms" is chosen.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { makeRecord } from '../../server/src/testing/factories';
import { hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let schoolId: string;
const f = { student: '', section: '', currentTerm: '' };
const CSV_HEADER =
  'Date,Subject,Assessment,Paper,Session,Term,Score,Out of,Percentage,Grade,Questions,Attempts,Review,AI marked,Comment';

const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 20_000 }).items;
const text = (page: Page, value: string) => page.getByText(value, { exact: true }).first();
const gradesOf = (id: string) => live('grade_records').filter((g) => g.data.studentId === id);
/** The figure shown above a label on the page. */
const figure = (page: Page, label: string) =>
  page.locator('span', { hasText: new RegExp(`^${label}$`) }).locator('xpath=preceding-sibling::span[1]');

beforeAll(async () => {
  rig = await startSchoolRig();
  const demo = rig.server.demo!;
  schoolId = demo.schoolId;
  const teacher = live('teachers').find((t) => t.data.email === 'teacher1@demo.school')!;
  f.section = String(teacher.data.classSectionId);
  // The first student of the class keeps a week-by-week history in the demo school.
  f.student = live('students').find((s) => s.data.classId === f.section && gradesOf(s.id).length > 20)!.id;
  const mathematics = live('subjects').find((s) => s.data.name === 'Mathematics')!.id;
  f.currentTerm = demo.termIds[Number(storage().getRecord('sessions', demo.sessionId)!.data.currentTerm)];
  makeRecord(storage(), schoolId, 'grade_records', {
    studentId: f.student,
    subjectId: mathematics,
    termId: f.currentTerm,
    type: 'assignment',
    percentage: 80,
    totalPoints: 8,
    comment: '=1+1',
    createdAt: new Date(Date.now() - 60_000).toISOString(),
  });
  // A weekly report of last session, which only "All terms" shows.
  const lastSessionTerm = live('terms').find((t) => t.data.sessionId === demo.previousSessionId)!;
  makeRecord(storage(), schoolId, 'weekly_reports', {
    studentId: f.student,
    classId: f.section,
    termId: lastSessionTerm.id,
    weekStart: `${String(lastSessionTerm.data.start).slice(0, 8)}16`,
    weekEnd: `${String(lastSessionTerm.data.start).slice(0, 8)}20`,
    status: 'REVIEWED',
    overallPerformance: 'GOOD',
    attendancePercentage: 90,
  });
});

afterAll(() => rig?.stop());

describe('the administrator', () => {
  let page: Page;
  const rows = () => page.getByRole('table', { name: 'Grades' }).locator('tbody tr');

  beforeAll(async () => {
    ({ page } = await rig.openApp({ as: 'admin' }));
    await rig.signInToRoot(page, 'admin');
  });

  it("filters and sorts the student's grades", async () => {
    await navigate(page, `/admin/students/${f.student}/grades`);
    const all = gradesOf(f.student).length;
    await expect.poll(() => rows().count(), { timeout: LONG_WAIT_MS }).toBe(Math.min(all, 100));
    expect(await figure(page, 'Grades').innerText()).toBe(String(all));

    await page.getByRole('combobox', { name: 'Subject' }).selectOption('Mathematics');
    await text(page, `Grades shown of ${all}`).waitFor();
    const subjects = await rows().evaluateAll((trs) => trs.map((tr) => (tr as HTMLTableRowElement).cells[1].innerText));
    expect(new Set(subjects)).toEqual(new Set(['Mathematics']));
    expect(await figure(page, `Grades shown of ${all}`).innerText()).toBe(String(subjects.length));

    await page.getByRole('button', { name: 'Clear filters' }).click();
    await text(page, 'Grades').waitFor();
    await page.getByRole('button', { name: 'Subject', exact: true }).click();
    const sorted = await rows().evaluateAll((trs) =>
      trs.map((tr) => (tr as HTMLTableRowElement).cells[1].innerText.toLowerCase()),
    );
    expect(sorted).toEqual([...sorted].sort());
    await page.getByRole('button', { name: 'Subject', exact: true }).click();
    const reversed = await rows().evaluateAll((trs) => trs.map((tr) => (tr as HTMLTableRowElement).cells[1].innerText));
    expect(reversed[0] >= reversed[reversed.length - 1]).toBe(true);
  });

  it('saves the grades as CSV through the download centre, a formula comment neutralised', async () => {
    const target = join(rig.host.dataHome, 'student-grades.csv');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await page.getByRole('button', { name: 'CSV', exact: true }).click();
    await expect
      .poll(() => existsSync(target) && readFileSync(target).length > 0, { timeout: PAGE_WAIT_MS })
      .toBe(true);
    const bytes = readFileSync(target);
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const lines = bytes.subarray(3).toString('utf8').split('\r\n');
    expect(lines[0]).toBe(CSV_HEADER);
    expect(lines).toHaveLength(gradesOf(f.student).length + 1);
    const formula = lines.find((line) => line.endsWith("'=1+1"))!;
    // An assignment's points: a score with nothing to count it out of.
    expect(formula.split(',').slice(6, 10)).toEqual(['8', '', '80', 'A']);
  });

  it('reads the progress tracker by weeks, terms and sessions', async () => {
    await navigate(page, `/admin/students/${f.student}/progress`);
    await page.getByRole('heading', { name: 'Academic progress' }).waitFor({ timeout: PAGE_WAIT_MS });
    const columns = page.getByRole('list', { name: 'Trend' }).getByRole('listitem');
    await expect.poll(() => columns.count(), { timeout: PAGE_WAIT_MS }).toBe(12);
    const scored = gradesOf(f.student).filter((g) => typeof g.data.percentage === 'number');
    await text(page, `Based on ${scored.length} recorded grades`).waitFor();
    expect(await columns.first().getAttribute('title')).toMatch(/^Week of .+: \d+(\.\d)?%$/);

    await page.getByRole('tab', { name: 'Terms' }).click();
    await text(page, 'Change over these terms').waitFor();
    // Last session's three terms and this one.
    const terms = new Set(scored.map((g) => String(g.data.termId)));
    await expect.poll(() => columns.count()).toBe(terms.size);
    expect(terms.size).toBeGreaterThanOrEqual(4);
    expect(await figure(page, 'Data points').innerText()).toBe(String(terms.size));

    await page.getByRole('tab', { name: 'Sessions' }).click();
    await text(page, 'Change over these sessions').waitFor();
    const sessions = new Set([...terms].map((id) => String(storage().getRecord('terms', id)!.data.sessionId)));
    await expect.poll(() => columns.count()).toBe(sessions.size);
    await page.getByText('Latest subject breakdown').waitFor();
    expect(await page.getByText('Mathematics', { exact: true }).count()).toBeGreaterThan(0);
  });
});

describe('the class teacher', () => {
  let page: Page;
  const studentPage = (path: string) => navigate(page, `/teacher/students/${f.student}/${path}`);
  const viewOnly = () => text(page, 'View only').waitFor({ timeout: PAGE_WAIT_MS });

  beforeAll(async () => {
    ({ page } = await rig.openApp({ as: 'teacher' }));
    await rig.signInToRoot(page, 'teacher');
  });

  it("reads the student's progress", async () => {
    await studentPage('progress');
    await page.getByRole('heading', { name: 'Academic progress' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('list', { name: 'Trend' }).getByRole('listitem').first().waitFor({ timeout: LONG_WAIT_MS });
  });

  it('lists weekly reports of the current term first, and of every term on "All terms"', async () => {
    await studentPage('reports/weekly');
    await page.getByRole('heading', { name: 'Weekly Reports' }).waitFor({ timeout: PAGE_WAIT_MS });
    await viewOnly();
    const term = page.getByRole('combobox', { name: 'Term' });
    await expect.poll(() => term.inputValue(), { timeout: PAGE_WAIT_MS }).not.toBe('');
    const list = page.getByRole('list', { name: 'Weekly reports' });
    const reports = live('weekly_reports').filter((r) => r.data.studentId === f.student);
    const ofTerm = reports.filter((r) => r.data.termId === f.currentTerm).length;
    expect(ofTerm).toBeGreaterThan(0);
    await expect.poll(() => list.getByRole('button').count(), { timeout: PAGE_WAIT_MS }).toBe(ofTerm);
    await term.selectOption('');
    await expect.poll(() => list.getByRole('button').count(), { timeout: PAGE_WAIT_MS }).toBe(reports.length);
  });

  it('shows the mid-term, terminal and disciplinary pages view only, and a report card', async () => {
    for (const [path, heading] of [
      ['reports/midterm', 'Mid-term Reports'],
      ['reports/disciplinary', 'Disciplinary Records'],
      ['reports/terminal', 'Terminal Reports'],
    ]) {
      await studentPage(path);
      await page.getByRole('heading', { name: heading }).waitFor({ timeout: PAGE_WAIT_MS });
      await viewOnly();
    }
    await page.getByRole('button', { name: 'View report' }).first().click();
    await page.waitForURL(/\/reports\/terminal\/[^/]+$/);
    await page.locator('[data-report-style]').first().waitFor({ timeout: PAGE_WAIT_MS });
  });
});
