// Question import in the set editor, in Chromium through the loopback host, against the stand-in's
// demo school: a teacher imports a Word paper picked in the desktop's open dialog, corrects the one
// question that needs attention, closes the panel and finds the review again, and imports it; then a
// PDF paper, read by pdf.js in its worker from the embedded assets; then copies two ticked questions
// of another set. A review left open is not there for the next teacher on the computer.
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { answerLine, level, makeDocx, numberingXml, paragraph } from '@/features/exams/utils/import/docxFixtures';
import { SAMPLE_PAPER_LINES, makeTextPdf } from '@/features/exams/utils/import/pdfFixtures';
import { hostDoor, navigate, sessionId, signOutTeacher, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let docxPath: string;
let pdfPath: string;
const consoleLines: string[] = [];

/** Two numbered questions with lettered options; the second's answer is none of its options. */
async function wordPaper(): Promise<Uint8Array> {
  const numbering = numberingXml({ 1: [level(0, 'decimal', '%1.')], 2: [level(0, 'lowerLetter', '%1.')] }, [
    { numId: 1, abstractId: 1 },
    { numId: 2, abstractId: 2 },
    { numId: 3, abstractId: 2 },
  ]);
  const question = (text: string, options: string[], answer: string, optionList: number) => [
    paragraph(text, { numId: 1 }),
    ...options.map((o) => paragraph(o, { numId: optionList })),
    paragraph(answerLine(answer)),
  ];
  return makeDocx(
    [
      ...question('Which planet is closest to the sun?', ['Mercury', 'Venus', 'Earth', 'Mars'], 'a', 2),
      ...question('Which of these is a gas?', ['Oxygen', 'Iron', 'Salt', 'Sand'], 'Helium', 3),
    ],
    numbering,
  );
}

beforeAll(async () => {
  const folder = mkdtempSync(join(tmpdir(), 'question-import-'));
  docxPath = join(folder, 'Science paper.docx');
  pdfPath = join(folder, 'Maths paper.PDF');
  writeFileSync(docxPath, await wordPaper());
  writeFileSync(pdfPath, await makeTextPdf(SAMPLE_PAPER_LINES));
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ as: 'teacher' }));
  page.on('console', (message) => consoleLines.push(message.text()));
  await rig.signInToRoot(page, 'teacher');
});

afterAll(() => rig?.stop());

const dialog = (p: Page, name: string) => p.getByRole('dialog', { name, exact: true });
const sections = (p: Page) => p.getByTestId('editor-section');
const panel = (p: Page) => dialog(p, 'Import Questions');
const summary = (p: Page) => panel(p).getByTestId('import-summary');
const importDrafts = (p: Page) =>
  p.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('questionImportDraft')));

async function openUpload(p: Page) {
  await sections(p).first().getByRole('button', { name: 'Import Questions' }).click();
  await panel(p).getByRole('tab', { name: 'Upload Document' }).click();
}

async function chooseDocument(p: Page, path: string) {
  await hostDoor(rig.host, 'dialog-answers', [path]);
  await panel(p).getByRole('button', { name: 'Choose Document' }).click();
}

describe('importing documents into a new set', () => {
  it('reviews a Word paper, keeps the review across closing, and imports it as a section', async () => {
    await navigate(page, '/teacher/questions/new');
    await dialog(page, 'New Question').getByRole('button', { name: 'Continue' }).click();
    await expect.poll(() => sections(page).count()).toBe(1);

    await openUpload(page);
    await chooseDocument(page, docxPath);
    await expect
      .poll(() => summary(page).textContent(), { timeout: PAGE_WAIT_MS })
      .toBe('2 questions found across 1 section. 1 needs attention before import.');
    expect((await hostDoor(rig.host, 'record')).dialogs.at(-1)).toMatchObject({ kind: 'open' });
    await panel(page).getByText('Options must include the correct answer').waitFor();

    await panel(page).getByTestId('editor-question').nth(1).getByRole('button', { name: 'Edit' }).click();
    const form = dialog(page, 'Question 1');
    await form.getByRole('radio', { name: 'Option 1 is correct' }).check();
    await form.getByRole('button', { name: 'Add Question', exact: true }).click();
    await expect
      .poll(() => summary(page).textContent())
      .toBe('2 questions found across 1 section. All items look valid.');

    await panel(page).getByRole('button', { name: 'Close', exact: true }).first().click();
    await panel(page).waitFor({ state: 'hidden' });
    await openUpload(page);
    await expect
      .poll(() => summary(page).textContent())
      .toBe('2 questions found across 1 section. All items look valid.');
    await panel(page).getByText('Science paper.docx').waitFor();

    await panel(page).getByRole('button', { name: 'Import 2 Questions' }).click();
    await panel(page).waitFor({ state: 'hidden' });
    await expect.poll(() => sections(page).count()).toBe(2);
    await expect.poll(() => sections(page).nth(1).getByTestId('editor-question').count()).toBe(2);
    expect(await importDrafts(page)).toEqual([]);
  });

  it('reads a PDF through pdf.js in its worker and imports its questions', async () => {
    await openUpload(page);
    await chooseDocument(page, pdfPath);
    await expect
      .poll(() => summary(page).textContent(), { timeout: PAGE_WAIT_MS })
      .toBe('2 questions found across 1 section. All items look valid.');
    await panel(page).getByText('Maths paper.PDF').waitFor();
    await panel(page).getByRole('button', { name: 'Import 2 Questions' }).click();
    await expect.poll(() => sections(page).count()).toBe(3);
    await expect.poll(() => sections(page).nth(2).locator('sup').first().textContent()).toBe('2');
    // The standard build and its worker, shipped with the page, opened the file: no fall-back was needed.
    expect(consoleLines.filter((line) => line.startsWith('[parsePdf]') || /fake worker/i.test(line))).toEqual([]);
  });

  it('copies two ticked questions of another set into the section, with new ids, in the set’s order', async () => {
    const before = await sections(page).first().getByTestId('editor-question').count();
    await sections(page).first().getByRole('button', { name: 'Import Questions' }).click();
    const mathematics = panel(page)
      .getByRole('button', { name: /Mathematics/ })
      .first();
    await mathematics.waitFor({ timeout: LONG_WAIT_MS });
    // A teacher browses only their own sets: the English teacher's set is not offered.
    expect(
      await panel(page)
        .getByRole('button', { name: /English Language/ })
        .count(),
    ).toBe(0);
    await mathematics.click();
    const ticks = panel(page).getByRole('checkbox');
    const total = await ticks.count();
    await ticks.nth(total - 1).check();
    await ticks.nth(0).check();
    const labels = [
      await ticks.nth(0).locator('xpath=..').innerText(),
      await ticks
        .nth(total - 1)
        .locator('xpath=..')
        .innerText(),
    ];
    await panel(page).getByRole('button', { name: 'Copy 2 Questions' }).click();
    await panel(page).waitFor({ state: 'hidden' });
    const copied = sections(page).first().getByTestId('editor-question');
    await expect.poll(() => copied.count()).toBe(before + 2);
    const texts = [await copied.nth(before).innerText(), await copied.nth(before + 1).innerText()];
    expect(texts.map((t, i) => t.includes(labels[i].replace(/^Q\d+\.\s*/, '').slice(0, 20)))).toEqual([true, true]);
    const draft = await page.evaluate(
      (key) =>
        JSON.parse(localStorage.getItem(key) ?? 'null') as {
          sections: Array<{ id: string; questions: Array<{ id: string; section: string }> }>;
        } | null,
      `questionDraft:${await sessionId(page)}`,
    );
    const first = draft!.sections[0];
    const added = first.questions.slice(before);
    expect(added.map((q) => q.section)).toEqual([first.id, first.id]);
    const stored = rig.server.services.storage
      .listLive({ collection: 'questions', schoolId: rig.server.demo!.schoolId, where: [], offset: 0, limit: 100 })
      .items.flatMap((set) =>
        (set.data.sections as Array<{ questions: Array<{ id: string }> }>).flatMap((s) => s.questions.map((q) => q.id)),
      );
    expect(added.filter((q) => stored.includes(q.id))).toEqual([]);
  });

  it('leaves no review for the next teacher on the computer', async () => {
    await openUpload(page);
    await chooseDocument(page, docxPath);
    await expect.poll(() => summary(page).textContent(), { timeout: PAGE_WAIT_MS }).toContain('2 questions found');
    await panel(page).getByRole('button', { name: 'Close', exact: true }).first().click();
    expect(await importDrafts(page)).toEqual([`questionImportDraft:${await sessionId(page)}`]);

    await signOutTeacher(page);
    await rig.signInToRoot(page, 'teacher2');
    await navigate(page, '/teacher/questions/new');
    await dialog(page, 'New Question').getByRole('button', { name: 'Continue' }).click();
    await openUpload(page);
    await panel(page).getByRole('button', { name: 'Choose Document' }).waitFor();
    expect(await summary(page).count()).toBe(0);
    expect(await importDrafts(page)).toEqual([]);
  });
});
