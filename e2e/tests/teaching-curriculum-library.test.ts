// The curriculum library and the Learning Centre in Chromium through the loopback host, against the
// stand-in, with the Mathematics teacher signed in beside: the administrator imports topics from a CSV
// file, approves a teacher's topic, adds one by hand and runs the national import for a subject with
// data and one without; a teacher's module goes through review (sent back with a note, changed,
// resubmitted, published), and the teacher's edit of the published module takes it down again.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { keepScreenshot } from '../support/browser';
import { navigate, startAdminAndTeacher, type AdminAndTeacherRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let setup: AdminAndTeacherRig;
/** The administrator. */
let admin: Page;
/** The Mathematics teacher, on a computer of their own. */
let teacher: Page;

const MODULE = 'Shapes in Nature';
const NOTE = 'Put the water cycle first.';

const toast = (page: Page, text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const choose = (scope: Page | Locator, name: RegExp | string, label: string) =>
  scope.getByRole('combobox', { name }).selectOption({ label });
const card = (page: Page, title: string) => page.getByRole('article', { name: title, exact: true });

/** Signs the teacher in on their own host: from the run's signed-in copy where there is one. */
/** Opens a list of learning content afresh, as a user coming back to it does. */
async function openContent(page: Page, path: string) {
  await navigate(page, path.startsWith('/teacher') ? '/teacher/settings' : '/admin/curriculum');
  await navigate(page, path);
  await page.getByRole('heading', { name: 'Learning Centre Content' }).waitFor({ timeout: PAGE_WAIT_MS });
}

beforeAll(async () => {
  setup = await startAdminAndTeacher('teacher');
  ({ admin, teacher } = setup);
});

afterAll(() => setup?.stop());

describe('the curriculum library', () => {
  it('imports a CSV file, approves a teacher’s topic, adds one and imports the national curriculum', async () => {
    await navigate(admin, '/admin/curriculum');
    await admin.getByRole('heading', { name: 'Curriculum Library' }).waitFor({ timeout: PAGE_WAIT_MS });

    await admin.getByRole('button', { name: 'Bulk Import (CSV)' }).click();
    const bulk = admin.getByRole('dialog', { name: 'Bulk Import Curriculum Topics' });
    await choose(bulk, /^Subject/, 'Basic Science');
    await choose(bulk, /^Grade/, 'JSS 2');
    const csv =
      'Title, Objective\r\nHabitats, describe where animals live\r\nFood chains, draw a food chain\r\nSoil types\r\n';
    await bulk.locator('input[type="file"]').setInputFiles({
      name: 'science.csv',
      mimeType: 'text/csv',
      buffer: Buffer.from(csv),
    });
    await bulk.getByText('3 valid rows ready to import.').waitFor();
    await bulk.getByRole('button', { name: 'Import 3' }).click();
    await bulk.waitFor({ state: 'detached' });
    await card(admin, 'Soil types').waitFor({ timeout: PAGE_WAIT_MS });

    await choose(admin, /^Status/, 'Pending review');
    const sets = card(admin, 'Sets and Venn diagrams');
    await sets.getByText(/By \S+ \S+/).waitFor({ timeout: PAGE_WAIT_MS });
    await sets.getByRole('button', { name: 'Approve' }).click();
    await sets.getByText('Approved', { exact: true }).waitFor();

    const add = admin.getByRole('region', { name: 'Add a topic' });
    await choose(add, /^Add a topic — subject/, 'Mathematics');
    await choose(add, /^Class/, 'JSS 2');
    await add.getByRole('textbox', { name: 'Topic title' }).fill('Fractions');
    await add.getByRole('textbox', { name: 'Topic title' }).press('Enter');
    await add.getByText('Added "Fractions".', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });

    const national = admin.getByRole('region', { name: 'National curriculum' });
    await choose(national, /^Import national curriculum — subject/, 'Mathematics');
    await choose(national, /^Class/, 'JSS 2');
    await national.getByRole('button', { name: 'Import', exact: true }).click();
    await national
      .getByText('6 topics from the national curriculum are now in your library for Mathematics — JSS 2.')
      .waitFor({ timeout: PAGE_WAIT_MS });
    await choose(national, /^Import national curriculum — subject/, 'Basic Science');
    await choose(national, /^Class/, 'JSS 1');
    await national.getByRole('button', { name: 'Import', exact: true }).click();
    await national
      .getByText('No national curriculum found for Basic Science — JSS 1. Use Bulk Import (CSV) instead.')
      .waitFor({ timeout: PAGE_WAIT_MS });
    await keepScreenshot(admin, 'teaching-curriculum-library.png');
  });
});

describe('learning content through review', () => {
  it('takes a teacher’s module from draft to published, and back for approval after an edit', async () => {
    await openContent(teacher, '/teacher/learning-content');
    await teacher.getByRole('button', { name: '+ New Content' }).click();
    const form = teacher.getByRole('dialog', { name: 'New Learning Content' });
    await choose(form, /^Type/, 'Module');
    await form.getByRole('textbox', { name: 'Title *' }).fill(MODULE);
    expect(await form.getByRole('button', { name: 'Save as draft' }).isDisabled()).toBe(true);
    await form.getByRole('button', { name: 'Add Octopuses Have Three Hearts' }).click({ timeout: PAGE_WAIT_MS });
    await form.getByRole('button', { name: 'Add The Water Cycle' }).click();
    await form.getByText('Items in this module (2)').waitFor();
    await form.getByRole('button', { name: 'Save as draft' }).click();
    await toast(teacher, "Saved as a draft. Submit it when it's ready.");
    await card(teacher, MODULE).getByRole('button', { name: 'Submit for approval' }).click({ timeout: PAGE_WAIT_MS });
    await toast(teacher, 'Sent to the admin for approval.');

    await openContent(admin, '/admin/curriculum/learning-content');
    await admin.getByRole('tab', { name: 'Awaiting approval' }).click();
    await card(admin, MODULE).getByRole('button', { name: 'Send back' }).click({ timeout: PAGE_WAIT_MS });
    const sendBack = admin.getByRole('dialog', { name: `Send back “${MODULE}”` });
    await sendBack.getByRole('textbox').fill(NOTE);
    await sendBack.getByRole('button', { name: 'Send back' }).click();
    await toast(admin, 'Sent back to the author.');
    await sendBack.waitFor({ state: 'detached' });

    await openContent(teacher, '/teacher/learning-content');
    const mine = card(teacher, MODULE);
    await mine.getByText(`Admin's note: ${NOTE}`).waitFor({ timeout: PAGE_WAIT_MS });
    await mine.getByRole('button', { name: 'Edit' }).click();
    const edit = teacher.getByRole('dialog', { name: 'Edit Content' });
    await edit.getByRole('button', { name: 'Move The Water Cycle up' }).click();
    await edit.getByRole('button', { name: 'Save Changes' }).click();
    await toast(teacher, 'Content updated.');
    await mine.getByRole('button', { name: 'Submit for approval' }).click();
    await toast(teacher, 'Sent to the admin for approval.');

    await openContent(admin, '/admin/curriculum/learning-content');
    await admin.getByRole('tab', { name: 'Awaiting approval' }).click();
    await card(admin, MODULE).getByRole('button', { name: 'Publish' }).click({ timeout: PAGE_WAIT_MS });
    await toast(admin, 'Published.');

    await openContent(teacher, '/teacher/learning-content');
    await mine.getByText('Published', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await mine.getByRole('button', { name: 'Submit for approval' }).count()).toBe(0);
    await mine.getByRole('button', { name: 'Edit' }).click();
    await edit
      .getByText('This is published. Saving changes takes it down until the admin approves it again.')
      .waitFor();
    await edit.getByRole('textbox', { name: 'Tags (comma-separated)' }).fill('shapes, nature');
    await edit.getByRole('button', { name: 'Save Changes' }).click();
    await toast(teacher, "Saved. It's waiting for the admin's approval again.");
    await mine.getByText('Awaiting approval', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await keepScreenshot(teacher, 'teaching-learning-content.png');
  });
});
