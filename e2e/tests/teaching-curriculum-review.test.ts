// The administrator's curriculum frame in Chromium through the loopback host, against the stand-in, with
// the English teacher signed in beside: lesson notes read and approved, sent back and flagged (the
// teacher's bell counts it); a signed-off scheme approved and another's week 3 sent back, which opens
// that week alone to the teacher; and a week two offline saves left in conflict merged field by field,
// which the teacher's open scheme then shows.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { keepScreenshot } from '../support/browser';
import { navigate, startAdminAndTeacher, type AdminAndTeacherRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let setup: AdminAndTeacherRig;
/** The administrator. */
let admin: Page;
/** The English teacher, on a computer of their own. */
let teacher: Page;

const MERGED_OBJECTIVE = 'By the end of this week, the students should be able to plan an argumentative essay.';
const MERGED_ACTIVITIES = 'Read a model essay aloud, then write one in pairs.';

const toast = (page: Page, text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const noteRow = (name: string) => admin.getByRole('article', { name, exact: true });
const bell = () => teacher.getByRole('button', { name: /^Notifications/ });
const unread = async () => Number(/(\d+) unread/.exec((await bell().getAttribute('aria-label')) ?? '')?.[1] ?? 0);
const weekCard = (n: number) => teacher.getByRole('button', { name: new RegExp(`^Week ${n}\\b`) });

/** Signs the teacher in on their own host: from the run's signed-in copy where there is one. */
/** Opens the teacher's English scheme of a class. */
async function openEnglishScheme(className: string) {
  await navigate(teacher, '/teacher/lessonNotes/schemeOfWork');
  const subject = teacher.getByRole('combobox', { name: 'Subject', exact: true });
  await subject.getByRole('option', { name: 'English Language' }).waitFor({ state: 'attached', timeout: PAGE_WAIT_MS });
  await subject.selectOption({ label: 'English Language' });
  await teacher.getByRole('combobox', { name: 'Class', exact: true }).selectOption({ label: className });
  await teacher.getByRole('button', { name: 'Open Scheme of Work' }).click();
  await weekCard(1).waitFor({ timeout: PAGE_WAIT_MS });
}

/** The week numbers whose cards the teacher may not open for editing. */
const lockedWeeks = () =>
  teacher
    .locator('[role="button"][data-locked]')
    .evaluateAll((cards) => cards.map((card) => Number(/Week (\d+)/.exec(card.textContent ?? '')?.[1])));

beforeAll(async () => {
  setup = await startAdminAndTeacher('teacher2');
  ({ admin, teacher } = setup);
  await teacher
    .getByText(/^All synced/)
    .first()
    .waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(() => setup?.stop());

describe('the administrator’s curriculum frame', () => {
  it('reads and approves a note, sends one back and flags another, which the teacher is told of', async () => {
    await navigate(admin, '/admin/curriculum/lesson-notes');
    await admin.getByRole('button', { name: 'Lesson Notes', exact: true }).waitFor();
    expect(await admin.getByRole('button', { name: 'Lesson Notes', exact: true }).getAttribute('aria-current')).toBe(
      'page',
    );
    const read = noteRow('Week 3 · English Language · JSS 1 A');
    await read.getByRole('button', { name: 'Read note' }).click({ timeout: PAGE_WAIT_MS });
    const reader = admin.getByRole('dialog', { name: 'Lesson note' });
    await reader.getByText('Week 3 · English Language', { exact: false }).first().waitFor();
    await reader.getByRole('button', { name: 'Approve' }).click();
    await toast(admin, 'Approved. Students can see it now.');
    await reader.waitFor({ state: 'detached' });
    await read.waitFor({ state: 'detached' });

    const sent = noteRow('Week 2 · English Language · JSS 1 B');
    await sent.getByRole('button', { name: 'Send back' }).click();
    const sendBack = admin.getByRole('dialog', { name: 'Send back' });
    expect(await sendBack.getByRole('button', { name: 'Send back' }).isDisabled()).toBe(true);
    await sendBack.getByRole('textbox', { name: 'What should the teacher change?' }).fill('Add the homework.');
    await sendBack.getByRole('button', { name: 'Send back' }).click();
    await toast(admin, 'Sent back to the teacher.');
    await sent.waitFor({ state: 'detached' });

    await bell().waitFor();
    const before = await unread();
    const flagged = noteRow('Week 3 · English Language · JSS 1 B');
    await flagged.getByRole('button', { name: 'Flag', exact: true }).click();
    const flag = admin.getByRole('dialog', { name: 'Flag' });
    await flag.getByRole('textbox', { name: "What's off about this note?" }).fill('The objective is missing.');
    await flag.getByRole('button', { name: 'Flag Note' }).click();
    await flag.waitFor({ state: 'detached' });
    await flagged.getByText('Open flag: The objective is missing.').waitFor();
    await expect.poll(unread, { timeout: PAGE_WAIT_MS }).toBe(before + 1);
    await keepScreenshot(admin, 'teaching-curriculum-review-notes.png');
  });

  it('approves a signed-off scheme and sends week 3 of another back, which the teacher can then edit alone', async () => {
    await admin.getByRole('button', { name: 'Scheme of Work Review' }).click();
    await admin.getByRole('button', { name: /^Basic Science · JSS 1/ }).click({ timeout: PAGE_WAIT_MS });
    await admin.getByRole('button', { name: 'Approve Scheme' }).click();
    await toast(admin, 'Basic Science · JSS 1 approved. The teachers have been told.');
    await admin.getByText('Approved. The teachers have been told.', { exact: true }).waitFor();

    await admin.getByRole('button', { name: /^English Language · JSS 2/ }).click();
    await admin
      .getByRole('article', { name: 'Week 3' })
      .getByRole('button', { name: 'Request Revision' })
      .click({ timeout: PAGE_WAIT_MS });
    const request = admin.getByRole('dialog', { name: 'Request Revision' });
    expect(await request.getByRole('spinbutton', { name: 'Week' }).inputValue()).toBe('3');
    await request.getByRole('textbox', { name: 'Comment' }).fill('Add a listening activity.');
    await request.getByRole('button', { name: 'Send Request' }).click();
    await toast(admin, 'Sent back for changes. The teachers have been told.');
    await admin.getByText('Select a scheme from the queue to review.', { exact: true }).waitFor();
    await admin.getByText('No schemes awaiting review.', { exact: true }).waitFor();

    await openEnglishScheme('JSS 2');
    await expect.poll(lockedWeeks, { timeout: PAGE_WAIT_MS }).toEqual([1, 2, 4, 5, 6, 7, 8, 9, 10]);
  });

  it('merges a week in conflict, after which the teacher’s scheme holds the merged week', async () => {
    await openEnglishScheme('JSS 3');
    await weekCard(2).getByText('Conflict — admin review', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });

    await admin.getByRole('button', { name: 'Scheme of Work Conflicts' }).click();
    await admin.getByText('1 unresolved', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await admin.getByRole('button', { name: /^Week 2\b/ }).click();
    const dialog = admin.getByRole('dialog', { name: 'Resolve Week 2 Conflict' });
    await dialog.getByRole('button', { name: /^Version B/ }).click();
    await dialog.getByRole('button', { name: 'Objective from version A' }).click();
    await keepScreenshot(admin, 'teaching-curriculum-review-conflict.png');
    await dialog.getByRole('button', { name: 'Apply Merged Version (base B)' }).click();
    await dialog.waitFor({ state: 'detached' });
    await admin.getByText(/^No open conflicts\./).waitFor({ timeout: PAGE_WAIT_MS });

    await weekCard(2)
      .getByText('Conflict — admin review', { exact: true })
      .waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    await weekCard(2).click();
    const editor = teacher.getByRole('dialog', { name: 'Week 2' });
    await expect.poll(() => editor.getByRole('textbox', { name: 'Activities' }).inputValue()).toBe(MERGED_ACTIVITIES);
    expect(await editor.getByRole('textbox', { name: 'Objective (optional override)' }).inputValue()).toBe(
      MERGED_OBJECTIVE,
    );
  });
});
