// A teacher's lesson notes in Chromium through the loopback host with the scripted recogniser, against
// the stand-in: a week's note written and dictated, its scheme-of-work topic filled; the seeded flag
// addressed; the attached PDF kept on this computer and opened with the server down, where an edit is
// kept offline and reaches the server once it is back; and a save the server fails leaves the editor
// open with its text.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { keepScreenshot } from '../support/browser';
import { pressUntilSavedOffline } from '../support/offlineSave';
import { advanceUntil, hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { FAKE_SPEECH_HOST, prepareVoiceHome, voiceReady, type VoiceHome } from '../support/voice';
import { markDeleted } from '../../server/src/sync/records';
import { saveDocument } from '../../server/src/sync/saveDocument';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const SAID = 'Students compare two numbers.';
// What the recogniser answers is plain text; markup in it must stay text.
const TRANSCRIPT = 'Students check that x < y holds.';
const OFFLINE_SAVED = "Note saved — offline, will sync when you're back online";

let rig: SchoolRig;
let voice: VoiceHome;
let page: Page;
let teacherId: string;
let currentTermId: string;

const storage = () => rig.server.services.storage;
const schoolId = () => rig.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 10_000 }).items;
const subjectId = (name: string) => live('subjects').find((s) => s.data.name === name)!.id;
const notesOf = (subject: string) =>
  live('lesson_notes').filter((n) => n.data.subjectId === subjectId(subject) && n.data.teacherId === teacherId);
const toast = (text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const select = (name: string) => page.getByRole('combobox', { name, exact: true });
const editor = (title: string) => page.getByRole('dialog', { name: `${title} — Lesson Note` });
const content = (title: string) => editor(title).getByRole('textbox', { name: 'Content' });
const card = (label: string) => page.getByRole('button', { name: new RegExp(`^${label}\\b`) });

async function choose(subject: string, section: string | null) {
  await select('Subject').selectOption({ label: subject });
  if (section) await select('Class').selectOption({ label: section });
}

beforeAll(async () => {
  if (!voiceReady) return;
  voice = prepareVoiceHome(SAID, TRANSCRIPT);
  rig = await startSchoolRig({ host: { bin: FAKE_SPEECH_HOST, dataHome: voice.dataHome, env: voice.env } });
  const teacher = live('teachers').find((t) => t.data.email === 'teacher1@demo.school')!;
  teacherId = teacher.id;
  const session = live('sessions').find((s) => s.data.isActive === true)!;
  currentTermId = (session.data.termIds as string[])[Number(session.data.currentTerm)];
  // A subject the teacher takes in one section only: Computer Studies in SS 3, whose section B this
  // school closed.
  const ss3 = live('classes').find((c) => c.data.name === 'SS 3')!;
  const sectionB = live('class_sections').find((s) => s.data.classId === ss3.id && s.data.section === 'B')!;
  markDeleted(storage(), sectionB);
  saveDocument(rig.server.services, {
    collection: 'subject_assignments',
    schoolId: schoolId(),
    data: { subjectId: subjectId('Computer Studies'), teacherId, classes: [5] },
  });

  ({ page } = await rig.openApp({ clock: true, as: 'teacher' }));
  await rig.signInToRoot(page, 'teacher');
  await navigate(page, '/teacher/lessonNotes');
  await select('Subject').getByRole('option', { name: 'Computer Studies' }).waitFor({
    state: 'attached',
    timeout: PAGE_WAIT_MS,
  });
});

afterAll(async () => {
  await rig?.stop();
  voice?.remove();
});

describe.skipIf(!voiceReady)('a teacher’s lesson notes', () => {
  it('writes and dictates a week’s note and fills the scheme of work’s topic for that week', async () => {
    await choose('Computer Studies', null);
    const ss3a = select('Class').locator('option:checked');
    await expect.poll(() => ss3a.textContent()).toBe('SS 3 A');
    await expect.poll(() => select('Term').inputValue()).toBe(currentTermId);
    await page.getByText('No lesson notes yet for this class, subject and term.', { exact: false }).waitFor();
    await keepScreenshot(page, 'teaching-lesson-notes-page.png');

    await page.getByLabel('Write a note for').selectOption({ label: 'Week 2' });
    await content('Week 2').click();
    await page.keyboard.type('Introduce comparisons.');
    const dictate = editor('Week 2').getByRole('button', { name: '🎙 Dictate' });
    await dictate.click();
    await editor('Week 2').getByRole('button', { name: '■ Stop dictation' }).click();
    await dictate.waitFor({ timeout: LONG_WAIT_MS });
    await content('Week 2').getByText(TRANSCRIPT, { exact: true }).waitFor();
    await editor('Week 2').getByPlaceholder('Topic, e.g. Fractions').fill('Comparing numbers');
    await keepScreenshot(page, 'teaching-lesson-notes-editor.png');
    await editor('Week 2').getByRole('button', { name: 'Save', exact: true }).click();

    await toast('Note saved');
    await toast('Scheme of work filled for week 2.');
    await editor('Week 2').waitFor({ state: 'detached' });
    const [note] = notesOf('Computer Studies');
    expect(note.data).toMatchObject({ weekNumber: 2, reviewStatus: 'PENDING' });
    expect(note.data.content).toBe('<p>Introduce comparisons.</p><p>Students check that x &lt; y holds.</p>');
    const scheme = live('schemes_of_work').find(
      (s) => s.data.subjectId === subjectId('Computer Studies') && s.data.classGrade === 5,
    )!;
    const week2 = live('scheme_of_work_weeks').find(
      (w) => w.data.schemeOfWorkId === scheme.id && w.data.weekNumber === 2,
    )!;
    expect(week2.data.topics).toMatchObject([{ topic: { title: 'Comparing numbers', status: 'PENDING_REVIEW' } }]);
  });

  it('addresses the administrator’s flag from the banner', async () => {
    await choose('Mathematics', 'JSS 1 A');
    const banner = page.getByRole('region', { name: 'Admin flagged' });
    await banner.getByText('1 note', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await banner.getByRole('button', { name: /^Week 3: The objective does not match/ }).click();
    await editor('Week 3').getByText('Admin flagged this note', { exact: true }).waitFor();
    await editor('Week 3').getByRole('button', { name: 'Mark as Addressed' }).click();
    await editor('Week 3').getByText('Admin flagged this note', { exact: true }).waitFor({ state: 'detached' });
    await editor('Week 3').getByRole('button', { name: 'Cancel' }).click();
    await banner.waitFor({ state: 'detached' });
    expect(notesOf('Mathematics').find((n) => n.data.weekNumber === 3)!.data.hasOpenFlag).toBe(false);
  });

  it('keeps the editor open with its text when the server fails the save', async () => {
    await card('Week 1').click();
    await content('Week 1').click();
    await page.keyboard.press('End');
    await page.keyboard.type(' Extra practice.');
    await rig.faults({ lessonNoteSavesFail: true });
    try {
      await editor('Week 1').getByRole('button', { name: 'Save', exact: true }).click();
      await toast('The note could not be saved. Try again.');
      await content('Week 1').getByText('Extra practice.', { exact: false }).waitFor();
    } finally {
      await rig.faults({ lessonNoteSavesFail: false });
    }
    await editor('Week 1').getByRole('button', { name: 'Cancel' }).click();
  });

  it('opens a kept copy of the attached PDF with the server down, and an offline edit reaches it later', async () => {
    await card('Whole term').click();
    const whole = editor('Whole term');
    await whole.getByText('PDF', { exact: true }).waitFor();
    await whole.getByLabel('Keep a copy on this computer').click();
    await expect
      .poll(() => whole.getByLabel('Keep a copy on this computer').isChecked(), { timeout: PAGE_WAIT_MS })
      .toBe(true);

    await rig.faults({ serverDown: true });
    try {
      const target = join(rig.host.dataHome, 'term-plan.pdf');
      await hostDoor(rig.host, 'dialog-answers', [target]);
      // The notices sit over the dialog's head and stay while the pointer rests on them, as a click
      // aimed through them would keep it: the pointer goes aside until they have closed.
      await page.mouse.move(0, 0);
      await expect.poll(() => page.locator('[data-sonner-toast]').count(), { timeout: PAGE_WAIT_MS }).toBe(0);
      await whole.getByRole('button', { name: 'Open file' }).click();
      await page
        .locator('li[data-status="completed"]', { hasText: 'term plan.pdf' })
        .waitFor({ timeout: PAGE_WAIT_MS });
      expect(readFileSync(target).subarray(0, 5).toString()).toBe('%PDF-');

      await content('Whole term').click();
      await page.keyboard.type('Revision in week 12.');
      await pressUntilSavedOffline(page, whole.getByRole('button', { name: 'Save', exact: true }), OFFLINE_SAVED);
    } finally {
      await rig.faults({ serverDown: false });
    }
    const wholeTerm = () =>
      notesOf('Mathematics').find(
        (n) => n.data.weekNumber === null && n.data.classSectionId === rig.server.demo!.classSectionIds[0],
      )!;
    await advanceUntil(
      page,
      async () => String(wholeTerm().data.content).includes('Revision in week 12.'),
      'the offline edit to reach the server',
    );
  });
});
