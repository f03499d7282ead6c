// Two teachers of one subject and class, each with their own loopback host and data folder, write a
// scheme of work against the stand-in: the empty scheme filled from the national curriculum, a week
// saved with a new topic, the other's lock warned of, one week edited by both offline from the same
// version turning into a conflict, and both sign-offs moving the scheme on, seen live by the other.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { keepScreenshot, openHostPage } from '../support/browser';
import { startHost, type LoopbackHost } from '../support/host';
import { ACCOUNTS, navigate, setBrowserOnline, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { saveDocument } from '../../server/src/sync/saveDocument';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const SCHEME_PATH = '/teacher/lessonNotes/schemeOfWork';
const OFFLINE_SAVED = "Week saved — offline, will sync when you're back online";

let rig: SchoolRig;
let hostB: LoopbackHost;
let a: Page;
let b: Page;

const storage = () => rig.server.services.storage;
const schoolId = () => rig.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 10_000 }).items;
const maths = () => live('subjects').find((s) => s.data.name === 'Mathematics')!.id;
const scheme = () => live('schemes_of_work').find((s) => s.data.subjectId === maths() && s.data.classGrade === 1)!;
const weekOf = (n: number) =>
  live('scheme_of_work_weeks').find((w) => w.data.schemeOfWorkId === scheme().id && w.data.weekNumber === n)!;

const toast = (page: Page, text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const card = (page: Page, n: number) => page.getByRole('button', { name: new RegExp(`^Week ${n}\\b`) });
const editor = (page: Page, n: number) => page.getByRole('dialog', { name: `Week ${n}` });
const header = (page: Page) => page.getByRole('region', { name: 'Scheme of work' });

async function signInTeacher(page: Page, account: 'teacher' | 'teacher2') {
  await navigate(page, '/login/teacher');
  await page.fill('#signin-email', ACCOUNTS[account].email);
  await page.fill('#signin-password', ACCOUNTS[account].password);
  await page.getByRole('button', { name: 'Sign in' }).click();
  await page.waitForURL(/\/teacher$/, { timeout: LONG_WAIT_MS });
  // The landing settles once the first sync is through; moving on before it would be undone.
  await page
    .getByText(/^All synced/)
    .first()
    .waitFor({ timeout: LONG_WAIT_MS });
}

async function openScheme(page: Page) {
  await navigate(page, SCHEME_PATH);
  const subject = page.getByRole('combobox', { name: 'Subject', exact: true });
  await subject.getByRole('option', { name: 'Mathematics' }).waitFor({ state: 'attached', timeout: PAGE_WAIT_MS });
  await subject.selectOption({ label: 'Mathematics' });
  await page.getByRole('combobox', { name: 'Class', exact: true }).selectOption({ label: 'JSS 2' });
  await page.getByRole('button', { name: 'Open Scheme of Work' }).click();
  await card(page, 1).waitFor({ timeout: PAGE_WAIT_MS });
}

async function editActivities(page: Page, n: number, text: string) {
  await card(page, n).click();
  await editor(page, n).getByRole('textbox', { name: 'Activities' }).fill(text);
}

beforeAll(async () => {
  rig = await startSchoolRig();
  // The second demo teacher takes Mathematics at JSS 2 as well, so both write its scheme.
  const teacher2 = live('teachers').find((t) => t.data.email === ACCOUNTS.teacher2.email)!;
  saveDocument(rig.server.services, {
    collection: 'subject_assignments',
    schoolId: schoolId(),
    data: { subjectId: maths(), teacherId: teacher2.id, classes: [1] },
  });
  hostB = await startHost(rig.server.url);
  ({ page: a } = await rig.openApp());
  b = await openHostPage(rig.browser, hostB);
  await Promise.all([signInTeacher(a, 'teacher'), signInTeacher(b, 'teacher2')]);
});

afterAll(async () => {
  await rig?.stop();
  await hostB?.stop();
});

describe('two teachers writing one scheme of work', () => {
  it('makes the scheme on first opening and fills it from the national curriculum', async () => {
    await openScheme(a);
    await header(a)
      .getByText(/^0 of \d+ weeks completed$/)
      .waitFor();
    await a.getByRole('button', { name: 'Apply National Curriculum Template' }).click();
    await a
      .getByText('Filled 6 weeks from the national curriculum.', { exact: true })
      .waitFor({ timeout: PAGE_WAIT_MS });
    await card(a, 1).getByText('Number bases', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(scheme().data.coAuthors).toHaveLength(2);
  });

  it('saves a week with a new topic, which waits for review', async () => {
    await card(a, 1).click();
    const box = editor(a, 1).getByRole('combobox', { name: 'Topic' });
    await box.fill('Fractions');
    await editor(a, 1).getByRole('option', { name: '+ Add New Topic "Fractions"' }).click();
    await box.blur();
    await box.focus();
    await editor(a, 1).getByRole('option', { name: 'Fractions Pending' }).waitFor({ timeout: PAGE_WAIT_MS });
    await editor(a, 1).getByRole('textbox', { name: 'Objective (optional override)' }).fill('Add fractions');
    await editor(a, 1).getByRole('button', { name: 'Save Week' }).click();
    await toast(a, 'Week saved');
    await editor(a, 1).waitFor({ state: 'detached' });
    await card(a, 1).getByText('New Entry', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(weekOf(1).data).toMatchObject({
      objective: 'Add fractions',
      topics: [{ strand: null, topic: { title: 'Fractions', status: 'PENDING_REVIEW' } }],
    });
    await keepScreenshot(a, 'teaching-scheme-of-work.png');
  });

  it('warns the other teacher of a week being edited', async () => {
    await openScheme(b);
    await card(a, 1).click();
    await card(b, 1).getByText('Grace editing…', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await card(b, 1).click();
    await editor(b, 1)
      .getByText(/^Grace Adebayo is currently editing this week\. You can wait/)
      .waitFor();
    await editor(b, 1).getByRole('button', { name: 'Cancel' }).click();
    await editor(a, 1).getByRole('button', { name: 'Cancel' }).click();
  });

  it('turns one week edited offline by both from the same version into a conflict', async () => {
    await Promise.all([setBrowserOnline(a, false), setBrowserOnline(b, false)]);
    try {
      for (const [page, text] of [
        [a, 'Worksheet from A'],
        [b, 'Worksheet from B'],
      ] as const) {
        await page.getByText('Offline', { exact: true }).first().waitFor();
        await editActivities(page, 2, text);
        await editor(page, 2).getByRole('button', { name: 'Save (Queue Offline)' }).click();
        await toast(page, OFFLINE_SAVED);
        await header(page).getByText('· 1 edit waiting to sync', { exact: false }).waitFor();
      }
      // A new topic needs the server: offline, adding one says so and chooses nothing.
      await card(a, 3).click();
      await editor(a, 3).getByRole('combobox', { name: 'Topic' }).fill('Ratio');
      await editor(a, 3).getByRole('option', { name: '+ Add New Topic "Ratio"' }).click();
      await toast(a, 'Could not reach the server. Check your connection and try again.');
      await editor(a, 3).getByRole('button', { name: 'Cancel' }).click();
      // Offline, only a scheme opened online before opens: the open one stays when another is asked for.
      await b.getByRole('combobox', { name: 'Subject', exact: true }).selectOption({ label: 'English Language' });
      await b.getByRole('combobox', { name: 'Class', exact: true }).selectOption({ label: 'JSS 1' });
      await b.getByRole('button', { name: 'Open (Offline — cached only)' }).click();
      await b
        .getByText("You're offline and haven't opened this scheme of work yet. Connect to create it.", { exact: true })
        .waitFor();
      await header(b).getByText('· 1 edit waiting to sync', { exact: false }).waitFor();
    } finally {
      await setBrowserOnline(a, true);
    }
    await expect.poll(() => weekOf(2).data.activities, { timeout: PAGE_WAIT_MS }).toBe('Worksheet from A');
    await setBrowserOnline(b, true);
    await expect.poll(() => weekOf(2).data.syncStatus, { timeout: PAGE_WAIT_MS }).toBe('CONFLICT');

    for (const page of [a, b]) {
      await card(page, 2).getByText('Conflict — admin review', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
      await header(page).getByRole('button', { name: 'Resolve 1 conflict first' }).waitFor({ timeout: PAGE_WAIT_MS });
    }
    await card(b, 2).click();
    await editor(b, 2)
      .getByText(/^This week isn't editable right now/)
      .waitFor();
    expect(await editor(b, 2).getByRole('button', { name: 'Save Week' }).count()).toBe(0);
    await editor(b, 2).getByRole('button', { name: 'Close', exact: true }).last().click();
  });

  it('moves the scheme to the administrator once both sign off, and the other sees it live', async () => {
    const week = weekOf(2);
    saveDocument(rig.server.services, {
      collection: 'scheme_of_work_weeks',
      schoolId: schoolId(),
      id: week.id,
      data: { ...week.data, syncStatus: 'SYNCED', conflictVersions: [] },
    });
    await header(a).getByRole('button', { name: 'Mark as Ready' }).click();
    await header(a)
      .getByRole('button', { name: 'Signed off — waiting on co-author' })
      .waitFor({ timeout: PAGE_WAIT_MS });
    await header(b).getByRole('button', { name: 'Mark as Ready' }).click();
    await header(b).getByText('Awaiting Admin Approval', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await header(a).getByText('Awaiting Admin Approval', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(scheme().data.status).toBe('PENDING_ADMIN_APPROVAL');
  });
});
