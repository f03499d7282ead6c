// The Analytics page's local sections in Chromium through the loopback host, against the stand-in's
// demo school: after sync every local section is there, the school's own timetables, check-ins,
// notes, duties, books, wards, vehicles, facilities, events, awards and clubs fill the eight
// sections of teaching and school life, the jump bar brings each section into view, and the
// page's CSV and PDF carry every section.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const OURS = [
  'Timetables and teaching load',
  'Lesson check-in',
  'Lesson notes and scheme of work',
  'Staff duties',
  'Library',
  'Hostel and transport',
  'Facilities, equipment and maintenance',
  'Events, awards and clubs',
];
const ONLINE = [
  'Gate scans and absence texts',
  'Learning Centre and self-quizzes',
  'Student points and games',
  'Interhouse sports',
  'Parents, website and social',
];
const DUE = ['PRESENT', 'MISSED', 'ABSENT', 'DISPUTED', 'EXCUSED'];

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const live = (collection: string) =>
  rig.server.services.storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 }).items;
const section = (title: string) => page.getByRole('region', { name: title, exact: true });
const tileValue = (title: string, label: string) =>
  section(title).locator(`[data-tile="${label}"]`).first().innerText();
const counted = (n: number) => n.toLocaleString('en-NG');
const jumpBar = () => page.getByRole('navigation', { name: 'Sections' });

/** Presses a button that saves a file, answering the save dialog with a path in the host's data folder. */
async function save(button: Locator, file: string): Promise<string> {
  const target = join(rig.host.dataHome, file);
  await hostDoor(rig.host, 'dialog-answers', [target]);
  await button.click();
  await expect.poll(() => existsSync(target), { timeout: LONG_WAIT_MS }).toBe(true);
  return target;
}

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/analytics');
  await page.getByRole('heading', { name: 'Analytics', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
  // Everything the school has, so that each figure can be checked against the demo's records.
  await page.getByLabel('Session', { exact: true }).selectOption({ label: 'All sessions' });
  await page.getByText('Everything in the school in one place. All sessions.').waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

describe("the Analytics page's local sections", () => {
  it('shows every local section after sync, the eight here filled from the demo school', async () => {
    const titles = await jumpBar().getByRole('button').allInnerTexts();
    expect(titles.slice(-ONLINE.length)).toEqual(ONLINE);
    expect(titles).toEqual(expect.arrayContaining(OURS));
    for (const title of titles.slice(0, -ONLINE.length)) {
      await section(title).locator('[data-tile]').first().waitFor({ timeout: LONG_WAIT_MS });
      expect(
        await section(title)
          .getByText(/Couldn't load this section/)
          .count(),
      ).toBe(0);
    }

    const periodLessons = live('period_attendance');
    const expected: Array<[string, string, number]> = [
      ['Timetables and teaching load', 'Class timetables', live('timetables').length],
      [
        'Lesson check-in',
        'Lessons due',
        periodLessons.filter((l) => DUE.includes(String(l.data.status ?? '').toUpperCase())).length,
      ],
      ['Lesson notes and scheme of work', 'Lesson notes written', live('lesson_notes').length],
      ['Staff duties', 'Duties assigned', live('staff_duties').length],
      ['Library', 'Book titles', live('library_books').length],
      ['Library', 'Loans', live('book_loans').length],
      ['Hostel and transport', 'Wards', live('wards').length],
      ['Hostel and transport', 'Vehicles', live('transportation').length],
      ['Facilities, equipment and maintenance', 'Facilities', live('facilities').length],
      ['Facilities, equipment and maintenance', 'Maintenance logs', live('maintenance_logs').length],
      ['Events, awards and clubs', 'Events', live('events').length],
      ['Events, awards and clubs', 'Award types', live('awards').length],
    ];
    for (const [title, label, count] of expected) {
      // The demo adds some of each, so a new user sees these sections filled.
      expect(count, `${title}: ${label}`).toBeGreaterThan(0);
      await expect
        .poll(() => tileValue(title, label), { timeout: PAGE_WAIT_MS, message: `${title}: ${label}` })
        .toContain(counted(count));
    }
    await section('Lesson check-in')
      .getByText("Counted from this computer's copy, which sync keeps up to date.")
      .waitFor();
  });

  it('brings each section into view from the jump bar', async () => {
    const titles = await jumpBar().getByRole('button').allInnerTexts();
    for (const title of [...titles].reverse()) {
      await jumpBar().getByRole('button', { name: title, exact: true }).click();
      await expect
        .poll(
          () =>
            section(title).evaluate((el) => {
              const box = el.getBoundingClientRect();
              return box.top < window.innerHeight && box.bottom > 0 && Math.abs(box.top) < window.innerHeight / 2;
            }),
          { timeout: PAGE_WAIT_MS, message: title },
        )
        .toBe(true);
    }
  });

  it('saves every section in the page’s CSV and PDF', async () => {
    const titles = await jumpBar().getByRole('button').allInnerTexts();
    const csvPath = await save(page.getByRole('button', { name: 'CSV', exact: true }), 'everything.csv');
    await expect.poll(() => readFileSync(csvPath, 'utf8'), { timeout: PAGE_WAIT_MS }).toContain('Filter,All sessions');
    const csv = readFileSync(csvPath, 'utf8');
    for (const title of titles) expect(csv, title).toContain(title);
    expect(csv).toContain('Library,Number,Book titles,');
    expect(csv).toContain('"Facilities, equipment and maintenance",Number,Facilities,');

    const pdfPath = await save(page.getByRole('button', { name: 'Download PDF' }), 'everything.pdf');
    const text = () => {
      try {
        return execFileSync('pdftotext', ['-layout', pdfPath, '-'], { encoding: 'utf8' });
      } catch {
        return '';
      }
    };
    await expect.poll(text, { timeout: LONG_WAIT_MS }).toContain('Page 1 of');
    const flat = text().replace(/\s+/g, ' ');
    for (const title of titles) expect(flat, title).toContain(title);
  });
});
