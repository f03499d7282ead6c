// The shared widgets in Chromium through the loopback host, under the page's
// policy: the calendar shows a day stored as UTC midnight on its own day and
// skips blocked weekend days, the doughnut chart draws its ring, centre and
// legend with recharts, and the time lists and check box answer. A screenshot
// is kept in test-results/ for anyone to look at.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { keepScreenshot } from '../support/browser';
import { startHostRig, type HostRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: HostRig;
let page: Page;
const pageErrors: string[] = [];

beforeAll(async () => {
  rig = await startHostRig();
  // West of UTC, where a UTC-midnight day falls on the evening before in local time.
  const context = await rig.browser.newContext({
    timezoneId: 'America/Los_Angeles',
    viewport: { width: 1200, height: 1000 },
  });
  page = await context.newPage();
  page.on('pageerror', (err) => pageErrors.push(err.message));
  await page.goto(`${rig.host.origin}/widgets-test#token=${rig.host.token}`);
  await page.locator('[data-widgets-test="ready"]').waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

const day = (key: string) => page.locator(`[data-day="${key}"]`);

describe('shared widgets', () => {
  it('marks a UTC-midnight day on its own day west of UTC', async () => {
    expect(await day('2026-03-10').getAttribute('data-highlighted')).toBe('true');
    expect(await day('2026-03-09').getAttribute('data-highlighted')).toBeNull();
    expect(await day('2026-03-12').getAttribute('data-active')).toBe('true');
  });

  it('ignores a blocked Saturday and picks a day of the next month', async () => {
    await day('2026-03-14').click({ force: true });
    expect(await page.locator('[data-picked]').textContent()).toBe('');
    await day('2026-04-02').click();
    await expect.poll(() => page.locator('[data-picked]').textContent()).toBe('2026-4-2');
    // The calendar follows the picked day into April.
    await expect.poll(() => day('2026-04-02').getAttribute('data-active')).toBe('true');
  });

  it('reports a blur only when the focus leaves it', async () => {
    const blurs = () => page.locator('[data-blurs]').textContent();
    const before = await blurs();
    await day('2026-04-08').focus();
    await page.getByRole('button', { name: 'Next month' }).focus();
    expect(await blurs()).toBe(before);
    await page.getByRole('combobox', { name: 'Hour:' }).focus();
    await expect.poll(blurs).toBe(String(Number(before) + 1));
  });

  it('draws the doughnut with its centre and legend', async () => {
    const chart = page.getByRole('region', { name: 'Chart' });
    await expect.poll(() => chart.locator('.recharts-pie-sector').count()).toBe(3);
    expect(await chart.locator('svg text').allTextContents()).toEqual(['Students:', '24']);
    expect(await chart.getByRole('listitem').allInnerTexts()).toEqual(['Present - 18', 'Late - 4', 'Absent - 2']);
  });

  it('takes a time and a tick', async () => {
    await page.getByRole('combobox', { name: 'Hour:' }).selectOption('07');
    await page.getByRole('combobox', { name: 'Period:' }).selectOption('PM');
    expect(await page.getByRole('combobox', { name: 'Hour:' }).inputValue()).toBe('07');
    await page.getByRole('checkbox', { name: 'Remind me' }).check();
    expect(await page.getByRole('checkbox', { name: 'Remind me' }).isChecked()).toBe(true);
  });

  it('raised no page error, and saves a screenshot', async () => {
    expect(pageErrors).toEqual([]);
    await keepScreenshot(page, 'shared-widgets.png');
  });
});
