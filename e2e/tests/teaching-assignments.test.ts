// The teacher's assignments page in Chromium through the loopback host, against the stand-in: a new
// assignment with two questions is created, published, closed and reopened; with the stand-in down a
// second one is kept on this computer and, once the stand-in is back, carries its server id and opens;
// with GraphQL refused while the probes answer, a third is kept locally too; a closed one reopened
// offline waits for the connection; deleting one the stand-in no longer has still deletes it here.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { keepScreenshot } from '../support/browser';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { saveDocument } from '../../server/src/sync/saveDocument';
import { markDeleted } from '../../server/src/sync/records';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let goneId: string;
let teacherId: string;

const storage = () => rig.server.services.storage;
const schoolId = () => rig.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 10_000 }).items;
const onServer = (title: string) => live('assignments').find((a) => a.data.title === title);
const toast = (text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const card = (title: string) => page.getByRole('article', { name: title, exact: true });
const action = (title: string, name: string) => card(title).getByRole('button', { name, exact: true });

/** Fills the new-assignment dialog with a title and the first subject and class offered. */
async function fillForm(title: string) {
  await page.getByRole('button', { name: '+ New Assignment' }).click();
  const dialog = page.getByRole('dialog', { name: 'New Assignment' });
  await dialog.getByLabel('Title *').fill(title);
  await dialog.getByLabel('Subject').selectOption({ index: 1 });
  await dialog.getByLabel('Class').selectOption({ index: 1 });
  return dialog;
}

async function addTrueFalse(dialog: ReturnType<Page['getByRole']>, text: string, points: string) {
  await dialog.getByRole('button', { name: '+ Add Question' }).click();
  await dialog.getByRole('textbox', { name: 'Question text' }).click();
  await page.keyboard.type(text);
  await dialog.getByLabel('Question type').selectOption('TRUE_FALSE');
  await dialog.getByLabel('True', { exact: true }).check();
  await dialog.getByPlaceholder('Points', { exact: true }).fill(points);
  await dialog.getByRole('button', { name: 'Save Question' }).click();
}

beforeAll(async () => {
  rig = await startSchoolRig();
  const teacher = live('teachers').find((t) => t.data.email === 'teacher1@demo.school')!;
  teacherId = teacher.id;
  const gone = saveDocument(rig.server.services, {
    collection: 'assignments',
    schoolId: schoolId(),
    data: {
      schoolId: schoolId(),
      teacherId: teacher.id,
      classId: rig.server.demo!.classSectionIds[0],
      title: 'Removed elsewhere',
      assignmentType: 'HOMEWORK',
      status: 'DRAFT',
      questions: [],
      resources: [],
      submissions: [],
      gradeEntries: [],
    },
  });
  goneId = gone.id;
  ({ page } = await rig.openApp({ clock: true, as: 'teacher' }));
  await rig.signInToRoot(page, 'teacher');
  await navigate(page, '/teacher/assignments');
});

afterAll(() => rig?.stop());

describe('the teacher’s assignments page', () => {
  it('creates an assignment with two questions, then publishes, closes and reopens it', async () => {
    await card('Removed elsewhere').waitFor({ timeout: LONG_WAIT_MS });
    const dialog = await fillForm('Photosynthesis quiz');
    await addTrueFalse(dialog, 'Plants make food from light.', '2');
    await addTrueFalse(dialog, 'Roots take in water.', '3');
    await dialog.getByText('Questions (2)').waitFor();
    expect(await dialog.getByLabel('Total Points').isDisabled()).toBe(true);
    await dialog.getByRole('button', { name: 'Create Assignment' }).click();
    await toast('Assignment created');
    await dialog.waitFor({ state: 'detached' });
    expect(onServer('Photosynthesis quiz')!.data).toMatchObject({ status: 'DRAFT', totalPoints: 5 });
    expect(onServer('Photosynthesis quiz')!.data.questions).toHaveLength(2);

    await action('Photosynthesis quiz', 'Publish').click();
    await toast('Assignment published');
    await action('Photosynthesis quiz', 'Close').click();
    await toast('Assignment closed');
    await action('Photosynthesis quiz', 'Reopen').click();
    await toast('Assignment reopened. Students can submit again.');
    expect(onServer('Photosynthesis quiz')!.data).toMatchObject({ status: 'PUBLISHED', allowResponses: true });
    await keepScreenshot(page, 'teaching-assignments.png');
  });

  it('keeps work offline while the stand-in is down and sends it on reconnecting', async () => {
    const projectTitle = live('assignments').find(
      (a) => a.data.status === 'CLOSED' && String(a.data.title).endsWith('end-of-term project'),
    )!.data.title as string;
    await rig.faults({ serverDown: true });
    try {
      await advanceUntil(page, () => page.getByText('Offline', { exact: true }).first().isVisible(), 'offline');
      const dialog = await fillForm('Written offline');
      await dialog.getByRole('button', { name: 'Create Assignment' }).click();
      await toast('Saved offline — will sync when online');
      await card('Written offline').waitFor();

      await action(projectTitle, 'Reopen').click();
      // The waiting is told, and then the outcome.
      await toast('Will reopen when online');
      await toast('Assignment reopened. Students can submit again.');
    } finally {
      await rig.faults({ serverDown: false });
    }
    await advanceUntil(
      page,
      async () => Boolean(onServer('Written offline')),
      'the offline assignment to reach the stand-in',
    );
    const serverId = onServer('Written offline')!.id;
    await advanceUntil(
      page,
      async () => onServer(projectTitle)!.data.status === 'PUBLISHED',
      'the reopening to reach the stand-in',
    );
    const db = `sqlite:mirevald-teacher-${teacherId}.db`;
    await advanceUntil(
      page,
      async () => (await pageSql(page, db, 'SELECT id FROM assignments WHERE id = ?', [serverId])).length === 1,
      'the local copy to take its server id',
    );
    // The list reads the record again once the sync has told it; until then "Open" still names the old id.
    await expect
      .poll(
        async () => {
          await action('Written offline', 'Open').click();
          const at = page.url();
          if (!at.endsWith(serverId)) await navigate(page, '/teacher/assignments');
          return at;
        },
        { timeout: PAGE_WAIT_MS },
      )
      .toMatch(new RegExp(`/teacher/assignments/${serverId}$`));
    await page.getByRole('heading', { name: 'Written offline' }).waitFor({ timeout: PAGE_WAIT_MS });
    await navigate(page, '/teacher/assignments');
  });

  it('keeps a new assignment locally when GraphQL is refused while the probes answer', async () => {
    await rig.faults({ graphqlDown: true });
    try {
      const dialog = await fillForm('Kept on a network error');
      await dialog.getByRole('button', { name: 'Create Assignment' }).click();
      await toast('Network error — saved offline');
      await card('Kept on a network error').waitFor();
    } finally {
      await rig.faults({ graphqlDown: false });
    }
  });

  it('deletes an assignment the stand-in no longer has', async () => {
    markDeleted(storage(), storage().getRecord('assignments', goneId)!);
    await action('Removed elsewhere', 'Delete').click();
    const prompt = page.getByRole('dialog', { name: 'Delete Assignment?' });
    await prompt.getByRole('button', { name: 'Delete', exact: true }).click();
    await toast('Assignment deleted');
    await card('Removed elsewhere').waitFor({ state: 'detached' });
  });
});
