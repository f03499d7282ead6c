// A teacher's lesson-note file and study aids in Chromium through the loopback host, against the
// stand-in: a Word file of three weeks uploaded and imported for two sections, filling the scheme of
// work; an old .doc refused; week 1's key points generated and saved; a summary saved offline and
// pushed once back online; the demo class's self-quiz results.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { navigate, setBrowserOnline, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { THREE_WEEK_NOTES, wordFile } from '../../server/src/testing/documents';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let teacherId: string;
/** The term the file is imported into, the last of the session. */
let termId: string;

const storage = () => rig.server.services.storage;
const schoolId = () => rig.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 10_000 }).items;
const toast = (text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const select = (name: string) => page.getByRole('combobox', { name, exact: true });

/** Moves to another tab of the lesson-note section and waits for its page, so the last one's cards are gone. */
async function openTab(path: string, title: string) {
  await navigate(page, path);
  await page.getByRole('heading', { level: 1, name: title }).waitFor({ timeout: PAGE_WAIT_MS });
}

/** Chooses Mathematics and a class; chosen again while the first sync still redraws the toolbar. */
async function chooseMaths(classIndex: number, until: () => Promise<boolean>) {
  await select('Subject')
    .getByRole('option', { name: 'Mathematics' })
    .waitFor({ state: 'attached', timeout: PAGE_WAIT_MS });
  await waitUntil(
    async () => {
      await select('Subject')
        .selectOption({ label: 'Mathematics' }, { timeout: 2_000 })
        .catch(() => undefined);
      await select('Class')
        .selectOption({ index: classIndex }, { timeout: 2_000 })
        .catch(() => undefined);
      return until();
    },
    PAGE_WAIT_MS,
    'the chosen class to show its records',
  );
}

beforeAll(async () => {
  rig = await startSchoolRig();
  teacherId = live('teachers').find((t) => t.data.email === 'teacher1@demo.school')!.id;
  ({ page } = await rig.openApp({ as: 'teacher' }));
  await rig.signInToRoot(page, 'teacher');
});

afterAll(async () => {
  await rig?.stop();
});

describe('a teacher’s lesson-note file and study aids', () => {
  it('uploads a Word file of three weeks and imports it for two sections', async () => {
    await navigate(page, '/teacher/lessonNotes');
    await chooseMaths(1, () => page.getByRole('button', { name: 'Upload PDF or Word file' }).isVisible());
    // A term without notes yet: the last of the session.
    const terms = await select('Term').locator('option').count();
    await select('Term').selectOption({ index: terms - 1 });
    termId = await select('Term').inputValue();
    await page.getByRole('button', { name: 'Upload PDF or Word file' }).click();
    const dialog = page.getByRole('dialog', { name: 'Upload lesson notes' });
    await dialog.locator('input[type=file]').setInputFiles({
      name: 'notes.doc',
      mimeType: 'application/msword',
      buffer: Buffer.from('old'),
    });
    await dialog.getByText("Old .doc files can't be read.", { exact: false }).waitFor();
    await dialog.locator('input[type=file]').setInputFiles({
      name: 'Maths notes.docx',
      mimeType: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
      buffer: Buffer.from(wordFile(THREE_WEEK_NOTES)),
    });
    await dialog.getByText('Found 3 weeks: 1, 2, 3').waitFor({ timeout: PAGE_WAIT_MS });
    const boxes = dialog.locator('fieldset', { hasText: 'Save for' }).getByRole('checkbox');
    // The page's own section is ticked; the next one of the subject is the second.
    await boxes.nth(1).check();
    await expect(dialog.getByRole('checkbox', { name: /Fill the scheme of work/ }).isChecked()).resolves.toBe(true);
    await dialog.getByRole('button', { name: 'Save', exact: true }).click();
    await toast('6 notes saved');
    await waitUntil(
      () => live('lesson_notes').filter((n) => n.data.termId === termId && n.data.teacherId === teacherId).length === 6,
      PAGE_WAIT_MS,
    );
    await page.getByRole('button', { name: /^Week 3\b/ }).waitFor();
    const schemes = live('schemes_of_work').filter((s) => s.data.termId === termId);
    const objectives = live('scheme_of_work_weeks')
      .filter((w) => schemes.some((s) => s.id === w.data.schemeOfWorkId) && Number(w.data.weekNumber) === 1)
      .map((w) => String(w.data.objective ?? ''));
    expect(objectives.some((o) => o.includes('Students can change a fraction to a decimal.'))).toBe(true);
  });

  it('generates week 1’s key points from its note, and saves them edited', async () => {
    await openTab('/teacher/lessonNotes/keyPoints', 'Key Points');
    await chooseMaths(1, () => page.getByRole('button', { name: /^Week 1\b/ }).isVisible());
    await select('Term').selectOption(termId);
    // The imported term has none yet; the current term's demo weeks have theirs.
    await page
      .getByRole('button', { name: /^Week 1\b/ })
      .filter({ hasText: 'No key points yet' })
      .click();
    const editor = page.getByRole('dialog', { name: 'Week 1 — Key Points' });
    await editor.getByRole('button', { name: '✦ Generate with AI' }).click();
    const front = editor.getByLabel('Flashcard 1 front');
    await expect.poll(() => front.inputValue(), { timeout: PAGE_WAIT_MS }).not.toBe('');
    await front.fill('Fractions and decimals');
    await editor.getByRole('button', { name: 'Save', exact: true }).click();
    await toast('Key points saved');
    await editor.waitFor({ state: 'detached' });
    const saved = live('lesson_key_points').find((k) => k.data.termId === termId && k.data.weekNumber === 1);
    expect(saved?.data).toMatchObject({
      source: 'AI',
      keyPoints: expect.arrayContaining([expect.objectContaining({ front: 'Fractions and decimals' })]),
    });
  });

  it('saves week 2’s summary offline and pushes it once back online', async () => {
    await openTab('/teacher/lessonNotes/summary', 'Summary');
    await chooseMaths(1, () => page.getByRole('button', { name: /^Week 1\b/ }).isVisible());
    await select('Term').selectOption(termId);
    await setBrowserOnline(page, false);
    try {
      await page.getByText('Offline', { exact: true }).waitFor();
      await page
        .getByRole('button', { name: /^Week 2\b/ })
        .filter({ hasText: 'No summary yet' })
        .click();
      const editor = page.getByRole('dialog', { name: 'Week 2 — Summary' });
      await editor.getByRole('textbox', { name: 'Content' }).fill('Percentages are fractions of one hundred.');
      await editor.getByRole('button', { name: 'Save', exact: true }).click();
      await toast('Summary saved');
      await editor.waitFor({ state: 'detached' });
    } finally {
      await setBrowserOnline(page, true);
    }
    await waitUntil(
      () =>
        live('lesson_summaries').some(
          (s) =>
            s.data.termId === termId &&
            s.data.weekNumber === 2 &&
            String(s.data.content).includes('Percentages are fractions of one hundred.'),
        ),
      PAGE_WAIT_MS,
      'the summary to be pushed',
    );
  });

  it('shows the class’s self-quiz results with their scores', async () => {
    await openTab('/teacher/lessonNotes/self-quiz', 'Self-Quiz Results');
    await chooseMaths(1, () => page.getByText('(78%)').first().isVisible());
  });
});
