// The administrator's attendance settings in Chromium through the loopback host, against the stand-in,
// on one signed-in page whose browser grants a position 1,200 m coarse. The school location map draws
// its tiles from a local picture; a click on it moves the location, "Use my current location" takes
// the granted position and warns in red that it is coarse, and the section saves it. The teacher
// attendance section offers "all or any" once two proofs the teacher gives are ticked, saves and reads
// its policy back; "Replace all printed classroom codes" gives every section a new token.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { PNG } from 'pngjs';
import type { BrowserContext, Page } from 'playwright-core';
import { CLASSROOM_QR_CODES } from '../../server/src/features/attendance/classroomCodes';
import { navigate, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const POSITION = { latitude: 6.45, longitude: 3.39, accuracy: 1200 };

let rig: SchoolRig;
let context: BrowserContext;
let page: Page;
let schoolId: string;
let tileRequests = 0;

const storedSchool = () => rig.server.services.storage.getRecord('schools', schoolId)!.data as Record<string, any>;

/** A plain map tile. */
function tile(): Buffer {
  const png = new PNG({ width: 256, height: 256 });
  png.data.fill(0xdd);
  return PNG.sync.write(png);
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  context = await rig.browser.newContext({ permissions: ['geolocation'], geolocation: POSITION });
  const picture = tile();
  await context.route('http://map-tiles.test/**', (route) => {
    tileRequests += 1;
    return route.fulfill({ status: 200, contentType: 'image/png', body: picture });
  });
  page = await context.newPage();
  page.on('pageerror', (err) => console.error('[page]', err.message));
  await page.goto(rig.host.launchUrl());
  await page.waitForSelector('[data-shell-status="connected"]');
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/settings');
});

afterAll(async () => {
  await context?.close();
  await rig?.stop();
});

describe('the school location', () => {
  const section = () => page.locator('[data-section="attendance"]');
  const latitude = () => section().getByRole('spinbutton', { name: 'Latitude' });
  const longitude = () => section().getByRole('spinbutton', { name: 'Longitude' });

  it('moves with a click on the map, whose tiles come from the tile server', async () => {
    const map = section().locator('.leaflet-container');
    await map.waitFor({ timeout: LONG_WAIT_MS });
    expect(Number(await latitude().inputValue())).toBeCloseTo(6.6018, 4);
    await waitUntil(() => tileRequests > 0, PAGE_WAIT_MS, 'a map tile');
    await section().locator('.leaflet-tile-loaded').first().waitFor();

    const box = (await map.boundingBox())!;
    await map.click({ position: { x: box.width / 2 + 60, y: box.height / 2 + 40 } });
    await expect.poll(async () => Number(await latitude().inputValue())).toBeLessThan(6.6018);
    expect(Number(await longitude().inputValue())).toBeGreaterThan(3.3515);
  });

  it('takes the granted position, warns in red that it is coarse, and saves it', async () => {
    await section().getByRole('button', { name: 'Use my current location' }).click();
    const note = section().getByText(/^Detected accurate to within ~1200m\. That's coarse/);
    await note.waitFor({ timeout: PAGE_WAIT_MS });
    expect(await note.evaluate((el) => getComputedStyle(el).color)).toBe('rgb(192, 57, 43)');
    await expect.poll(() => latitude().inputValue()).toBe('6.45');
    expect(await longitude().inputValue()).toBe('3.39');

    await section().getByRole('button', { name: 'Save', exact: true }).click();
    await waitUntil(() => storedSchool().location?.latitude === 6.45, PAGE_WAIT_MS, 'the saved location');
    expect(storedSchool().location).toEqual({ latitude: 6.45, longitude: 3.39 });
  });
});

describe('teacher attendance', () => {
  const section = () => page.locator('[data-section="teacherAttendance"]');
  const proof = (name: string) => section().getByRole('checkbox', { name: new RegExp(`^${name}`) });

  it('offers "all or any" only with two proofs the teacher gives, and saves and reads the policy back', async () => {
    await proof('Scan the printed classroom code').waitFor({ timeout: LONG_WAIT_MS });
    expect(await proof('Scan the printed classroom code').isChecked()).toBe(true);
    expect(await proof('Class rep confirms').isChecked()).toBe(true);
    const require = section().getByRole('combobox', { name: 'Of the proofs the teacher gives' });
    expect(await require.count()).toBe(0);
    await proof('Scan the code on a classroom screen').check();
    await require.selectOption('ANY');
    await section()
      .getByRole('spinbutton', { name: /Grace period/ })
      .fill('25');

    await section().getByRole('button', { name: 'Save teacher attendance settings' }).click();
    await section().getByText('Teacher attendance settings saved.').waitFor({ timeout: PAGE_WAIT_MS });
    expect(storedSchool().teacherAttendancePolicy).toEqual({
      methods: ['QR', 'CLASS_DEVICE_CODE', 'CLASS_REP'],
      require: 'ANY',
      graceMinutes: 25,
      checkInOpensMinutesBefore: 5,
      requireRepConfirmation: false,
    });
    expect(
      await section()
        .getByRole('spinbutton', { name: /Grace period/ })
        .inputValue(),
    ).toBe('25');
    expect(await require.inputValue()).toBe('ANY');
  });

  it('replaces every printed classroom code after asking', async () => {
    const sectionId = rig.server.demo!.classSectionIds[0];
    const token = () => rig.server.services.storage.getRecord(CLASSROOM_QR_CODES, sectionId)?.data.token;
    const before = token();
    await section().getByRole('button', { name: 'Replace all printed classroom codes' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Replace the codes' }).click();
    await section()
      .getByText('Classroom codes replaced. Print the new ones from each class page.')
      .waitFor({ timeout: PAGE_WAIT_MS });
    expect(token()).toEqual(expect.any(String));
    expect(token()).not.toBe(before);
  });
});
