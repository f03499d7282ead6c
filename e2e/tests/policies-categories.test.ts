// The administrator's policies in Chromium through the loopback host, against the stand-in: three
// categories added, one moved and one hidden; a rich-text policy made offline and pushed once back
// online; a PDF policy made online from a PDF uploaded here, its link serving the file; a policy removed.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { advanceUntil, navigate, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/policies/categories');
  await categoryNames().first().waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const categoryNames = () => page.getByTestId('policy-category-name');
const categoryRow = (label: string) =>
  page.getByTestId('policy-category').filter({ has: page.getByText(label, { exact: true }) });
const card = (title: string) => page.getByTestId('policy-card').filter({ has: page.getByText(title, { exact: true }) });
const storage = () => rig.server.services.storage;
const serverCategories = () =>
  (storage().getRecord('policyCategories', schoolId)?.data.categories ?? []) as Array<{
    name: string;
    isVisible: boolean;
  }>;
const serverPolicies = () =>
  storage()
    .listLive({ collection: 'policies', schoolId, where: [], offset: 0, limit: 1000 })
    .items.map((r) => ({ ...r.data, id: r.id }) as Record<string, any>);

async function addCategory(name: string) {
  await page.getByRole('textbox', { name: 'New category name' }).fill(name);
  await page.getByRole('button', { name: 'Add', exact: true }).click();
  await categoryRow(name).waitFor();
}

describe('policy categories', () => {
  it('adds three categories, moves one up and hides one', async () => {
    for (const name of ['Sports', 'Trips', 'Clubs']) await addCategory(name);
    await categoryRow('Clubs').getByRole('button', { name: 'Move up' }).click();
    await expect
      .poll(() =>
        serverCategories()
          .map((c) => c.name)
          .slice(-3),
      )
      .toEqual(['Sports', 'Clubs', 'Trips']);
    await categoryRow('Sports').getByRole('button', { name: 'Hide' }).click();
    await categoryRow('Sports (hidden)').waitFor();
    expect(serverCategories().find((c) => c.name === 'Sports')?.isVisible).toBe(false);
  });
});

describe('renaming a category', () => {
  const errors = () => page.locator('[data-sonner-toast][data-type="error"]');
  const nameBox = () => page.getByRole('textbox', { name: 'Category name', exact: true });

  it('leaves the name as it was after Escape, and renames once on Enter', async () => {
    const before = await errors().count();
    await categoryRow('Clubs').getByRole('button', { name: 'Rename' }).click();
    await nameBox().fill('Societies');
    await nameBox().press('Escape');
    await categoryRow('Clubs').waitFor();
    await categoryRow('Sports (hidden)').getByRole('button', { name: 'Rename' }).click();
    await nameBox().fill('Games');
    await nameBox().press('Enter');
    await categoryRow('Games (hidden)').waitFor({ timeout: PAGE_WAIT_MS });
    const names = serverCategories().map((c) => c.name);
    expect(names).toContain('Clubs');
    expect(names).not.toContain('Societies');
    expect(names).toContain('Games');
    // A second rename of the old name would be refused with an error toast.
    expect(await errors().count()).toBe(before);
  });
});

describe('policies', () => {
  it('creates a rich-text policy offline, pending until it is pushed', async () => {
    await page.getByText('Policies', { exact: true }).first().click();
    await card('Code of Conduct').waitFor({ timeout: PAGE_WAIT_MS });
    // The stand-in refuses every connection, so no sync run counts the page online again.
    await rig.faults({ serverDown: true });
    try {
      await advanceUntil(page, () => page.getByRole('button', { name: 'Offline', exact: true }).isVisible(), 'offline');
      await page.getByRole('button', { name: 'New Policy' }).click();
      const form = page.getByRole('form', { name: 'New Policy' });
      await form.getByPlaceholder('e.g. Code of Conduct').fill('Field Trip Consent');
      await form.getByLabel('Category *').selectOption('Clubs');
      await form.getByRole('textbox', { name: 'Policy text' }).fill('Every trip needs a signed consent form.');
      const saved = page.getByText("Policy created — offline, will sync when you're back online", { exact: true });
      const refusals = page.locator('[data-sonner-toast][data-type="error"]');
      // The form's save keeps its own online flag: a first press may meet the server down, which
      // turns it offline, and the next press saves here. Each press finishes before the next.
      for (let press = 1; press <= 2 && !(await saved.first().isVisible()); press += 1) {
        const refusedBefore = await refusals.count();
        await form.getByRole('button', { name: 'Create Policy' }).click();
        await waitUntil(
          async () => (await saved.first().isVisible()) || (await refusals.count()) > refusedBefore,
          PAGE_WAIT_MS,
          'the press to be saved or refused',
        );
      }
      await saved.first().waitFor();
      await card('Field Trip Consent').getByTitle('Pending sync').waitFor();
    } finally {
      await rig.faults({ serverDown: false });
    }
    await advanceUntil(
      page,
      async () => serverPolicies().some((p) => p.title === 'Field Trip Consent' && p.category === 'Clubs'),
      'the push',
    );
  });

  it('creates a PDF policy online from an uploaded PDF, whose link serves the file', async () => {
    await advanceUntil(page, () => page.getByRole('button', { name: 'Sync now', exact: true }).isVisible(), 'online');
    await page.getByRole('button', { name: 'New Policy' }).click();
    const form = page.getByRole('form', { name: 'New Policy' });
    await form.getByPlaceholder('e.g. Code of Conduct').fill('Trip Kit List');
    await form.getByLabel('Category *').selectOption('Trips');
    await form.getByLabel('PDF upload').check();
    const pdf = Buffer.from('%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n');
    await form.getByLabel('PDF file').setInputFiles({ name: 'kit-list.pdf', mimeType: 'application/pdf', buffer: pdf });
    await form.getByText('kit-list.pdf', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const [opened] = await Promise.all([
      page.waitForEvent('popup'),
      form.getByRole('button', { name: 'Open' }).click(),
    ]);
    const openedUrl = opened.url();
    await opened.close();
    await form.getByRole('button', { name: 'Create Policy' }).click();
    await notice('Policy created');
    await card('Trip Kit List').waitFor();
    const stored = serverPolicies().find((p) => p.title === 'Trip Kit List')!;
    expect(stored).toMatchObject({ contentType: 'PDF', pdfFileName: 'kit-list.pdf', bodyHtml: null });
    expect(openedUrl).toBe(stored.pdfUrl);
    const served = await fetch(openedUrl);
    expect(served.headers.get('content-type')).toBe('application/pdf');
    expect(
      Buffer.from(await served.arrayBuffer())
        .subarray(0, 5)
        .toString(),
    ).toBe('%PDF-');
  });

  it('deletes a policy after the question', async () => {
    await card('Trip Kit List').getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('button', { name: 'Delete Policy' }).click();
    await notice('Policy removed');
    await expect.poll(() => serverPolicies().some((p) => p.title === 'Trip Kit List')).toBe(false);
    await card('Trip Kit List').waitFor({ state: 'detached' });
  });
});
