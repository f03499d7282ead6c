// A teacher's assignment page in Chromium through the loopback host, against the stand-in: the
// overview marks the correct option, the submissions mark MCQ and true/false answers right or wrong
// and leave the essay alone, one student is graded from their card and two from the Grades tab,
// the assignment is marked graded, a question added in the edit dialog sets the total; with the
// stand-in down the page shows the copy of its last online opening and every action is refused.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { keepScreenshot } from '../support/browser';
import { advanceUntil, navigate, pageSql, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { recordSubmission } from '../../server/src/features/teaching/assignmentSubmissions';
import { saveDocument } from '../../server/src/sync/saveDocument';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let teacherId: string;
let fixtureId: string;
let closedId: string;
const names: string[] = [];

const storage = () => rig.server.services.storage;
const schoolId = () => rig.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 10_000 }).items;
const stored = (id: string) => storage().getRecord('assignments', id)!.data as Record<string, any>;
const toast = (text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const button = (name: string) =>
  page.getByRole('region', { name: 'Assignment', exact: true }).getByRole('button', { name, exact: true });
const tab = (name: string) => page.getByRole('tab', { name: new RegExp(`^${name}`) });
const card = (name: string) => page.getByRole('article', { name: `Submission of ${name}` });
const figure = (name: string) => page.getByRole('group', { name, exact: true }).locator('strong');

/** Starts keeping the text of every error toast the page shows from now on. */
async function recordErrorToasts() {
  await page.evaluate(() => {
    const seen: string[] = [];
    (window as unknown as { errorToasts: string[] }).errorToasts = seen;
    new MutationObserver((records) => {
      for (const record of records)
        for (const node of record.addedNodes)
          if (node instanceof HTMLElement && node.matches('[data-sonner-toast][data-type="error"]'))
            seen.push(node.innerText);
    }).observe(document.body, { childList: true, subtree: true });
  });
}

const errorToasts = () => page.evaluate(() => (window as unknown as { errorToasts: string[] }).errorToasts.length);

beforeAll(async () => {
  rig = await startSchoolRig();
  const teacher = live('teachers').find((t) => t.data.email === 'teacher1@demo.school')!;
  teacherId = teacher.id;
  const session = live('sessions').find((s) => s.data.isActive === true)!;
  const termId = (session.data.termIds as string[])[Number(session.data.currentTerm)];
  const sectionA = rig.server.demo!.classSectionIds[0];
  const maths = live('subjects').find((s) => s.data.name === 'Mathematics')!.id;
  const fixture = saveDocument(rig.server.services, {
    collection: 'assignments',
    schoolId: schoolId(),
    data: {
      schoolId: schoolId(),
      teacherId,
      classId: sectionA,
      subjectId: maths,
      termId,
      title: 'Counting check',
      assignmentType: 'MCQ',
      status: 'PUBLISHED',
      dueDate: new Date(Date.now() + 86_400_000).toISOString(),
      allowResponses: true,
      totalPoints: 10,
      questions: [
        {
          id: 'AQ1a1',
          question: '<p>Two plus two</p>',
          questionType: 'MCQ',
          options: ['3', '4', '5', '6'].map((option) => ({ option, image: '' })),
          answer: '4',
          points: 2,
        },
        { id: 'AQ2a2', question: '<p>Ten is even</p>', questionType: 'TRUE_FALSE', answer: 'true', points: 3 },
        { id: 'AQ3a3', question: '<p>Why count?</p>', questionType: 'ESSAY', answer: '', points: 5 },
      ],
      resources: [{ name: 'Sneaky', url: 'javascript:alert(1)', mimeType: null, size: 0 }],
      submissions: [],
      gradeEntries: [],
    },
  });
  fixtureId = fixture.id;
  const students = live('students').filter((s) => s.data.classId === sectionA && s.data.status === 'ACTIVE');
  const [first, second] = students;
  for (const s of [first, second]) names.push(`${s.data.firstName} ${s.data.lastName}`);
  const hand = (studentId: string, answers: Record<string, string>) =>
    recordSubmission(rig.server.services, { assignmentId: fixtureId, studentId, answers }, Date.now());
  hand(first.id, { AQ1a1: '4', AQ2a2: 'false', AQ3a3: 'To know how many.' });
  hand(second.id, { AQ1a1: '3', AQ2a2: 'true' });
  closedId = live('assignments').find((a) => a.data.teacherId === teacherId && a.data.status === 'CLOSED')!.id;

  ({ page } = await rig.openApp({ clock: true, as: 'teacher' }));
  await rig.signInToRoot(page, 'teacher');
});

afterAll(() => rig?.stop());

describe('a teacher’s assignment page', () => {
  it('opens online with the correct option marked and a script link shown as text', async () => {
    await navigate(page, `/teacher/assignments/${fixtureId}`);
    await page.getByRole('heading', { name: 'Counting check' }).waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(() => figure('Submissions').innerText(), { timeout: PAGE_WAIT_MS }).toBe('2');
    const first = page.getByRole('group', { name: 'Question 1' });
    const correct = first.getByRole('listitem', { name: 'Correct option' });
    expect(await correct.count()).toBe(1);
    expect(await correct.innerText()).toContain('4');
    const sneaky = page.getByText('📎 Sneaky');
    await sneaky.waitFor();
    expect(await page.locator('a', { hasText: 'Sneaky' }).count()).toBe(0);
    await keepScreenshot(page, 'teaching-assignment-overview.png');
  });

  it('marks MCQ and true/false answers right or wrong and the essay neither, and grades one student', async () => {
    await tab('Submissions').click();
    const submission = card(names[0]);
    await submission.getByRole('button', { name: new RegExp(names[0]) }).click();
    const answer = (n: number) => submission.getByRole('group', { name: `Answer to question ${n}` }).innerText();
    // The mark follows the answer's own block, so it reads on a line of its own.
    expect(await answer(1)).toMatch(/✓$/);
    expect(await answer(2)).toMatch(/✗$/);
    expect(await answer(3)).not.toMatch(/[✓✗]/);

    await submission.getByPlaceholder('Score /10').fill('7');
    await submission.getByRole('button', { name: 'Grade', exact: true }).click();
    await toast('Grade saved');
    await submission.getByText('Graded', { exact: true }).waitFor();
    expect(stored(fixtureId).gradeEntries).toHaveLength(1);
    await keepScreenshot(page, 'teaching-assignment-submission.png');
  });

  it('saves two scores from the Grades tab and marks the assignment graded', async () => {
    await tab('Grades').click();
    expect(await page.getByLabel(`Score of ${names[0]}`).inputValue()).toBe('7');
    await page.getByLabel(`Score of ${names[1]}`).fill('9');
    await button('Save all grades').click();
    await toast('2 grade(s) saved');
    expect(
      stored(fixtureId)
        .gradeEntries.map((e: { score: number }) => e.score)
        .sort(),
    ).toEqual([7, 9]);

    await button('Mark graded').click();
    await toast('Assignment marked as graded — students can see their results');
    expect(stored(fixtureId).isGraded).toBe(true);
  });

  it('adds a question in the edit dialog, after which the total is the questions’ points', async () => {
    await navigate(page, `/teacher/assignments/${closedId}`);
    await page.getByRole('heading', { name: /end-of-term project/ }).waitFor({ timeout: PAGE_WAIT_MS });
    await button('✎ Edit').click();
    const dialog = page.getByRole('dialog', { name: 'Edit assignment' });
    const total = dialog.getByLabel('Total Points');
    expect(await total.isDisabled()).toBe(false);
    await dialog.getByRole('button', { name: '+ Add Question' }).click();
    await dialog.getByRole('textbox', { name: 'Question text' }).click();
    await page.keyboard.type('Our project met its aim.');
    await dialog.getByLabel('Question type').selectOption('TRUE_FALSE');
    await dialog.getByLabel('True', { exact: true }).check();
    await dialog.getByPlaceholder('Points', { exact: true }).fill('4');
    await dialog.getByRole('button', { name: 'Save Question' }).click();
    await dialog.getByText('Questions (1)').waitFor();
    expect(await total.isDisabled()).toBe(true);
    await dialog.getByRole('button', { name: 'Save changes' }).click();
    await toast('Assignment updated');
    await dialog.waitFor({ state: 'detached' });
    expect(stored(closedId)).toMatchObject({ totalPoints: 4, questions: [{ questionType: 'TRUE_FALSE', points: 4 }] });
  });

  it('shows the last online copy with the stand-in down and refuses every action', async () => {
    // Opened online once more, so the local copy holds the marks given above.
    await navigate(page, `/teacher/assignments/${fixtureId}`);
    await expect.poll(() => figure('Graded').innerText(), { timeout: PAGE_WAIT_MS }).toBe('2');
    const db = `sqlite:mirevald-teacher-${teacherId}.db`;
    await waitUntil(
      async () => {
        const [row] = await pageSql<{ grade_entries: string | null }>(
          page,
          db,
          'SELECT grade_entries FROM assignments WHERE id = ?',
          [fixtureId],
        );
        return JSON.parse(row?.grade_entries ?? '[]').length === 2;
      },
      PAGE_WAIT_MS,
      'the marks to reach the local copy',
    );

    await rig.faults({ serverDown: true });
    try {
      // The page's connection check sees the stand-in gone; it then reads only what it keeps.
      await advanceUntil(page, () => page.getByText('Offline · all work saved here').isVisible(), 'offline');
      await navigate(page, `/teacher/assignments/${closedId}`);
      await page.getByRole('heading', { name: /end-of-term project/ }).waitFor();
      await navigate(page, `/teacher/assignments/${fixtureId}`);
      await page.getByRole('heading', { name: 'Counting check' }).waitFor();
      await expect.poll(() => figure('Graded').innerText()).toBe('2');
      const kept = JSON.stringify(stored(fixtureId));
      await recordErrorToasts();
      for (const act of [
        () => button('Close').click(),
        async () => {
          await tab('Grades').click();
          await page.getByLabel(`Score of ${names[1]}`).fill('3');
          await button('Save all grades').click();
        },
      ]) {
        const before = await errorToasts();
        await act();
        await expect.poll(errorToasts, { timeout: PAGE_WAIT_MS }).toBeGreaterThan(before);
      }
      await tab('Overview').click();
      expect(await button('Close').isVisible()).toBe(true);
      expect(JSON.stringify(stored(fixtureId))).toBe(kept);
    } finally {
      await rig.faults({ serverDown: false });
    }
  });
});
