// Social posts in Chromium through the loopback host, against the stand-in: publishing a sports meet
// brings its post to Social Posts, whose detail opens the meet; the administrator writes a post,
// publishes it, adds a photo update with an uploaded photo and deletes another post; another
// school's public post opened by its id shows no edit button.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { pngFile } from '../support/pictures';
import { navigate, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const MEET = 'Junior Sports Fiesta';
const POST = 'Quiz Night Finals';
const toast = (text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const posts = () =>
  rig.server.services.storage
    .listLive({ collection: 'social_posts', schoolId, where: [], offset: 0, limit: 100 })
    .items.map((r) => ({ ...r.data, id: r.id }) as Record<string, any>);
const card = (title: string) => page.getByRole('article', { name: title });
const inDays = (days: number) => new Date(Date.now() + days * 86_400_000).toISOString().slice(0, 10);

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe('a sports meet’s post', () => {
  it('appears once the meet is published, and its detail opens the meet', async () => {
    const token = await rig.tokenOf('admin');
    const created = await rig.graphql(
      `mutation($input: SportsMeetInput!) { createSportsMeet(input: $input) { id } }`,
      { input: { name: MEET, startDate: inDays(20), venue: 'Junior field' } },
      token,
    );
    const meetId = (created as { createSportsMeet: { id: string } }).createSportsMeet.id;
    await navigate(page, `/admin/sports/${meetId}/overview`);
    await page.getByRole('button', { name: 'Publish', exact: true }).click({ timeout: PAGE_WAIT_MS });
    await toast('Published. The meet is now in the Explore feed.');

    await navigate(page, '/admin/social');
    await card(MEET).getByRole('button', { name: MEET, exact: true }).click({ timeout: PAGE_WAIT_MS });
    const detail = page.getByRole('dialog', { name: MEET });
    await detail.getByText('Sports Day', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await detail.getByRole('button', { name: `Edit ${MEET}` }).count()).toBe(0);
    await detail.getByRole('button', { name: 'Open the sports meet' }).click();
    await page.waitForURL(new RegExp(`/admin/sports/${meetId}$`), { timeout: PAGE_WAIT_MS });
  });
});

describe('writing posts', () => {
  it('creates a draft, publishes it and adds a photo update', async () => {
    await navigate(page, '/admin/social');
    await page.getByRole('button', { name: '+ New Post' }).click({ timeout: PAGE_WAIT_MS });
    const form = page.getByRole('dialog', { name: 'New Social Post' });
    await form.getByRole('textbox', { name: 'Title *' }).fill(POST);
    await form.getByRole('textbox', { name: 'Description *' }).fill('The four houses meet in the hall.');
    await form.getByRole('combobox', { name: 'Type *' }).selectOption('QUIZ_COMPETITION');
    await form.getByLabel('Start Date *').fill(inDays(3));
    await form.getByRole('textbox', { name: 'Location' }).fill('School hall');
    await form.getByRole('button', { name: 'Create Post' }).click();
    await toast('Post created');
    const post = card(POST);
    await post.getByText('Draft', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });

    await post.getByRole('button', { name: 'Publish' }).click();
    await toast('Post published');
    await waitUntil(
      async () => (await post.getByText('Draft', { exact: true }).count()) === 0,
      PAGE_WAIT_MS,
      'the draft mark to go',
    );
    expect(posts().find((p) => p.title === POST)).toMatchObject({ isPublished: true, type: 'QUIZ_COMPETITION' });

    await post.getByRole('button', { name: '+ Add Photo Update' }).click();
    const dialog = page.getByRole('dialog', { name: `Add Photo Update — ${POST}` });
    expect(await dialog.getByRole('button', { name: 'Post Update' }).isDisabled()).toBe(true);
    await dialog
      .locator('input[type="file"]')
      .first()
      .setInputFiles({ name: 'hall.png', mimeType: 'image/png', buffer: await pngFile(page, 60, 40) });
    await page.getByRole('dialog', { name: 'Crop image' }).getByRole('button', { name: 'Crop & Save' }).click();
    await dialog.getByRole('button', { name: 'Add', exact: true }).click({ timeout: PAGE_WAIT_MS });
    await dialog.getByRole('textbox', { name: 'Caption' }).fill('Round one');
    await dialog.getByRole('button', { name: 'Post Update' }).click();
    await toast('Update posted');
    const updates = posts().find((p) => p.title === POST)!.updates as Array<Record<string, unknown>>;
    expect(updates).toEqual([
      expect.objectContaining({
        caption: 'Round one',
        statusAtPost: 'UPCOMING',
        media: expect.stringMatching(/\/uploads\/social-posts\//),
      }),
    ]);
  });

  it('deletes a post after asking', async () => {
    const post = card('SS 3 Graduation');
    await post.getByRole('button', { name: 'Delete SS 3 Graduation' }).click({ timeout: PAGE_WAIT_MS });
    await page.getByText('This action cannot be reversed.').waitFor();
    await page.getByRole('button', { name: 'Ok' }).click();
    await toast('Post deleted');
    await post.waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    expect(posts().some((p) => p.title === 'SS 3 Graduation')).toBe(false);
  });
});

describe("another school's post", () => {
  it('opens by its id without an edit button', async () => {
    const theirs = rig.server.services.storage.listLive({
      collection: 'social_posts',
      schoolId: 'a1b2c3d4e5f6a7b8c9d0e1f2',
      where: [],
      offset: 0,
      limit: 10,
    }).items[0];
    await navigate(page, `/admin/social/${theirs.id}`);
    const detail = page.getByRole('dialog', { name: 'Hillcrest Science Fair' });
    await detail.getByText('Hillcrest Academy').waitFor({ timeout: PAGE_WAIT_MS });
    expect(await detail.getByRole('button', { name: 'Edit Hillcrest Science Fair' }).count()).toBe(0);
    expect(await detail.getByRole('button', { name: 'Open the sports meet' }).count()).toBe(0);
  });
});
