// Reviewing question sets in Chromium through the loopback host, against the stand-in's demo school:
// a student's flag resolved from the flagged-questions queue; an exam type's review list with its
// decision dialog (a disapproval needs a reason; an approval over blocking findings asks for one);
// the preview of a set without grades and the results view of a set with two, its score sheet saved
// through the download centre, and its deletion; and a teacher offline opening a set never stored.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import type { StoredRecord } from '../../server/src/storage/db';
import { writtenBeforeLedger } from '../../server/src/features/ledger/ledgerWriteModes';
import { advanceUntil, hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let gradedSetId: string;
let studentIds: string[];

const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 1000 }).items;
const subjectId = (name: string) => live('subjects').find((s) => s.data.name === name)!.id;
const serverSet = (subject: string, classNum: number, paper: string) =>
  live('questions').find(
    (q) => q.data.subjectId === subjectId(subject) && q.data.classNum === classNum && q.data.paper === paper,
  )!;
const questionsOf = (set: StoredRecord) =>
  (
    set.data.sections as Array<{ questions: Array<{ id: string; flags: Array<{ id: string; resolved: boolean }> }> }>
  ).flatMap((s) => s.questions);
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

/** A set of the Mathematics paper with two marked scripts, written by the school. */
function seedGradedSet(): string {
  const template = serverSet('Mathematics', 0, 'paper 1');
  const id = 'e2e-graded-set';
  const sections = (template.data.sections as Array<Record<string, unknown>>).map((s) => ({
    ...s,
    questions: (s.questions as Array<Record<string, unknown>>).map((q) => ({ ...q, flags: [], hasOpenFlag: false })),
  }));
  storage().saveDocument('questions', id, schoolId, {
    ...template.data,
    id,
    classNum: 1,
    paper: 'paper 3',
    status: 'APPROVED',
    sections,
    comments: [],
    noOfGrades: 2,
    hasOpenFlags: 0,
  });
  studentIds = live('students')
    .slice(0, 2)
    .map((s) => s.id);
  // Stored as the school's own history, from before the ledger, as a seeded school's scores are.
  studentIds.forEach((studentId, i) =>
    writtenBeforeLedger(() =>
      storage().saveDocument('grade_records', `e2e-grade-${i}`, schoolId, {
        studentId,
        subjectId: subjectId('Mathematics'),
        questionId: id,
        type: 'EXAM',
        attempts: 1,
        percentage: [40, 90][i],
        totalPoints: 10,
        totalQuestions: 2,
        reviewStatus: 'APPROVED',
        submittedAnswers: [],
        aiAnswers: [],
        createdAt: `2026-01-2${i}T09:00:00.000Z`,
      }),
    ),
  );
  return id;
}

async function raiseFlag(set: StoredRecord, questionId: string) {
  const res = await fetch(`${rig.server.controlUrl}/__test/question-flag`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({
      questionSetId: set.id,
      questionId,
      comment: 'The picture is missing',
      context: 'Mock exam',
    }),
  });
  expect(res.status).toBe(200);
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  // The demo's own open flags are settled first, so the queue holds only the one this journey raises.
  const approved = serverSet('Mathematics', 0, 'paper 1');
  storage().saveDocument('questions', approved.id, schoolId, {
    ...approved.data,
    sections: (approved.data.sections as Array<Record<string, unknown>>).map((s) => ({
      ...s,
      questions: (s.questions as Array<Record<string, unknown>>).map((q) => ({
        ...q,
        hasOpenFlag: false,
        flags: ((q.flags as Array<Record<string, unknown>>) ?? []).map((f) => ({ ...f, resolved: true })),
      })),
    })),
    hasOpenFlags: 0,
  });
  const pending = serverSet('English Language', 0, 'paper 1');
  await raiseFlag(pending, questionsOf(pending)[1].id);
  gradedSetId = seedGradedSet();
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe('the administrator’s review', () => {
  it('resolves a student’s flag with a note', async () => {
    await navigate(page, '/admin/questions/flagged-questions');
    await page.getByText('1 open', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const entry = page.getByTestId('flag-entry');
    await entry.getByText('"The picture is missing"').waitFor();
    await entry.getByPlaceholder('Resolution note (optional)').fill('Picture added to the paper');
    await entry.getByRole('button', { name: 'Resolve', exact: true }).click();
    await page.getByText('No open question flags.', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const set = serverSet('English Language', 0, 'paper 1');
    expect(set.data.hasOpenFlags).toBe(0);
    expect(questionsOf(set)[1].flags.map((f) => f.resolved)).toEqual([true]);
  });

  it('lists an exam type’s sets; a disapproval needs a reason', async () => {
    const set = serverSet('English Language', 0, 'paper 3');
    await navigate(page, `/admin/exams/${set.data.examId}/${set.data.examTypeId}/questions`);
    await page.getByText('6 question sets', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const filters = page.getByRole('group', { name: 'Filter by status' });
    await filters.getByRole('button', { name: 'Approved', exact: true }).click();
    // The one approved set is JSS 2's composition paper, which the class has sat.
    await expect.poll(() => page.getByTestId('review-card').count()).toBe(1);
    expect(await page.getByTestId('review-card').innerText()).toContain('JSS 2');
    expect(await page.getByLabel('Review counts').innerText()).toContain('Pending: 1');
    await filters.getByRole('button', { name: 'All', exact: true }).click();

    const card = page.getByTestId('review-card').filter({ hasText: 'Paper 3' }).filter({ hasText: 'JSS 1' });
    await card.getByRole('button', { name: 'View & Review' }).click();
    const dialog = page.getByRole('dialog', { name: 'Review question set' });
    await dialog.getByRole('button', { name: 'Continue to Review →' }).click();
    const submit = dialog.getByRole('button', { name: 'Submit Review' });
    const reason = dialog.getByPlaceholder('Describe what needs to be corrected or improved…');
    expect(await submit.isDisabled()).toBe(true);
    await reason.fill('   ');
    expect(await submit.isDisabled()).toBe(true);
    await reason.fill('Question 4 has two stressed syllables marked');
    await submit.click();
    await notice('Question Disapproved');
    const saved = serverSet('English Language', 0, 'paper 3').data;
    expect(saved.status).toBe('DISAPPROVED');
    expect((saved.comments as Array<{ comment: string }>).at(-1)?.comment).toBe(
      'Question 4 has two stressed syllables marked',
    );
  });

  it('asks for a reason before approving a set with blocking findings, and sends it with the second try', async () => {
    const set = serverSet('Mathematics', 1, 'paper 1');
    await navigate(page, `/admin/exams/${set.data.examId}/${set.data.examTypeId}/questions`);
    const card = page.getByTestId('review-card').filter({ hasText: 'JSS 2' }).filter({ hasText: 'Pending' });
    await card.getByRole('button', { name: 'View & Review' }).click({ timeout: PAGE_WAIT_MS });
    const dialog = page.getByRole('dialog', { name: 'Review question set' });
    await dialog.getByRole('button', { name: 'Continue to Review →' }).click();
    await dialog.getByRole('button', { name: '✓ Approve' }).click();
    await dialog.getByRole('button', { name: 'Submit Review' }).click();
    const override = page.getByRole('dialog', { name: 'Problems to check first' });
    await override.getByLabel('Reason for going ahead').fill('The key was corrected on the printed paper');
    await override.getByRole('button', { name: 'Go ahead with this reason' }).click();
    await notice('Question Approved');
    expect(serverSet('Mathematics', 1, 'paper 1').data.status).toBe('APPROVED');
    const ledger = live('assessment_overrides').map((r) => r.data.overrideReason);
    expect(ledger).toContain('The key was corrected on the printed paper');
  });

  it('previews a set without grades with its review actions', async () => {
    await navigate(page, `/admin/questions/${serverSet('English Language', 0, 'paper 2').id}`);
    for (const name of ['Approve', 'Disapprove', 'Check paper']) {
      await page.getByRole('button', { name, exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    }
  });

  it('shows a set with two grade records as the results view, saves its score sheet and deletes it', async () => {
    await navigate(page, `/admin/questions/${gradedSetId}`);
    await page.getByRole('tab', { name: 'Grades' }).click({ timeout: PAGE_WAIT_MS });
    expect(await page.getByRole('button', { name: 'Approve', exact: true }).count()).toBe(0);
    await expect.poll(() => page.getByTestId('count-total').innerText()).toMatch(/^2\s+Submissions$/);

    const target = join(rig.host.dataHome, 'scoresheet.pdf');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await page.getByRole('button', { name: 'Download Scoresheet' }).click();
    await expect.poll(() => existsSync(target), { timeout: PAGE_WAIT_MS }).toBe(true);
    await expect
      .poll(() => execFileSync('pdftotext', ['-layout', target, '-'], { encoding: 'utf8' }), { timeout: PAGE_WAIT_MS })
      .toContain('Percentage');
    const text = execFileSync('pdftotext', ['-layout', target, '-'], { encoding: 'utf8' });
    for (const heading of ['S/N', 'StudentId', 'Name', 'Attempts', 'Total', 'Percentage'])
      expect(text).toContain(heading);
    expect(text).toMatch(/\b1\s+.*\b4\/10\s+40\b/);
    expect(text).toMatch(/\b2\s+.*\b9\/10\s+90\b/);
    const record = await hostDoor(rig.host, 'record');
    expect(String(record.dialogs.at(-1)?.defaultPath)).toMatch(/^Scoresheet_Mathematics_paper_3_.*\.pdf$/);

    await page.getByRole('button', { name: 'Delete', exact: true }).click();
    const prompt = page.getByRole('dialog', { name: 'Delete Question?' });
    await prompt
      .getByText('This question has 2 grade records that will also be deleted. This cannot be reversed.')
      .waitFor();
    await prompt.getByRole('button', { name: 'Ok' }).click();
    await notice('Question deleted successfully');
    expect(storage().getRecord('questions', gradedSetId)?.deleted).toBe(true);
    expect([0, 1].map((i) => storage().getRecord('grade_records', `e2e-grade-${i}`)?.deleted)).toEqual([true, true]);
  });
});

describe('a teacher offline', () => {
  // Set aside: on a loaded machine the offline notice did not show within 20 s in two full runs
  // (alone it passes); what the page showed instead is not yet known.
  it('is told a set never stored cannot be shown', async () => {
    const { page: teacher } = await rig.openApp({ clock: true, as: 'teacher' });
    await rig.signInToRoot(teacher, 'teacher');
    await navigate(teacher, '/teacher/settings');
    // The stand-in stops answering too: a screen whose own online flag has not turned yet asks it,
    // and meets the same offline answer instead of the server's "not found".
    await rig.faults({ probesDown: true, serverDown: true });
    try {
      // The settings page's side index shows the connection, so the page is known to be offline first.
      const flag = teacher.locator('aside').getByText('Offline', { exact: true });
      await advanceUntil(teacher, () => flag.isVisible(), 'offline');
      await navigate(teacher, '/teacher/questions/never-stored-set');
      await teacher
        .getByText('You are offline. Showing cached data if available.', { exact: true })
        .first()
        .waitFor({ timeout: PAGE_WAIT_MS });
    } finally {
      await rig.faults({ probesDown: false, serverDown: false });
    }
  });
});
