// The administrator's month calendar in Chromium through the loopback host, with the events synced
// from the stand-in: months step with their counts; a holiday filtered out by type still shades its
// days; a bar's hover card stays inside the window; a day with events opens the day view and an empty
// day the form, whose saved event comes back as a bar; the month as a calendar PDF and a term as CSV
// land through the download centre.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const SHOTS = fileURLToPath(new URL('../test-results/', import.meta.url));
const DAY_MS = 86_400_000;
const TITLE = 'Parents’ open morning';

const storage = () => rig.server.services.storage;
const live = () =>
  storage()
    .listLive({ collection: 'events', schoolId, where: [], offset: 0, limit: 10_000 })
    .items.map((r) => ({ ...r.data, id: r.id }) as Record<string, any>);

const key = (value: unknown) => {
  const time = typeof value === 'number' ? value : Date.parse(String(value ?? ''));
  return Number.isNaN(time) ? '' : new Date(time).toISOString().slice(0, 10);
};
const spanOf = (event: Record<string, any>) => {
  const start = key(event.startDate);
  const end = key(event.endDate);
  return { start, end: end && end > start ? end : start };
};
const utc = (ms: number, options: Intl.DateTimeFormatOptions) =>
  new Intl.DateTimeFormat('en-GB', { ...options, timeZone: 'UTC' }).format(ms);

/** The month n months from today's, as its first and last day keys and its title. */
function month(n: number) {
  const now = new Date();
  const first = Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + n, 1);
  const last = Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + n + 1, 0);
  return {
    first: key(first),
    last: key(last),
    firstMs: first,
    lastMs: last,
    title: utc(first, { month: 'long', year: 'numeric' }),
  };
}
const countIn = (m: ReturnType<typeof month>) =>
  live().filter((e) => {
    const span = spanOf(e);
    return span.start && span.start <= m.last && span.end >= m.first;
  }).length;
const eventsOn = (day: string) =>
  live().filter((e) => {
    const span = spanOf(e);
    return span.start && span.start <= day && span.end >= day;
  });
/** This month's day with the most events. */
function busiestDay(): number {
  const now = month(0);
  let busy = now.firstMs;
  for (let day = now.firstMs; day <= now.lastMs; day += DAY_MS) {
    if (eventsOn(key(day)).length > eventsOn(key(busy)).length) busy = day;
  }
  return busy;
}
const dayCell = (ms: number) =>
  page.getByRole('gridcell', { name: utc(ms, { weekday: 'long', day: 'numeric', month: 'long' }), exact: true });
// The day number's corner: the bars lie over the rest of the cell.
const clickDay = (ms: number) => dayCell(ms).click({ position: { x: 10, y: 8 } });
const countLine = () => page.getByRole('status').filter({ hasText: /this month$/ });

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/events/calendar');
  await page.getByRole('heading', { name: 'Calendar', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('the month calendar', () => {
  it('steps between months and counts the events of each', async () => {
    const now = month(0);
    await page.getByRole('heading', { name: now.title }).waitFor();
    await expect
      .poll(() => countLine().textContent(), { timeout: LONG_WAIT_MS })
      .toBe(`${countIn(now)} events this month`);
    expect(countIn(now)).toBeGreaterThanOrEqual(7);
    await page.screenshot({ path: join(SHOTS, 'calendar-month.png'), fullPage: true });

    await page.getByRole('button', { name: 'Next month' }).click();
    const next = month(1);
    await page.getByRole('heading', { name: next.title }).waitFor();
    const n = countIn(next);
    await expect.poll(() => countLine().textContent()).toBe(`${n} ${n === 1 ? 'event' : 'events'} this month`);
    await page.getByRole('button', { name: 'Previous month' }).click();
    await page.getByRole('button', { name: 'Previous month' }).click();
    await page.getByRole('heading', { name: month(-1).title }).waitFor();
    await page.getByRole('button', { name: 'Today', exact: true }).click();
    await page.getByRole('heading', { name: now.title }).waitFor();
  });

  it('still shades a holiday that the type filter leaves out', async () => {
    const now = month(0);
    const holiday = live().find(
      (e) => e.type === 'HOLIDAY' && spanOf(e).start >= now.first && spanOf(e).end <= now.last,
    )!;
    expect(holiday).toBeTruthy();
    const first = Date.parse(`${spanOf(holiday).start}T00:00:00.000Z`);
    await page.getByRole('combobox', { name: 'Type' }).selectOption('MEETING');
    await page.getByRole('button', { name: holiday.title }).waitFor({ state: 'detached' });
    for (const day of [first, first + 4 * DAY_MS]) expect(await dayCell(day).getAttribute('data-off')).toBe('true');
    expect(await dayCell(first + 5 * DAY_MS).getAttribute('data-off')).toBeNull();
    await page.getByRole('combobox', { name: 'Type' }).selectOption('');
    await page.getByRole('button', { name: holiday.title }).first().waitFor();
  });

  it('shows a hover card inside the window', async () => {
    const bar = page.getByTestId('calendar-bar').first();
    await bar.hover();
    const card = page.getByRole('tooltip');
    await card.getByText('Click for more').waitFor();
    const box = (await card.boundingBox())!;
    const view = page.viewportSize()!;
    expect(box.x).toBeGreaterThanOrEqual(8);
    expect(box.x + box.width).toBeLessThanOrEqual(view.width - 8);
    expect(box.y).toBeGreaterThanOrEqual(0);
    expect(box.y + box.height).toBeLessThanOrEqual(view.height);
    await page.screenshot({ path: join(SHOTS, 'calendar-hover-card.png') });
    await page.mouse.move(0, 0);
    await card.waitFor({ state: 'detached' });
  });

  it('opens the day view of a busy day and an event from it', async () => {
    const busy = busiestDay();
    const onBusy = eventsOn(key(busy));
    expect(onBusy.length).toBeGreaterThanOrEqual(6);
    await clickDay(busy);
    const heading = utc(busy, { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' });
    const view = page.getByRole('dialog', { name: heading });
    await view.waitFor();
    for (const event of onBusy) await view.getByRole('button', { name: new RegExp(event.title) }).waitFor();
    await page.screenshot({ path: join(SHOTS, 'calendar-day-view.png') });
    await view.getByRole('button', { name: new RegExp(onBusy[0].title) }).click();
    const detail = page.getByRole('dialog', { name: onBusy[0].title });
    await detail.waitFor();
    await detail.getByRole('button', { name: 'Close' }).click();
    await detail.waitFor({ state: 'detached' });
  });

  it('opens the form from an empty day, and the saved event comes back as a bar', async () => {
    const now = month(0);
    let empty = 0;
    for (let day = now.firstMs; day <= now.lastMs && !empty; day += DAY_MS) {
      if (eventsOn(key(day)).length === 0) empty = day;
    }
    expect(empty).toBeGreaterThan(0);
    await clickDay(empty);
    const form = page.getByRole('dialog').filter({ has: page.getByRole('heading', { name: 'New Event' }) });
    await form.waitFor();
    expect(await form.locator('input[type="date"]').first().inputValue()).toBe(key(empty));
    await form.getByPlaceholder('Event title').fill(TITLE);
    await form.getByRole('button', { name: 'Create Event' }).click();
    await page.getByText('Event created', { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('button', { name: TITLE }).waitFor({ timeout: PAGE_WAIT_MS });
    await expect
      .poll(() => live().find((e) => e.title === TITLE)?.startDate, { timeout: PAGE_WAIT_MS })
      .toBe(`${key(empty)}T00:00:00.000Z`);
  });
});

describe('the exports', () => {
  const dialog = () => page.getByRole('dialog', { name: 'Download calendar' });

  it('saves the month as a calendar PDF', async () => {
    const now = month(0);
    await page.getByRole('button', { name: '⤓ Download' }).click();
    await dialog()
      .getByText(/events? in this period\.$/)
      .waitFor();
    const file = join(rig.host.dataHome, 'calendar-month.pdf');
    await hostDoor(rig.host, 'dialog-answers', [file]);
    await page.screenshot({ path: join(SHOTS, 'calendar-export-dialog.png') });
    await dialog().getByRole('button', { name: 'Download', exact: true }).click();
    await dialog().waitFor({ state: 'detached', timeout: LONG_WAIT_MS });
    await expect.poll(() => existsSync(file), { timeout: PAGE_WAIT_MS }).toBe(true);
    await expect
      .poll(() => execFileSync('pdfinfo', [file], { encoding: 'utf8' }), { timeout: PAGE_WAIT_MS })
      .toMatch(/Page size:\s+841\.\d+ x 595\.\d+ pts/);
    const text = execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
    expect(text).toContain(now.title);
    // The busy day prints four events and sends the rest to the closing page.
    const onBusy = eventsOn(key(busiestDay())).length;
    expect(text).toContain(`+${onBusy - 4} more (see list)`);
    expect(text).toContain('Events not shown in full on the calendar');
    expect(execFileSync('pdfinfo', [file], { encoding: 'utf8' })).toMatch(/Pages:\s+2\n/);
    const record = await hostDoor(rig.host, 'record');
    expect(String(record.dialogs.at(-1)?.defaultPath)).toMatch(
      new RegExp(`school-calendar_${now.first}_to_${now.last}_calendar\\.pdf$`),
    );
  });

  it('saves a term as CSV', async () => {
    await page.getByRole('button', { name: '⤓ Download' }).click();
    await dialog()
      .getByRole('radio', { name: /^Table \(CSV/ })
      .check();
    await dialog().getByRole('radio', { name: 'A term', exact: true }).check();
    await dialog()
      .getByText(/events? in this period\.$/)
      .waitFor();
    const file = join(rig.host.dataHome, 'calendar-term.csv');
    await hostDoor(rig.host, 'dialog-answers', [file]);
    await dialog().getByRole('button', { name: 'Download', exact: true }).click();
    await dialog().waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    await expect.poll(() => existsSync(file), { timeout: PAGE_WAIT_MS }).toBe(true);
    const bytes = readFileSync(file);
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(bytes.subarray(3).toString('utf8').split('\r\n')[0]).toBe(
      'Date,Time,Event,Description,Type,Category,Importance,Location,For,Term,Recurring',
    );
    const record = await hostDoor(rig.host, 'record');
    expect(String(record.dialogs.at(-1)?.defaultPath)).toMatch(
      /school-calendar_\d{4}-\d{2}-\d{2}_to_\d{4}-\d{2}-\d{2}\.csv$/,
    );
  });
});
