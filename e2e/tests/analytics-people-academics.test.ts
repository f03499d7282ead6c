// The Analytics page's first five local sections in Chromium through the loopback host, against the
// stand-in's demo school: once the demo has synced, "People", "Attendance", "Academic performance",
// "Exams and CBT" and "Assignments" show figures equal to the demo records the stand-in holds, the
// headline sums them up, detail rows open a teacher, a student and an exam, and the page's CSV holds
// the figures.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

type Data = Record<string, any>;

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const live = (collection: string): Data[] =>
  rig.server.services.storage
    .listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 })
    .items.map((r: { id: string; data: Data }) => ({ id: r.id, ...r.data }));
const section = (title: string) => page.getByRole('region', { name: title, exact: true });
const tile = (region: Locator, label: string) => region.locator(`[data-tile="${label}"]`);
const drawer = () => page.getByRole('dialog');
const count = (n: number) => n.toLocaleString('en-NG');
const percent = (n: number | null) => (n === null ? '—' : `${Math.round(n * 10) / 10}%`);
const rateOf = (part: number, whole: number) => (whole > 0 ? Math.round((1000 * part) / whole) / 10 : null);
const upper = (value: unknown) => String(value ?? '').toUpperCase();

/** The figures the five sections must show with "All sessions", worked out from the stand-in's records. */
function expectedFigures() {
  const students = live('students');
  const onRoll = students.filter(
    (s) => !s.isExternalCandidate && s.isActive !== false && !s.graduatedAt && upper(s.status) !== 'GRADUATED',
  ).length;
  const approved = (rows: Data[]) => rows.filter((r) => (upper(r.status) || 'APPROVED') === 'APPROVED').length;
  const teachers = approved(live('teachers'));
  const staff = teachers + approved(live('non_teaching_staff'));
  const marked = live('attendance').filter((a) => !['', 'NOT_MARKED'].includes(upper(a.status)));
  const present = marked.filter((a) => ['PRESENT', 'LATE'].includes(upper(a.status))).length;
  const examOf = new Map(live('exams').map((e) => [e.id, e]));
  const setExam = new Map(live('questions').map((q) => [q.id, q.examId]));
  const grades = live('grade_records').filter(
    (g) =>
      g.percentage !== null &&
      g.percentage !== undefined &&
      upper(examOf.get(setExam.get(g.questionId))?.examCategory) !== 'ENTRANCE',
  );
  const sum = grades.reduce((n, g) => n + Number(g.percentage), 0);
  return {
    onRoll,
    teachers,
    staff,
    attendanceRecords: marked.length,
    attendanceRate: rateOf(present, marked.length),
    grades: grades.length,
    average: grades.length ? Math.round((sum / grades.length) * 10) / 10 : null,
    passRate: rateOf(grades.filter((g) => Number(g.percentage) >= 50).length, grades.length),
    exams: live('exams').length,
    assignments: live('assignments').length,
  };
}
let want: ReturnType<typeof expectedFigures>;

/** Opens a tile's detail drawer, then its first row, and waits for the page it leads to. */
async function openFirstRow(sectionTitle: string, tileLabel: string, url: RegExp) {
  await tile(section(sectionTitle), tileLabel).click();
  await drawer().waitFor();
  await drawer().locator('tbody tr').first().click();
  await page.waitForURL(url, { timeout: PAGE_WAIT_MS });
  await navigate(page, '/admin/analytics');
  await page.getByLabel('Session', { exact: true }).selectOption({ label: 'All sessions' });
  await section(sectionTitle).waitFor({ timeout: PAGE_WAIT_MS });
}

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  want = expectedFigures();
  await navigate(page, '/admin/analytics');
  await page.getByRole('heading', { name: 'Analytics', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
  await page.getByLabel('Session', { exact: true }).selectOption({ label: 'All sessions' });
  await page.getByText('Everything in the school in one place. All sessions.').waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('the Analytics page’s people, attendance and academic sections', () => {
  it('counts the synced demo school in the five sections and the headline', async () => {
    // The demo syncs in the background; each figure is waited for until the recount after the sync shows it.
    const figures: Array<[string, string, string]> = [
      ['People', 'Students', count(want.onRoll)],
      ['People', 'Teachers', count(want.teachers)],
      ['Attendance', 'Attendance records', count(want.attendanceRecords)],
      ['Attendance', 'Present rate', percent(want.attendanceRate)],
      ['Academic performance', 'Grades recorded', count(want.grades)],
      ['Academic performance', 'Average score', percent(want.average)],
      ['Academic performance', 'Pass rate', percent(want.passRate)],
      ['Exams and CBT', 'Exams', count(want.exams)],
      ['Assignments', 'Assignments set', count(want.assignments)],
    ];
    expect(want.onRoll * want.attendanceRecords * want.grades * want.exams * want.assignments).toBeGreaterThan(0);
    for (const [title, label, value] of figures) {
      await tile(section(title), label).getByText(value, { exact: true }).waitFor({ timeout: LONG_WAIT_MS });
    }
    const headline = page.getByLabel('Headline');
    for (const name of [
      `${count(want.onRoll)} Students`,
      `${count(want.staff)} Staff`,
      `${percent(want.attendanceRate)} Attendance`,
      `${percent(want.average)} Average score`,
      `${percent(want.passRate)} Pass rate`,
    ]) {
      await headline.getByRole('button', { name, exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    }
  });

  it('opens a teacher, a student and an exam from the detail tables', async () => {
    await openFirstRow('People', 'Teachers', /\/admin\/staff\/teachers\/[^/]+$/);
    await openFirstRow('Academic performance', 'Students graded', /\/admin\/students\/[^/]+$/);
    await openFirstRow('Exams and CBT', 'Exams', /\/admin\/exams\/[^/]+$/);
  });

  it('saves the page as CSV with the sections’ figures', async () => {
    await tile(section('People'), 'Students')
      .getByText(count(want.onRoll), { exact: true })
      .waitFor({ timeout: LONG_WAIT_MS });
    const target = join(rig.host.dataHome, 'sections.csv');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await page.getByRole('button', { name: 'CSV', exact: true }).click();
    await expect
      .poll(() => existsSync(target) && readFileSync(target, 'utf8').length, { timeout: LONG_WAIT_MS })
      .toBeTruthy();
    const text = readFileSync(target, 'utf8');
    for (const line of [
      `People,Number,Students,${want.onRoll}`,
      `Attendance,Number,Attendance records,${want.attendanceRecords}`,
      `Academic performance,Number,Pass rate,${percent(want.passRate)}`,
      `Exams and CBT,Number,Exams,${want.exams}`,
      `Assignments,Number,Assignments set,${want.assignments}`,
    ]) {
      expect(text).toContain(line);
    }
  });
});
