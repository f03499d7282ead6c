// Teaching quality in Chromium through the loopback host, against the stand-in, with the first demo
// teacher on a computer of their own beside the administrator: the teacher marks a week taught and
// the coverage follows, and adds a follow-up from a topic's results; the administrator observes the
// teacher and shares it, the teacher replies, and the administrator drops and reopens the follow-up
// and edits and resets the rubric; a staff member whose key was taken away sees only the notice.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { keepScreenshot } from '../support/browser';
import { navigate, startAdminAndTeacher, type AdminAndTeacherRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let both: AdminAndTeacherRig;
/** The administrator. */
let admin: Page;
/** Mrs Grace Adebayo, the Mathematics teacher. */
let teacher: Page;

const FOLLOW_UP = 'Revisit factors with a worked example';
const LESSON = 'Ratio in the market (journey)';

const toast = (page: Page, text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const row = (page: Page, text: string) => page.locator('tr', { hasText: text });
const tab = (page: Page, name: string) => page.getByRole('tab', { name, exact: true });
const inDays = (days: number) => new Date(Date.now() + days * 86_400_000).toISOString().slice(0, 10);

beforeAll(async () => {
  both = await startAdminAndTeacher('teacher');
  ({ admin, teacher } = both);
});

afterAll(() => both?.stop());

describe('teaching quality', () => {
  it('lets the teacher mark a week taught, and the coverage reading follows', async () => {
    await navigate(teacher, '/teacher/teaching-quality');
    const pair = row(teacher, 'JSS 3 B · Mathematics');
    await pair.waitFor({ timeout: PAGE_WAIT_MS });
    expect(await tab(teacher, 'Observation rubric').count()).toBe(0);
    const before = await pair.locator('td').nth(2).innerText();
    await pair.getByRole('button', { name: 'Weeks of JSS 3 B · Mathematics' }).click();
    const weeks = teacher.getByRole('dialog', { name: 'JSS 3 B · Mathematics: weeks' });
    const week1 = weeks.getByRole('group', { name: 'Week 1', exact: true });
    await week1.getByText('Due', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await week1.getByRole('combobox', { name: 'Week 1 taught' }).selectOption('TAUGHT');
    await toast(teacher, 'Week marked');
    await week1.getByText(/marked by Mrs Grace Adebayo/).waitFor();
    await weeks.getByRole('button', { name: 'Close' }).click();
    await expect.poll(() => pair.locator('td').nth(2).innerText(), { timeout: PAGE_WAIT_MS }).not.toBe(before);
  });

  it('opens a topic of a class in the results by topic and adds a follow-up from it', async () => {
    await row(teacher, 'JSS 1 A · Mathematics')
      .getByRole('button', { name: 'Results by topic of JSS 1 A · Mathematics' })
      .click();
    await teacher.getByRole('button', { name: 'Factors and multiples', exact: true }).click({ timeout: PAGE_WAIT_MS });
    const topic = teacher.getByRole('dialog', { name: 'Factors and multiples · JSS 1 A' });
    await topic.getByText('Questions that tested it').waitFor({ timeout: PAGE_WAIT_MS });
    await topic.getByRole('button', { name: 'Add a follow-up' }).click();
    const form = teacher.getByRole('dialog', { name: 'Add a follow-up' });
    await form.getByText('About JSS 1 A · Mathematics · Factors and multiples').waitFor();
    await form.getByRole('textbox', { name: 'What is to be done' }).fill(FOLLOW_UP);
    await form.getByLabel('Look at it again on').fill(inDays(7));
    await form.getByRole('button', { name: 'Save' }).click();
    await toast(teacher, 'Follow-up added');
    await form.waitFor({ state: 'detached' });
    await topic.getByRole('button', { name: 'Close' }).click();
  });

  it('lets the administrator write an observation of the teacher and share it', async () => {
    await navigate(admin, '/admin/curriculum/quality');
    await tab(admin, 'Observations').click({ timeout: PAGE_WAIT_MS });
    await admin.getByRole('button', { name: 'New observation' }).click();
    const form = admin.getByRole('dialog', { name: 'New observation' });
    const share = form.getByRole('button', { name: 'Save and share' });
    await form.getByRole('group', { name: 'Students took part' }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await share.isDisabled()).toBe(true);
    await form
      .getByRole('combobox', { name: 'Teacher' })
      .selectOption({ label: 'Mrs Grace Adebayo' }, { timeout: PAGE_WAIT_MS });
    await form.getByRole('textbox', { name: 'What the lesson was about' }).fill(LESSON);
    const tookPart = form.getByRole('group', { name: 'Students took part' });
    await tookPart.getByRole('button', { name: 'Secure' }).click();
    expect(await tookPart.getByRole('button', { name: 'Secure' }).getAttribute('aria-pressed')).toBe('true');
    await share.click();
    await admin.getByRole('alertdialog').getByRole('button', { name: 'Share' }).click();
    await toast(admin, 'Shared with the teacher');
    await row(admin, LESSON).getByText('Shared', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('shows the teacher the shared observation as theirs, and takes their reply', async () => {
    await tab(teacher, 'Observations of my lessons').click();
    const mine = row(teacher, LESSON);
    await mine.getByText('You', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await mine.getByRole('button', { name: 'Open' }).click();
    const view = teacher.getByRole('dialog', { name: /^Lesson of .*: Mrs Grace Adebayo$/ });
    await view.getByRole('textbox').fill('The class had just come from sports; I will try pairs next time.');
    await view.getByRole('button', { name: 'Send reply' }).click();
    await toast(teacher, 'Reply saved');
    await view.getByRole('button', { name: 'Update reply' }).waitFor({ timeout: PAGE_WAIT_MS });
    await keepScreenshot(teacher, 'teaching-quality-reply.png');
  });

  it('lets the administrator drop the follow-up with a reason, then reopen it', async () => {
    await tab(admin, 'Follow-ups').click();
    const action = row(admin, FOLLOW_UP);
    await action.getByRole('button', { name: 'Drop' }).click({ timeout: PAGE_WAIT_MS });
    const drop = admin.getByRole('dialog', { name: 'Drop this follow-up' });
    expect(await drop.getByRole('button', { name: 'Drop it' }).isDisabled()).toBe(true);
    await drop.getByRole('textbox', { name: 'Why it is being dropped' }).fill('Covered again in the revision week.');
    await drop.getByRole('button', { name: 'Drop it' }).click();
    await toast(admin, 'Follow-up dropped');
    await tab(admin, 'Done and dropped').click();
    await row(admin, FOLLOW_UP).getByRole('button', { name: 'Reopen' }).click({ timeout: PAGE_WAIT_MS });
    await toast(admin, 'Reopened');
    await row(admin, FOLLOW_UP).waitFor({ state: 'detached' });
  });

  it('lets the administrator edit the rubric and go back to the default', async () => {
    await tab(admin, 'Observation rubric').click();
    const name = admin.getByRole('textbox', { name: 'Name' });
    await name.fill('Mirevald lesson walk');
    await admin.getByRole('button', { name: 'Save rubric' }).click();
    await toast(admin, 'Rubric saved');
    const reset = admin.getByRole('button', { name: "Reset to QEN's rubric" });
    await reset.click({ timeout: PAGE_WAIT_MS });
    await admin.getByRole('alertdialog').getByRole('button', { name: 'Reset' }).click();
    await toast(admin, 'Rubric reset');
    await reset.waitFor({ state: 'detached' });
    expect(await name.inputValue()).not.toBe('Mirevald lesson walk');
  });
});
