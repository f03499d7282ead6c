// The student ID-card page without a connection, in Chromium through the loopback host, against the
// stand-in's demo school. Opened online, the page saves the card list and the photos of the cards
// (two of ten photo addresses answer no picture, and the page says so); reloaded with the stand-in
// down, it lists the saved cards with the time they were saved, keeps the code actions and the gate
// officers for later, and previews a card from the saved pictures alone: the card PDF then carries the
// initials of a student whose photo was never saved. The staff page, never opened online, says that no
// staff cards are saved here.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page, Route } from 'playwright-core';
import { pngFile } from '../support/pictures';
import { hostDoor, navigate, reloadAndUnlock, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let picture: Buffer;
/** Requests for the first photo before the offline reload, when the table asked for it online. */
let reloaded = 0;
const served = new Map<string, number>();

const requests = (name: string) => served.get(name) ?? 0;
const button = (name: string | RegExp) => page.getByRole('button', { name });
const designer = () => page.getByRole('dialog', { name: 'ID card preview' });

async function answer(route: Route) {
  const name = new URL(route.request().url()).pathname.split('/').pop()!;
  served.set(name, (served.get(name) ?? 0) + 1);
  const broken = name.startsWith('broken');
  await route.fulfill({
    status: 200,
    headers: { 'Access-Control-Allow-Origin': '*', 'Cache-Control': 'no-store' },
    contentType: broken ? 'text/plain' : 'image/png',
    body: broken ? Buffer.from('not a picture') : picture,
  });
}

/** Ten students of the first class get photos; the last two addresses answer text, not a picture. */
const photographed = () => rig.server.demo!.studentIds.slice(0, 10);
const studentOf = (id: string) => rig.server.services.storage.getRecord('students', id)!.data;
const nameOf = (id: string) => `${String(studentOf(id).firstName)} ${String(studentOf(id).lastName)}`;

/** Scrolls down the table as a user does, the next rows drawn each time its end comes into view, until `row` is drawn. */
async function scrollUntilDrawn(row: Locator, what: string) {
  const drawn = async () => {
    await page.evaluate(() => document.querySelector('[data-list-more]')?.scrollIntoView());
    return (await row.count()) > 0;
  };
  await waitUntil(drawn, PAGE_WAIT_MS, what);
}

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ as: 'admin' }));
  const schoolId = await rig.signInToRoot(page, 'admin');
  picture = await pngFile(page, 400, 500);
  const storage = rig.server.services.storage;
  photographed().forEach((id, i) => {
    const image = `${rig.server.url}/card-pictures/${i >= 8 ? 'broken' : 'photo'}-${i}.png`;
    storage.saveDocument('students', id, schoolId, { ...studentOf(id), image });
  });
  await page.route(`${rig.server.url}/card-pictures/**`, answer);
});

afterAll(() => rig?.stop());

describe('student ID cards offline', () => {
  it('saves the cards and their photos online, and says which photos could not be saved', async () => {
    await navigate(page, '/admin/students/id-cards');
    await page
      .getByText('2 photos could not be saved for offline use.', { exact: true })
      .waitFor({ timeout: LONG_WAIT_MS });
    for (let i = 0; i < 8; i += 1) expect(requests(`photo-${i}.png`)).toBeGreaterThanOrEqual(1);
  });

  it('lists the saved cards after a reload without the stand-in, and keeps the code actions for later', async () => {
    await rig.faults({ serverDown: true });
    reloaded = requests('photo-0.png');
    await reloadAndUnlock(page, 'admin');
    await navigate(page, '/admin/students/id-cards');
    await page
      .getByText(
        /^You are offline\. Showing the cards saved on this computer on .+\. A card replaced since then still shows its old code here\.$/,
      )
      .waitFor({ timeout: LONG_WAIT_MS });
    await page.getByText('You are offline. Gate officers can be changed when you are back online.').waitFor();
    expect(await page.getByRole('region', { name: 'Gate officers' }).count()).toBe(0);
    expect(await button(/^Create codes for \d+ without a card$/).isDisabled()).toBe(true);
    const first = page.getByRole('row', { name: new RegExp(nameOf(photographed()[0])) });
    expect(await first.getByRole('button', { name: 'Replace card' }).isDisabled()).toBe(true);
    // The table draws its rows a page at a time, and the students without a card come after those with one.
    const uncarded = page.getByRole('row', { name: /No card/ }).first();
    await scrollUntilDrawn(uncarded, 'a student without a card');
    expect(await uncarded.getByRole('button', { name: 'Create code' }).isDisabled()).toBe(true);
  });

  it('previews a card from the saved pictures alone', async () => {
    // The table's own picture of the row is asked for once; the preview must not ask again.
    await waitUntil(() => requests('photo-0.png') > reloaded, PAGE_WAIT_MS, "the table's photo");
    const before = requests('photo-0.png');
    const row = page.getByRole('row', { name: new RegExp(nameOf(photographed()[0])) });
    await row.getByRole('button', { name: 'Preview' }).click();
    await designer().getByRole('img', { name: 'Front of the card' }).waitFor({ timeout: LONG_WAIT_MS });
    await designer()
      .getByText(/^You are offline\. /)
      .waitFor();
    expect(requests('photo-0.png')).toBe(before);
    await designer().getByRole('button', { name: 'Close' }).click();
  });

  it('prints the initials of a student whose photo was never saved', async () => {
    const id = photographed()[9];
    await page
      .getByRole('row', { name: new RegExp(nameOf(id)) })
      .getByRole('button', { name: 'Preview' })
      .click();
    await designer().getByRole('img', { name: 'Front of the card' }).waitFor({ timeout: LONG_WAIT_MS });
    const target = join(rig.host.dataHome, 'offline-card.pdf');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await designer().getByRole('button', { name: 'Download card PDF' }).click();
    await page.locator('li[data-status="completed"]', { hasText: '.pdf' }).waitFor({ timeout: LONG_WAIT_MS });
    const initials = `${String(studentOf(id).firstName)[0]}${String(studentOf(id).lastName)[0]}`.toUpperCase();
    const text = execFileSync('pdftotext', [target, '-'], { encoding: 'utf8' });
    expect(text.split(/\s+/)).toContain(initials);
    await designer().getByRole('button', { name: 'Close' }).click();
  });

  it('says that no staff cards are saved on this computer yet', async () => {
    await navigate(page, '/admin/staff/id-cards');
    await page
      .getByText(
        'You are offline and no staff cards are saved on this computer yet. Open this screen once with a connection.',
      )
      .waitFor({ timeout: PAGE_WAIT_MS });
  });
});
