// The school website in Chromium through the loopback host, against the stand-in's demo site: a
// teacher given MANAGE_WEBSITE sees the status without the switch, the address or the domains and
// publishes the demo's pending change; the administrator then edits the home page (tagline, a new
// slide with an uploaded photo), saves, publishes and switches the site on, replaces the preview
// link so the old address stops answering, and is kept from saving an extra page at a built-in
// page's address.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { pngFile } from '../support/pictures';
import { navigate, signOutTeacher, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
// The loopback host serves one page: the teacher's steps come first, then the administrator's.
let page: Page;
let schoolId: string;

const TAGLINE = 'Where every child counts';
const stored = () => rig.server.services.storage.getRecord('school_websites', schoolId)!.data as Record<string, any>;
const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const status = () => page.getByRole('region', { name: 'Status' });
const side = (name: string) => page.getByRole('button', { name, exact: true });

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  const teacherId = rig.server.demo!.accounts.find((a) => a.email === 'teacher1@demo.school')!.id;
  await rig.graphql(
    'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
    { staffId: teacherId, permissions: ['MANAGE_WEBSITE'] },
    await rig.tokenOf('admin'),
  );
  ({ page } = await rig.openApp({ as: 'teacher' }));
  await rig.signInToRoot(page, 'teacher');
  await navigate(page, '/teacher/admin/website');
});

afterAll(() => rig?.stop());

describe('a teacher holding MANAGE_WEBSITE', () => {
  it('sees the switch sentence and no settings, and publishes the pending change', async () => {
    await status().getByText('Unpublished changes', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await status()
      .getByText(
        "The website is switched off. Only the school's admin can switch it on or off, or change its address and domains.",
      )
      .waitFor();
    expect(await page.getByRole('checkbox', { name: 'Website is switched on' }).count()).toBe(0);
    expect(await page.getByRole('region', { name: 'Web address' }).count()).toBe(0);
    expect(await page.getByRole('region', { name: 'Your own domain' }).count()).toBe(0);
    await side('Look & settings').waitFor();
    expect(await side('Result PINs').count()).toBe(0);

    await status().getByRole('button', { name: 'Publish changes' }).click();
    await toast('Published — your website is updated.');
    await status().getByText('Unpublished changes', { exact: true }).waitFor({ state: 'detached' });
    expect(stored().published.mission).toBe(stored().draft.mission);
  });
});

describe('the administrator', () => {
  beforeAll(async () => {
    await signOutTeacher(page);
    await rig.signInToRoot(page, 'admin');
    await navigate(page, '/admin/website');
    await status().waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('edits the home page, with a new slide and its uploaded photo, and saves the draft', async () => {
    await side('Home page').click();
    const tagline = page.getByRole('textbox', { name: /^Tagline/ });
    await tagline.fill(TAGLINE);
    await page.getByRole('button', { name: '+ Add slide' }).click();
    const slide = page.getByRole('region', { name: 'Slide 3' });
    const chooser = page.waitForEvent('filechooser');
    await slide.getByRole('group', { name: 'Photo' }).getByRole('button', { name: 'Upload' }).click();
    await (
      await chooser
    ).setFiles({ name: 'banner.png', mimeType: 'image/png', buffer: await pngFile(page, 320, 120) });
    await slide.getByRole('img', { name: 'Photo' }).waitFor({ timeout: PAGE_WAIT_MS });
    await slide.getByRole('textbox', { name: 'Heading', exact: true }).fill('Open Day');

    await page.getByRole('button', { name: 'Save draft' }).click();
    await toast("Draft saved. Publish when you're ready.");
    await page.getByText('You have unsaved changes.').waitFor({ state: 'detached' });
    const slides = stored().draft.heroSlides as Array<{ heading: string; image: string }>;
    expect(stored().draft.tagline).toBe(TAGLINE);
    expect(slides.at(-1)).toMatchObject({ heading: 'Open Day', image: expect.stringMatching(/^\/uploads\/website\//) });
  });

  it('publishes the change and switches the site on', async () => {
    await side('Overview').click();
    await status().getByText('Unpublished changes', { exact: true }).waitFor();
    await status().getByRole('button', { name: 'Publish changes' }).click();
    await toast('Published — your website is updated.');
    await status().getByText('Unpublished changes', { exact: true }).waitFor({ state: 'detached' });
    expect(stored().published.tagline).toBe(TAGLINE);

    await status().getByText('Not live').waitFor();
    await status().getByRole('checkbox', { name: 'Website is switched on' }).click();
    await toast('Website switched on.');
    await status().getByText('Live', { exact: true }).waitFor();
  });

  it('replaces the preview link, after which the old address no longer answers', async () => {
    const preview = status().getByRole('link', { name: 'Preview draft' });
    const old = (await preview.getAttribute('href'))!;
    expect((await fetch(old)).status).toBe(200);
    await status().getByRole('button', { name: 'New preview link' }).click();
    await toast('New preview link created. The old one no longer works.');
    await expect.poll(() => preview.getAttribute('href')).not.toBe(old);
    expect((await fetch(old)).status).toBe(404);
    expect((await fetch((await preview.getAttribute('href'))!)).status).toBe(200);
  });

  it('blocks saving an extra page at a built-in page’s address', async () => {
    await side('Extra pages').click();
    await page.getByRole('button', { name: '+ New page' }).click();
    await page.getByRole('textbox', { name: 'Title', exact: true }).fill('Contact');
    await page.getByText('“/contact” is a built-in page. Choose another address.').waitFor();
    expect(await page.getByRole('button', { name: 'Save draft' }).isDisabled()).toBe(true);
  });
});
