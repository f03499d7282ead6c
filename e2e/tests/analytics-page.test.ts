// The Analytics screens in Chromium through the loopback host, against the stand-in's demo school: the
// administrator's page with the server's five sections and their charts, a tile's records in the
// detail drawer (search, sort, CSV), the filter changing the label and the file names, the page's CSV
// and PDF through the download centre, the online sections offline; then a teacher's My analytics
// with a student opened from their class's table and both files saved.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { BrowserContext, Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { hostDoor, navigate, setBrowserOnline, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const SHOTS = fileURLToPath(new URL('../test-results/', import.meta.url));
const ONLINE = [
  'Gate scans and absence texts',
  'Learning Centre and self-quizzes',
  'Student points and games',
  'Interhouse sports',
  'Parents, website and social',
];
const OFFLINE_TEXT = 'Needs a connection. These numbers are kept on the server only.';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const live = (collection: string) =>
  rig.server.services.storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 }).items;
const section = (title: string, on: Page = page) => on.getByRole('region', { name: title, exact: true });
const tile = (region: Locator, label: string) => region.locator(`[data-tile="${label}"]`);
const drawer = (on: Page = page) => on.getByRole('dialog');
const slug = (text: string) => text.replace(/[^A-Za-z0-9]+/g, '-').toLowerCase();

/** Presses a button that saves a file, answering the save dialog; answers the file's path and the name offered. */
async function save(on: Page, button: Locator, file: string) {
  const target = join(rig.host.dataHome, file);
  await hostDoor(rig.host, 'dialog-answers', [target]);
  await button.click();
  await expect.poll(() => existsSync(target), { timeout: LONG_WAIT_MS }).toBe(true);
  const record = await hostDoor(rig.host, 'record');
  return { target, offered: String(record.dialogs.at(-1)?.defaultPath) };
}

const csvOf = async (target: string) => {
  await expect.poll(() => readFileSync(target, 'utf8').length, { timeout: PAGE_WAIT_MS }).toBeGreaterThan(10);
  return readFileSync(target, 'utf8');
};
const pdfOf = async (target: string) => {
  const read = () => {
    try {
      return execFileSync('pdftotext', ['-layout', target, '-'], { encoding: 'utf8' });
    } catch {
      return '';
    }
  };
  await expect.poll(read, { timeout: PAGE_WAIT_MS }).toContain('Page 1 of');
  return read();
};

/** The label the page starts with: the school's session and its current term. */
function firstLabel() {
  const session = rig.server.services.storage.getRecord('sessions', rig.server.demo!.sessionId)!.data;
  const term = rig.server.services.storage.getRecord(
    'terms',
    (session.termIds as string[])[Number(session.currentTerm)],
  )!;
  return `${session.year}/${Number(session.year) + 1} · ${term.data.name}`;
}

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/analytics');
  await page.getByRole('heading', { name: 'Analytics', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

describe("the administrator's Analytics page", () => {
  it('shows the five online sections with their charts, for the school’s own term', async () => {
    await page.getByText(`Everything in the school in one place. ${firstLabel()}.`).waitFor({ timeout: PAGE_WAIT_MS });
    for (const title of ONLINE) await section(title).waitFor({ timeout: PAGE_WAIT_MS });
    const lessons = live('learning_activity').filter((a) => a.data.kind === 'LESSON').length;
    await tile(section(ONLINE[1]), 'Lessons opened')
      .getByText(lessons.toLocaleString('en-NG'), { exact: true })
      .waitFor({ timeout: LONG_WAIT_MS });
    await tile(section(ONLINE[4]), 'Parents')
      .first()
      .getByText(String(live('parents').length), { exact: true })
      .waitFor();
    for (const title of ONLINE) {
      const canvases = section(title).locator('figure canvas');
      await expect.poll(() => canvases.count(), { timeout: PAGE_WAIT_MS }).toBeGreaterThan(0);
      // Chart.js sizes its canvas to the figure: 240 px high unless the bars lie on their side.
      await expect
        .poll(async () => (await canvases.first().boundingBox())?.height ?? 0, { timeout: PAGE_WAIT_MS })
        .toBeGreaterThanOrEqual(220);
      expect((await canvases.first().boundingBox())!.width).toBeGreaterThan(100);
    }
    await section(ONLINE[1])
      .getByRole('button', { name: /Open Learning Centre/ })
      .waitFor();
    await page.screenshot({ path: `${SHOTS}analytics-page.png`, fullPage: true });
    await section(ONLINE[1]).screenshot({ path: `${SHOTS}analytics-learning.png` });
  });

  it('opens a tile’s records in a drawer to search, sort and save as CSV', async () => {
    await section(ONLINE[1])
      .getByRole('button', { name: /Students learning/ })
      .click();
    await drawer().waitFor();
    const rows = drawer().locator('tbody tr');
    const total = await rows.count();
    expect(total).toBeGreaterThan(20);
    await drawer().getByText(`${total} rows`, { exact: true }).waitFor();
    const firstName = (await rows.first().locator('td').first().innerText()).split(' ')[0];
    await drawer().getByPlaceholder('Search').fill(firstName.toLowerCase());
    await expect.poll(() => rows.count()).toBeLessThan(total);
    await drawer()
      .getByText(new RegExp(`^\\d+ of ${total} rows$`))
      .waitFor();
    await drawer().getByPlaceholder('Search').fill('');
    await drawer().getByRole('button', { name: 'Lessons', exact: true }).click();
    const lessons = (await drawer().locator('tbody tr td:nth-child(3)').allInnerTexts()).map(Number);
    expect(lessons).toEqual([...lessons].sort((a, b) => b - a));
    const { target, offered } = await save(page, drawer().getByRole('button', { name: 'CSV' }), 'learners.csv');
    expect(offered).toBe(`analytics-${slug(firstLabel())}-students-learning.csv`);
    const text = await csvOf(target);
    expect(text.startsWith('\uFEFFStudent,Class,Lessons,Quizzes,Quiz average\r\n')).toBe(true);
    expect(text.split('\r\n')).toHaveLength(total + 1);
    await drawer().getByRole('button', { name: 'Close' }).click();
    await drawer().waitFor({ state: 'detached' });
  });

  it('follows the filter in its label and file names, and saves the page as CSV and PDF', async () => {
    const demo = rig.server.demo!;
    const previous = rig.server.services.storage.getRecord('sessions', demo.previousSessionId)!.data;
    await page.getByLabel('Session', { exact: true }).selectOption(demo.previousSessionId);
    await page.getByLabel('Term', { exact: true }).selectOption({ label: 'First Term' });
    const label = `${previous.year}/${Number(previous.year) + 1} · First Term`;
    await page.getByText(`Everything in the school in one place. ${label}.`).waitFor({ timeout: PAGE_WAIT_MS });
    // The demo's learning happened this term: none of it in last year's.
    await tile(section(ONLINE[1]), 'Lessons opened').getByText('0', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await section(ONLINE[1]).getByText('Nothing recorded here for this filter yet.').waitFor();
    const csv = await save(page, page.getByRole('button', { name: 'CSV', exact: true }), 'page.csv');
    expect(csv.offered).toBe(`analytics-${slug(label)}.csv`);
    const text = await csvOf(csv.target);
    expect(text).toContain('Learning Centre and self-quizzes,Number,Lessons opened,0,');
    expect(text.endsWith(`,,Filter,${label},`)).toBe(true);
    const pdf = await save(page, page.getByRole('button', { name: 'Download PDF' }), 'page.pdf');
    expect(pdf.offered).toBe(`analytics-${slug(label)}.pdf`);
    const report = await pdfOf(pdf.target);
    expect(report).toContain(`School analytics - ${label.replace('·', '-')} - printed`);
    expect(report).toContain('Interhouse sports');
    await page.getByLabel('Session', { exact: true }).selectOption({ label: 'All sessions' });
    await page.getByText('Everything in the school in one place. All sessions.').waitFor();
    expect(await page.getByLabel('Term', { exact: true }).isDisabled()).toBe(true);
  });

  it('keeps the online sections to a notice while offline', async () => {
    await rig.faults({ serverDown: true });
    await setBrowserOnline(page, false);
    try {
      await page.getByText("You're offline: the server-only sections are hidden.").waitFor({ timeout: LONG_WAIT_MS });
      for (const title of ONLINE) {
        await section(title).getByText(OFFLINE_TEXT).waitFor();
        // The local sections keep their charts offline; the server's show none.
        expect(await section(title).locator('figure canvas').count()).toBe(0);
      }
    } finally {
      await rig.faults({ serverDown: false });
      await setBrowserOnline(page, true);
    }
    await section(ONLINE[0]).locator('figure canvas').first().waitFor({ timeout: LONG_WAIT_MS });
  });
});

describe("a teacher's My analytics", () => {
  let context: BrowserContext;
  let teacherPage: Page;

  beforeAll(async () => {
    ({ context, page: teacherPage } = await rig.openApp({ as: 'teacher' }));
    await rig.signInToRoot(teacherPage, 'teacher');
    await navigate(teacherPage, '/teacher/analytics');
    await teacherPage.getByRole('heading', { name: 'My analytics', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  afterAll(() => context?.close());

  it('shows this term’s sections, opens a student from the class table, and saves CSV and PDF', async () => {
    expect(await teacherPage.getByLabel('Period').locator('option:checked').innerText()).toBe('This term');
    const period = firstLabel()
      .replace(' · ', ' ')
      .replace(/^(\S+) (.*)$/, '$2 $1');
    await teacherPage.getByText(`Your own work only. ${period}.`).waitFor({ timeout: PAGE_WAIT_MS });
    await section('My attendance', teacherPage).waitFor();
    const myClass = teacherPage.getByRole('region', { name: /^My class: / });
    await myClass
      .getByRole('button', { name: /Students/ })
      .first()
      .click();
    await drawer(teacherPage).locator('tbody tr').first().click();
    await teacherPage.waitForURL(/\/teacher\/students\/[^/]+/, { timeout: PAGE_WAIT_MS });
    await drawer(teacherPage).waitFor({ state: 'detached' });
    await navigate(teacherPage, '/teacher/analytics');
    await section('My attendance', teacherPage).waitFor({ timeout: PAGE_WAIT_MS });
    const csv = await save(teacherPage, teacherPage.getByRole('button', { name: 'CSV', exact: true }), 'mine.csv');
    expect(csv.offered).toBe(`my-analytics-${slug(period)}.csv`);
    expect(await csvOf(csv.target)).toContain('My attendance,Number,Days recorded,');
    const pdf = await save(teacherPage, teacherPage.getByRole('button', { name: 'Download PDF' }), 'mine.pdf');
    expect(pdf.offered).toBe(`my-analytics-${slug(period)}.pdf`);
    const report = await pdfOf(pdf.target);
    expect(report).toContain('My analytics');
    expect(report).toContain(`School analytics - ${period} - printed`);
  });
});
