// The question-set editor in Chromium through the loopback host, against the stand-in's demo school:
// a teacher writes a question with an AI suggestion, has questions written for the whole set and for
// one section, finds the sections again after a reload, and submits the set once its details are
// chosen; the next teacher on the computer finds no draft; the administrator changes a stored set,
// which fails while the stand-in is unreachable and keeps everything typed.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import {
  navigate,
  reloadAndUnlock,
  sessionId,
  signOutTeacher,
  startSchoolRig,
  type SchoolRig,
} from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let createdId = '';

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ as: 'teacher' }));
  await rig.signInToRoot(page, 'teacher');
  schoolId = rig.server.demo!.schoolId;
});

afterAll(() => rig?.stop());

const toast = (p: Page, text: string) => p.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const dialog = (p: Page, name: string) => p.getByRole('dialog', { name, exact: true });
const sections = (p: Page) => p.getByTestId('editor-section');
const questions = (p: Page) => p.getByTestId('editor-question');
const draftKeys = (p: Page) =>
  p.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('questionDraft')));

async function typeInto(p: Page, scope: ReturnType<typeof dialog>, box: string, text: string) {
  await scope.getByRole('textbox', { name: box, exact: true }).click();
  await p.keyboard.type(text);
}

describe('a teacher’s new question set', () => {
  it('writes an MCQ and accepts a topic and difficulty suggestion, which changes only those two', async () => {
    await navigate(page, '/teacher/questions/new');
    await dialog(page, 'New Question').getByRole('button', { name: 'Continue' }).click();
    await page.getByRole('button', { name: 'Add Question', exact: true }).click();
    const form = dialog(page, 'Question 1');
    await typeInto(page, form, 'Question', 'What is the lowest common multiple of 4 and 6?');
    for (const [n, text] of ['2', '10', '12', '24'].entries()) await typeInto(page, form, `Option ${n + 1}`, text);
    await form.getByLabel('Difficulty').selectOption('MEDIUM');
    await form.getByRole('button', { name: 'Suggest topic & difficulty' }).click();
    await form.getByText('AI suggestion — review before accepting:').waitFor({ timeout: PAGE_WAIT_MS });
    await form.getByRole('button', { name: 'Accept' }).click();
    expect(await form.getByLabel('Topic').inputValue()).toBe('Topic: What lowest');
    expect(await form.getByLabel('Difficulty').inputValue()).toBe('EASY');
    expect(await form.getByRole('textbox', { name: 'Question', exact: true }).innerText()).toBe(
      'What is the lowest common multiple of 4 and 6?',
    );
    expect(await form.getByRole('textbox', { name: 'Option 3', exact: true }).innerText()).toBe('12');
    // Four distinct options show the correct-option buttons without being asked.
    await form.getByRole('radio', { name: 'Option 3 is correct' }).check();
    await form.getByRole('button', { name: 'Add Question', exact: true }).click();
    await form.waitFor({ state: 'hidden' });
    await expect.poll(() => questions(page).count()).toBe(1);
  });

  it('has questions written for the whole set, then for one section', async () => {
    await page.getByRole('button', { name: 'Auto Generate Questions' }).click();
    const whole = dialog(page, 'AI Question Generator');
    await whole.getByLabel('Select Class').selectOption('0');
    await whole.getByLabel('Select Question Type').selectOption('MCQ');
    await whole.getByLabel('Enter number').fill('3');
    // The class's approved scheme of work offers its topics, with the weeks already taught.
    await whole.getByText('Taught (marked taught)').first().waitFor({ timeout: PAGE_WAIT_MS });
    await whole.getByRole('button', { name: 'Number: Fractions' }).click();
    await whole.getByRole('button', { name: 'Generate Questions' }).click();
    await toast(page, 'Added 3 questions in new section.');
    await expect.poll(() => sections(page).count()).toBe(2);
    expect(await questions(page).count()).toBe(4);

    await sections(page).first().getByRole('button', { name: 'Generate with AI' }).click();
    const one = dialog(page, 'Generate questions for this section');
    await one.getByText("Mcq (this section's type)").waitFor();
    await one.getByLabel('Enter number').fill('2');
    await one.getByPlaceholder('Enter topic').fill('Ratio');
    await one.getByRole('button', { name: 'Add topic' }).click();
    await one.getByRole('button', { name: 'Generate Questions' }).click();
    await toast(page, 'Added 2 questions to the section.');
    await expect.poll(() => sections(page).first().getByTestId('editor-question').count()).toBe(3);
  });

  it('finds the sections again after a reload, but not the details', async () => {
    await reloadAndUnlock(page, 'teacher');
    // Unlocking lands on the role's home; the new-set screen is opened again from there.
    await navigate(page, '/teacher/questions/new');
    const details = dialog(page, 'New Question');
    await details.waitFor({ timeout: PAGE_WAIT_MS });
    expect(await details.getByLabel('Exam *').inputValue()).toBe('');
    expect(await details.getByLabel('Class *').inputValue()).toBe('');
    await details.getByRole('button', { name: 'Continue' }).click();
    await expect.poll(() => questions(page).count()).toBe(6);
    expect(await sections(page).count()).toBe(2);
  });

  it('holds back a submission until the details are chosen, then submits the set with its totals', async () => {
    await page.getByRole('button', { name: 'Save Question', exact: true }).click();
    const details = dialog(page, 'New Question');
    const save = details.getByRole('button', { name: 'Save Question', exact: true });
    await details.getByLabel('Save as').selectOption('SUBMITTED');
    expect(await save.isDisabled()).toBe(true);
    // The term's examination holds a paper for each subject.
    const exam = details.getByLabel('Exam *');
    // Exams are named with their session ("First Term Examination · 2025/2026"): names recur each session.
    const examName = (await exam.locator('option').allInnerTexts()).find((t) =>
      /Term Examination · \d{4}\/\d{4}$/.test(t),
    )!;
    await exam.selectOption({ label: examName });
    expect(await save.isDisabled()).toBe(true);
    await details.getByLabel('Exam Type *').selectOption({ label: 'Mathematics' });
    expect(await save.isDisabled()).toBe(true);
    await details.getByLabel('Class *').selectOption('0');
    await save.click();
    await toast(page, 'Submitted questions successfully');
    await page.waitForURL(/\/teacher\/questions\/[^/]+$/, { timeout: PAGE_WAIT_MS });
    createdId = decodeURIComponent(new URL(page.url()).pathname.split('/').at(-1)!);
    const stored = rig.server.services.storage.getRecord('questions', createdId)!;
    expect(stored.schoolId).toBe(schoolId);
    expect(stored.data).toMatchObject({ status: 'SUBMITTED', classNum: 0, totalPoints: 6, totalQuestions: 6 });
    expect(await draftKeys(page)).toEqual([]);
  });

  it('leaves no draft for the next teacher who signs in on this computer', async () => {
    // The set's own page first draws, as it does before anyone can click "New Question" on it.
    await page.getByRole('button', { name: 'Refresh', exact: true }).waitFor();
    await navigate(page, '/teacher/questions/new');
    await dialog(page, 'New Question').getByRole('button', { name: 'Continue' }).click();
    await page.getByRole('button', { name: 'Add Section', exact: true }).click();
    await dialog(page, 'Section').getByRole('button', { name: 'Add Section', exact: true }).click();
    await expect.poll(() => sections(page).count()).toBe(2);
    const first = await sessionId(page);
    expect(await draftKeys(page)).toEqual([`questionDraft:${first}`]);

    await signOutTeacher(page);
    await rig.signInToRoot(page, 'teacher2');
    await navigate(page, '/teacher/questions/new');
    await dialog(page, 'New Question').getByRole('button', { name: 'Continue' }).click();
    await expect.poll(() => sections(page).count()).toBe(1);
    expect(await questions(page).count()).toBe(0);
    // The new set's own draft is this teacher's; the first teacher's went with the sign-out.
    expect(await draftKeys(page)).toEqual([`questionDraft:${await sessionId(page)}`]);
    expect(await sessionId(page)).not.toBe(first);
  });
});

describe('the administrator’s edit of a stored set', () => {
  it('fails offline keeping what was typed, then saves the change', async () => {
    const { page: admin } = await rig.openApp({ as: 'admin' });
    await rig.signInToRoot(admin, 'admin');
    await navigate(admin, `/admin/questions/edit/${encodeURIComponent(createdId)}`);
    await expect.poll(() => questions(admin).count(), { timeout: LONG_WAIT_MS }).toBe(6);
    await admin.getByRole('button', { name: 'Save Question', exact: true }).click();
    const details = dialog(admin, 'Edit Question');
    await details.getByLabel('Exam *').waitFor();
    await expect.poll(() => details.getByLabel('Class *').inputValue(), { timeout: PAGE_WAIT_MS }).toBe('0');
    await details.getByLabel('Instructions (one per line)').fill('Answer every question.\nShow your working.');
    // The first sync ends before the server goes: on a busy machine it was still pulling, and the save
    // met the page's own offline turn instead of the failed request this step is about.
    await admin.getByRole('button', { name: /^All synced/ }).waitFor({ timeout: LONG_WAIT_MS });

    await rig.faults({ serverDown: true });
    try {
      await details.getByRole('button', { name: 'Save Changes' }).click();
      await toast(admin, 'Could not connect to database. Check your internet connection and try again');
      expect(await details.getByLabel('Instructions (one per line)').inputValue()).toBe(
        'Answer every question.\nShow your working.',
      );
      expect(await questions(admin).count()).toBe(6);
    } finally {
      await rig.faults({ serverDown: false });
    }

    await details.getByRole('button', { name: 'Save Changes' }).click();
    await toast(admin, 'Modified question successfully');
    expect(rig.server.services.storage.getRecord('questions', createdId)!.data).toMatchObject({
      instructions: 'Answer every question.\nShow your working.',
      totalQuestions: 6,
    });
  });
});
