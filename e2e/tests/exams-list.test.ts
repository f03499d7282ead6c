// The administrator's assessment list in Chromium through the loopback host, against the stand-in:
// the demo school's assessments after the first sync; an assessment created online shows its date;
// one created offline is marked "● Offline" until it reaches the server, its event pointing back
// at it; an entrance exam never keeps the CASS component picked before its type changed;
// activation, deletion, search and the filters. Then a teacher's side: the teacher's own database
// pulls the assessments and papers as the administrator left them, and the teacher has no exam screens.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import {
  advanceUntil,
  navigate,
  pageSql,
  sessionId,
  startSchoolRig,
  waitUntil,
  type SchoolRig,
} from '../support/schoolRig';
import { saveDocument } from '../../server/src/sync/saveDocument';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/exams');
  await page.getByRole('heading', { name: /Assessments/ }).waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const card = (name: string) => page.getByTestId('exam-card').filter({ hasText: name });
const serverExams = () =>
  rig.server.services.storage
    .listLive({ collection: 'exams', schoolId, where: [], offset: 0, limit: 100 })
    .items.map((r) => r.data as Record<string, any>);
const dialog = () => page.getByRole('dialog', { name: 'New Assessment' });

async function fillDialog(name: string, day: string) {
  await page.getByRole('button', { name: '+ New Assessment' }).click();
  await dialog().getByPlaceholder('e.g. First Term Examination').fill(name);
  const term = dialog().getByLabel('Term *');
  await waitUntil(async () => (await term.locator('option').count()) > 1, PAGE_WAIT_MS, 'the terms');
  await term.selectOption({ index: 2 });
  await dialog().getByLabel('Assessment Date *').fill(day);
}

describe('the assessment list', () => {
  it('shows the demo school’s assessments after the first sync', async () => {
    await card('Mid-Term Test').waitFor({ timeout: PAGE_WAIT_MS });
    await card('Entrance Examination (JSS 1 intake)').waitFor();
  });

  it('creates an assessment online, whose card shows its date', async () => {
    await fillDialog('Online Quiz', '2026-11-20');
    await dialog().getByRole('button', { name: 'Create Assessment' }).click();
    await notice('Assessment created');
    await expect.poll(() => card('Online Quiz').innerText()).toContain('◷ 2026-11-20');
    expect(serverExams().some((e) => e.name === 'Online Quiz')).toBe(true);
  });

  it('refuses a second assessment of the same name in the term before any server call', async () => {
    await fillDialog('  online QUIZ ', '2026-11-21');
    await dialog().getByRole('button', { name: 'Create Assessment' }).click();
    await notice('An assessment named "online QUIZ" already exists in this term.');
    await dialog().getByRole('button', { name: 'Cancel' }).click();
  });

  it('creates an entrance exam with no CASS component even after one was picked', async () => {
    await fillDialog('Scholarship Entrance', '2026-11-22');
    const cass = dialog().getByLabel('CASS Component (optional)');
    await cass.selectOption({ index: 1 });
    await dialog().getByLabel('Assessment Type').selectOption('ENTRANCE');
    await expect.poll(() => cass.isDisabled()).toBe(true);
    await dialog().getByRole('button', { name: 'Create Assessment' }).click();
    await notice('Assessment created');
    // A dialog whose own online flag turned for a moment on a busy machine saves here first, and
    // the push brings it to the stand-in.
    await advanceUntil(
      page,
      async () => serverExams().some((e) => e.name === 'Scholarship Entrance'),
      'the stand-in to hold the exam',
    );
    const made = serverExams().find((e) => e.name === 'Scholarship Entrance')!;
    expect(made).toMatchObject({ cassId: null, examCategory: 'ENTRANCE' });
  });

  it('activates and deactivates online', async () => {
    await card('Mid-Term Test').getByRole('button', { name: '○ Activate' }).click();
    await notice('Exam activated');
    await card('Mid-Term Test').getByRole('button', { name: '● Active' }).click();
    await notice('Exam deactivated');
  });

  it('keeps a finalised assessment from being activated', async () => {
    const stored = serverExams().find((e) => e.name === 'Scholarship Entrance')!;
    saveDocument(rig.server.services, {
      collection: 'exams',
      schoolId,
      id: stored.id,
      data: { ...stored, isFinalized: true },
    });
    await page.getByRole('button', { name: 'Refresh' }).click();
    await card('Scholarship Entrance').getByText('Finalized', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const button = card('Scholarship Entrance').getByRole('button', { name: '● Active' });
    expect(await button.isDisabled()).toBe(true);
    expect(await button.getAttribute('title')).toBe("Finalized exams can't be activated — un-finalize first.");
  });

  it('searches and filters by status', async () => {
    await page.getByLabel('Search assessments').fill('entrance');
    await expect.poll(() => page.getByTestId('exam-card').count()).toBe(2);
    await page.getByLabel('Search assessments').fill('"(-*');
    await page.getByText('No assessments matching ""(-*"', { exact: true }).waitFor();
    await page.getByLabel('Search assessments').fill('');
    await page.getByRole('button', { name: 'Closed', exact: true }).click();
    await expect.poll(() => card('Mid-Term Test').count()).toBe(1);
    expect(await card('Online Quiz').count()).toBe(0);
    await page.getByRole('button', { name: 'All', exact: true }).click();
  });

  it('deletes online', async () => {
    await card('Online Quiz').getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('button', { name: 'Ok' }).click();
    await notice('Assessment deleted');
    expect(serverExams().some((e) => e.name === 'Online Quiz')).toBe(false);
  });

  it('works offline: creation marked pending, activation disabled, deletion local; both reach the server', async () => {
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(page, () => page.getByText('● Offline', { exact: true }).first().isVisible(), 'offline');
      const activate = card('Mid-Term Test').getByRole('button', { name: '○ Activate' });
      expect(await activate.isDisabled()).toBe(true);
      expect(await activate.getAttribute('title')).toBe('Activating an exam requires an internet connection.');

      await fillDialog('Offline Quiz', '2026-11-23');
      await dialog().getByRole('button', { name: 'Create Assessment' }).click();
      await notice('Saved offline — will sync when online');
      const pending = card('Offline Quiz').getByTitle('Pending server sync');
      await pending.waitFor();

      // Saved offline, a name the server refuses would wait in the change log for ever.
      await fillDialog('x'.repeat(300), '2026-11-24');
      await dialog().getByRole('button', { name: 'Create Assessment' }).click();
      await notice('An assessment name has at most 200 characters.');
      await dialog().getByRole('button', { name: 'Cancel' }).click();

      await page.getByLabel('Search assessments').fill('zzzz');
      await page.getByText('No data available offline. Connect to sync.', { exact: true }).waitFor();
      await page.getByLabel('Search assessments').fill('');
      await card('Mid-Term Test').getByRole('button', { name: 'Delete' }).click();
      await page.getByRole('button', { name: 'Ok' }).click();
      await notice('Assessment deleted');
      await card('Mid-Term Test').waitFor({ state: 'detached' });
    } finally {
      await rig.faults({ probesDown: false });
    }
    await advanceUntil(page, async () => serverExams().some((e) => e.name === 'Offline Quiz'), 'the push');
    await advanceUntil(page, async () => !serverExams().some((e) => e.name === 'Mid-Term Test'), 'the deletion');
    await advanceUntil(page, async () => (await page.getByTitle('Pending server sync').count()) === 0, 'the mark');
    expect(serverExams().some((e) => e.name === 'Offline Quiz')).toBe(true);
    expect(
      await page
        .getByTestId('exam-card')
        .filter({ hasText: 'x'.repeat(200) })
        .count(),
    ).toBe(0);
    const event = rig.server.services.storage
      .listLive({ collection: 'events', schoolId, where: [], offset: 0, limit: 1000 })
      .items.find((r) => r.data.title === 'Offline Quiz')!;
    const exam = serverExams().find((e) => e.name === 'Offline Quiz')!;
    expect(event.data.ref).toEqual({ id: exam.id, model: 'Exam' });
  });
});

describe('a teacher’s side', () => {
  let teacherPage: Page;
  let teacherId: string;
  const teacherSql = <T>(query: string, values: unknown[] = []) =>
    pageSql<T>(teacherPage, `sqlite:mirevald-teacher-${teacherId}.db`, query, values);
  const localExamNames = async () =>
    (await teacherSql<{ name: string }>('SELECT name FROM exams ORDER BY name')).map((r) => r.name);

  beforeAll(async () => {
    ({ page: teacherPage } = await rig.openApp({ clock: true, as: 'teacher' }));
    teacherId = await rig.signInToRoot(teacherPage, 'teacher');
  });

  it('pulls the assessments and their papers as the administrator left them, and sends none back', async () => {
    await advanceUntil(
      teacherPage,
      async () => (await localExamNames().catch((): string[] => [])).includes('Offline Quiz'),
      "the teacher's pull of the assessments",
    );
    const names = await localExamNames();
    expect(names).toEqual(expect.arrayContaining(['Offline Quiz', 'Scholarship Entrance']));
    expect(names).not.toContain('Mid-Term Test');
    expect(names).not.toContain('Online Quiz');
    const finalised = await teacherSql<{ is_finalized: number }>('SELECT is_finalized FROM exams WHERE name = ?', [
      'Scholarship Entrance',
    ]);
    expect(finalised).toEqual([{ is_finalized: 1 }]);

    await advanceUntil(
      teacherPage,
      async () => (await teacherSql('SELECT id FROM exam_types').catch(() => [])).length > 0,
      "the teacher's pull of the papers",
    );
    const watched = await teacherSql<{ type: string }>('SELECT type FROM exam_types WHERE invigilator_ids LIKE ?', [
      `%"${teacherId}"%`,
    ]);
    expect(watched.length).toBeGreaterThan(0);
    const queued = await teacherSql<{ n: number }>(
      "SELECT COUNT(*) AS n FROM sync_log WHERE store_name IN ('exams', 'exam_types') AND status = 'pending'",
    );
    expect(queued[0].n).toBe(0);
  });

  it('has no exam screens of its own, and the server refuses it an assessment', async () => {
    await navigate(teacherPage, '/teacher/exams');
    await teacherPage.getByRole('heading', { name: '404 - Page Not Found' }).waitFor({ timeout: PAGE_WAIT_MS });
    const token = await rig.tokenOf('teacher');
    await expect(
      rig.graphql(
        `mutation($input: CreateExamInput!) { createExam(input: $input) { id } }`,
        { input: { name: 'Teacher Quiz', session: 'any', term: 'any', event: { startDate: '2026-11-24' } } },
        token,
      ),
    ).rejects.toThrow('Your account may not use this operation.');
    expect(serverExams().some((e) => e.name === 'Teacher Quiz')).toBe(false);
  });
});
