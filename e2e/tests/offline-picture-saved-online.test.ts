// The teacher's settings page in Chromium through the loopback host, against the stand-in school
// server: a profile photo picked while the page is offline gets a "local_img_" key, but the form is
// saved only once the page is back online. The online save must send the uploaded link, never the
// key (which names a picture only this browser has), and the kept picture goes once it is placed.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { navigate, startSchoolRig, advanceUntil, waitUntil, type SchoolRig } from '../support/schoolRig';
import { keptPictureKeys, pngFile } from '../support/pictures';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let teacherId: string;

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ clock: true, as: 'teacher' }));
  teacherId = await rig.signInToRoot(page, 'teacher');
  await navigate(page, '/teacher/settings');
  await page.getByRole('navigation', { name: 'Settings sections' }).waitFor();
});

afterAll(() => rig?.stop());

const profile = () => page.locator('[data-section="profile"]');
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const serverTeacher = () => rig.server.services.storage.getRecord('teachers', teacherId)!.data as Record<string, any>;

/** Waits until the page's online flag, shown at the foot of the side index, follows the probes. */
const connection = (text: 'Online' | 'Offline') => {
  const flag = page
    .locator('aside')
    .filter({ has: page.getByRole('navigation', { name: 'Settings sections' }) })
    .getByText(text, { exact: true });
  return advanceUntil(page, () => flag.isVisible(), `the page to show "${text}"`);
};

describe('a profile photo picked offline and saved online', () => {
  it('is uploaded before the save, which sends its link, and the kept picture is dropped', async () => {
    await connection('Online');
    const uploads: string[] = [];
    const sentImages: unknown[] = [];
    page.on('request', (request) => {
      if (request.method() !== 'POST') return;
      if (request.url() === `${rig.server.url}/image`) uploads.push(request.url());
      const body = request.url().endsWith('/graphql')
        ? (request.postDataJSON() as { query?: string; variables?: { input?: Record<string, unknown> } } | null)
        : null;
      if (body?.query && /\bupdateTeacher\s*\(/.test(body.query)) sentImages.push(body.variables?.input?.image);
    });

    await rig.faults({ probesDown: true });
    let key: string;
    try {
      await connection('Offline');
      await profile().getByRole('button', { name: 'Edit' }).click();
      await profile().getByText('Offline — images will be uploaded automatically when back online').first().waitFor();
      await profile()
        .locator('input[type="file"]')
        .first()
        .setInputFiles({ name: 'me.png', mimeType: 'image/png', buffer: await pngFile(page, 40, 40) });
      const cropper = page.getByRole('dialog', { name: 'Crop image' });
      await cropper.getByRole('button', { name: 'Crop & Save' }).click();
      await cropper.waitFor({ state: 'detached' });
      await notice("You're offline — image saved locally and will be uploaded when back online.");
      [key] = await keptPictureKeys(page);
      expect(key).toMatch(/^local_img_[0-9a-f-]{36}$/);
      await profile().getByRole('button', { name: 'Add', exact: true }).click();
    } finally {
      await rig.faults({ probesDown: false });
    }

    // Back online with the form still open and holding the key.
    await connection('Online');
    await profile()
      .getByRole('button', { name: /Save Profile/ })
      .click();
    await notice('Profile updated');

    expect(sentImages).toHaveLength(1);
    expect(String(sentImages[0])).toMatch(/\/uploads\/teachers\/[0-9a-f]{32}\.jpeg$/);
    const link = serverTeacher().image as string;
    expect(link).toBe(sentImages[0]);
    expect(JSON.stringify(serverTeacher())).not.toContain('local_img_');
    expect((await fetch(link)).headers.get('content-type')).toBe('image/jpeg');
    await waitUntil(
      async () => (await keptPictureKeys(page)).length === 0,
      PAGE_WAIT_MS,
      'the kept picture to be dropped',
    );
    // Uploaded once, whether the reconnect pass or the save got to it first.
    expect(uploads).toHaveLength(1);
  });
});
