// The scoreboard's big screen and house awards in Chromium through the loopback host, against the
// stand-in: last year's finished meet turns over between its standings, medal table and last event
// every 12 seconds of the page's clock, pauses and moves on by hand, and enters and leaves full
// screen (a refused request changes nothing); a new house award is added, votes cast through the
// school server's test control reach its tallies and shares live, and a closed award takes no more.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { sportsFeedOf } from '../../server/src/features/sports/sportsFeed';
import { navigate, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let meetId: string;
let houseIds: string[];

const AWARD = 'Best Dressed House';
const SLIDES = ['House standings', 'Medal table'];
const toast = (text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const storage = () => rig.server.services.storage;
const slideTitle = () => page.getByLabel('Big screen').getByRole('heading', { level: 2 }).textContent();

/** A vote as the school's apps cast it; answers the control's status. */
async function vote(houseId: string, voterId: string): Promise<number> {
  const award = storage()
    .listLive({
      collection: 'sports_vote_categories',
      schoolId: rig.server.demo!.schoolId,
      where: [],
      offset: 0,
      limit: 100,
    })
    .items.find((c) => c.data.name === AWARD)!;
  const res = await fetch(`${rig.server.controlUrl}/__test/sports-vote`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ categoryId: award.id, houseId, voterId }),
  });
  return res.status;
}

beforeAll(async () => {
  rig = await startSchoolRig();
  const meet = storage()
    .listLive({ collection: 'sports_meets', schoolId: rig.server.demo!.schoolId, where: [], offset: 0, limit: 10 })
    .items.find((m) => m.data.status === 'COMPLETED')!;
  meetId = meet.id;
  houseIds = meet.data.houseIds as string[];
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe('the big screen', () => {
  it('turns over every 12 seconds, pauses, and moves on by hand', async () => {
    await navigate(page, `/admin/sports/${meetId}/display`);
    await page.getByLabel('Big screen').waitFor({ timeout: PAGE_WAIT_MS });
    // Three slides: the last event completed is featured after the standings and the medals.
    const seen: string[] = [];
    for (let i = 0; i < 3; i++) {
      const before = (await slideTitle())!;
      seen.push(before);
      await page.clock.fastForward(12_000);
      await waitUntil(async () => (await slideTitle()) !== before, PAGE_WAIT_MS, 'the next slide');
    }
    expect(seen.filter((t) => SLIDES.includes(t))).toHaveLength(2);
    expect(seen.find((t) => !SLIDES.includes(t))).toMatch(/4 x 100m relay · Girls/);

    await page.getByRole('button', { name: 'Pause' }).click();
    const paused = await slideTitle();
    await page.clock.fastForward(36_000);
    expect(await slideTitle()).toBe(paused);
    await page.getByRole('button', { name: 'Next' }).click();
    await waitUntil(async () => (await slideTitle()) !== paused, PAGE_WAIT_MS, 'the slide after Next');
    await page.getByRole('button', { name: 'Resume' }).click();
  });

  it('enters and leaves full screen, and a refused request changes nothing', async () => {
    await page.getByRole('button', { name: 'Full screen' }).click();
    await page.getByRole('button', { name: 'Exit full screen' }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await page.evaluate(() => document.fullscreenElement?.getAttribute('aria-label'))).toBe('Big screen');
    await page.getByRole('button', { name: 'Exit full screen' }).click();
    await page.getByRole('button', { name: 'Full screen' }).waitFor({ timeout: PAGE_WAIT_MS });

    await page.evaluate(() => {
      HTMLElement.prototype.requestFullscreen = () => Promise.reject(new TypeError('Permissions check failed'));
    });
    await page.getByRole('button', { name: 'Full screen' }).click();
    await page.getByRole('button', { name: 'Pause' }).waitFor();
    expect(await page.evaluate(() => document.fullscreenElement)).toBeNull();
    expect(await page.getByRole('button', { name: 'Full screen' }).count()).toBe(1);
  });
});

describe('house awards', () => {
  it('adds an award whose tallies and shares follow the votes live, and a closed award takes none', async () => {
    await navigate(page, `/admin/sports/${meetId}/awards`);
    const form = page.getByRole('region', { name: 'New award' });
    await form.getByRole('textbox', { name: 'Name' }).fill(AWARD, { timeout: PAGE_WAIT_MS });
    await form.getByRole('button', { name: 'Add award' }).click();
    await toast('Award added.');
    const card = page.getByRole('region', { name: AWARD });
    await card.getByText('0 votes · signed-in users only').waitFor({ timeout: PAGE_WAIT_MS });
    // The page follows the meet once its subscription is open; a vote before that is only seen on a reload.
    await waitUntil(
      () => sportsFeedOf(rig.server.services.storage).listenerCount(meetId) > 0,
      PAGE_WAIT_MS,
      'the page following the meet',
    );

    expect(await vote(houseIds[1], 'parent-a')).toBe(200);
    expect(await vote(houseIds[1], 'parent-b')).toBe(200);
    expect(await vote(houseIds[0], 'parent-c')).toBe(200);
    await card.getByText('3 votes · signed-in users only').waitFor({ timeout: PAGE_WAIT_MS });
    await card.getByText('2 (67%)').waitFor();
    await card.getByText('1 (33%)').waitFor();

    await card.getByRole('button', { name: 'Close voting' }).click();
    await toast('Voting closed.');
    await card.getByRole('button', { name: 'Reopen voting' }).waitFor();
    expect(await vote(houseIds[0], 'parent-d')).toBe(400);
    expect(await card.getByText('3 votes · signed-in users only').count()).toBe(1);
  });
});
