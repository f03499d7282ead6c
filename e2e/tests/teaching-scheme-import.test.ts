// The administrator imports a scheme of work from a spreadsheet in Chromium through the loopback host,
// against the stand-in's demo school: the empty Basic Science JSS 2 scheme of this term is opened, the
// national template has nothing for it, a dismissed file dialog does nothing, the chosen workbook is read
// on the page into weeks that are corrected and imported, and the teacher who takes the subject at JSS 2
// (on a computer of their own) finds the weeks in their scheme. A second import is refused.
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { makeWorkbook } from '@/features/teaching/utils/schemeImportFixtures';
import { keepScreenshot, openHostPage } from '../support/browser';
import { startHost, type LoopbackHost } from '../support/host';
import { signInTeacherOnHost } from '../support/teacherHost';
import { ACCOUNTS, hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { saveDocument } from '../../server/src/sync/saveDocument';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let hostB: LoopbackHost;
let admin: Page;
let teacher: Page;
let workbookPath: string;

const storage = () => rig.server.services.storage;
const schoolId = () => rig.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 10_000 }).items;
const subjectId = (name: string) => live('subjects').find((s) => s.data.name === name)!.id;
/** The name of this term, which the picker lists among the active session's. */
function currentTermName(): string {
  const session = live('sessions').find((s) => s.data.isActive)!.data as { termIds: string[]; currentTerm: number };
  return String(storage().getRecord('terms', session.termIds[session.currentTerm])!.data.name);
}

const THEORY_EDITED = 'Living and non-living things';
const WORKBOOK = [
  ['Basic Science — JSS 2 — Scheme of Work', '', ''],
  ['Week', 'Theory', 'Practical'],
  ['1', 'Living things', 'Sorting objects'],
  ['2', 'Characteristics of living things', 'Observing a plant'],
  ['3-4', 'Classification of plants', 'Leaf collection'],
  ['5', 'Mid-term break', 'Mid-term break'],
  ['6', 'Matter', 'Melting ice'],
  ['7', 'Revision & Exam', '–'],
];

const status = () => admin.getByRole('status');
const weekRow = (n: number) => admin.getByRole('listitem', { name: `Week ${n}`, exact: true });
const chooseButton = () => admin.getByRole('button', { name: 'Choose PDF, Word or Excel document' });

async function chooseWorkbook() {
  await hostDoor(rig.host, 'dialog-answers', [workbookPath]);
  await chooseButton().click();
  await admin
    .getByTestId('import-summary')
    .getByText('Basic Science scheme.xlsx — 10 topics across 7 weeks', { exact: true })
    .waitFor({ timeout: PAGE_WAIT_MS });
}

beforeAll(async () => {
  workbookPath = join(mkdtempSync(join(tmpdir(), 'scheme-import-')), 'Basic Science scheme.xlsx');
  writeFileSync(workbookPath, new Uint8Array(await makeWorkbook(WORKBOOK)));
  rig = await startSchoolRig();
  // The English teacher also takes Basic Science at JSS 2 here, so their scheme page shows the import.
  const teacher2 = live('teachers').find((t) => t.data.email === ACCOUNTS.teacher2.email)!;
  saveDocument(rig.server.services, {
    collection: 'subject_assignments',
    schoolId: schoolId(),
    data: { subjectId: subjectId('Basic Science'), teacherId: teacher2.id, classes: [1] },
  });
  hostB = await startHost(rig.server.url);
  ({ page: admin } = await rig.openApp({ as: 'admin' }));
  teacher = await openHostPage(rig.browser, hostB);
  await Promise.all([rig.signInToRoot(admin, 'admin'), signInTeacherOnHost(teacher, hostB, 'teacher2')]);
});

afterAll(async () => {
  await rig?.stop();
  await hostB?.stop();
});

describe('importing a scheme of work from a spreadsheet', () => {
  it('opens the empty scheme, finds no national template for it, and ignores a dismissed dialog', async () => {
    await navigate(admin, '/admin/curriculum/scheme-of-work-import');
    const subject = admin.getByRole('combobox', { name: 'Subject' });
    await subject.getByRole('option', { name: 'Basic Science' }).waitFor({ state: 'attached', timeout: PAGE_WAIT_MS });
    await subject.selectOption({ label: 'Basic Science' });
    await admin.getByRole('combobox', { name: 'Class' }).selectOption({ label: 'JSS 2' });
    await admin.getByRole('combobox', { name: 'Term' }).selectOption({ label: currentTermName() });
    await admin.getByRole('button', { name: 'Open Scheme' }).click();
    await admin.getByText(`Basic Science — Grade 1 — ${currentTermName()}`, { exact: true }).waitFor();

    await admin.getByRole('button', { name: 'Try National Curriculum Template First' }).click();
    await status()
      .getByText('No matching national curriculum found for this subject/class/term — upload a document instead.', {
        exact: true,
      })
      .waitFor({ timeout: PAGE_WAIT_MS });

    const dialogs = (await hostDoor(rig.host, 'record')).dialogs.length;
    await hostDoor(rig.host, 'dialog-answers', [null]);
    await chooseButton().click();
    await expect.poll(async () => (await hostDoor(rig.host, 'record')).dialogs.length).toBe(dialogs + 1);
    expect((await hostDoor(rig.host, 'record')).dialogs.at(-1)).toMatchObject({ kind: 'open' });
    expect(await admin.getByRole('alert').count()).toBe(0);
    await chooseButton().waitFor();
  });

  it('reviews the workbook’s weeks, corrects them and imports them, which the teacher’s scheme then shows', async () => {
    await chooseWorkbook();
    await weekRow(5)
      .getByText(/^Nothing parsed for this week/)
      .waitFor();
    expect(await weekRow(3).getByRole('textbox', { name: 'Theory title' }).inputValue()).toBe(
      'Classification of plants',
    );
    await weekRow(1).getByRole('textbox', { name: 'Theory title' }).fill(THEORY_EDITED);
    await weekRow(6).getByRole('button', { name: 'Remove this strand from the import' }).nth(1).click();
    await keepScreenshot(admin, 'teaching-scheme-import-review.png');
    await admin.getByRole('button', { name: 'Import 9 Topics' }).click();
    await status().getByText('Imported 5 weeks.', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await chooseButton().waitFor();

    await navigate(teacher, '/teacher/lessonNotes/schemeOfWork');
    const subject = teacher.getByRole('combobox', { name: 'Subject', exact: true });
    await subject.getByRole('option', { name: 'Basic Science' }).waitFor({ state: 'attached', timeout: PAGE_WAIT_MS });
    await subject.selectOption({ label: 'Basic Science' });
    await teacher.getByRole('combobox', { name: 'Class', exact: true }).selectOption({ label: 'JSS 2' });
    await teacher.getByRole('button', { name: 'Open Scheme of Work' }).click();
    const card = (n: number) => teacher.getByRole('button', { name: new RegExp(`^Week ${n}\\b`) });
    await card(1).getByText(THEORY_EDITED, { exact: false }).waitFor({ timeout: PAGE_WAIT_MS });
    await card(6).getByText('Matter', { exact: false }).waitFor();
    expect(await card(6).getByText('Melting ice', { exact: false }).count()).toBe(0);
  });

  it('applies nothing to the scheme a second time', async () => {
    await chooseWorkbook();
    await admin.getByRole('button', { name: 'Import 10 Topics' }).click();
    await status()
      .getByText(
        'Nothing was applied — the scheme may already have content, or every row was excluded as non-teaching.',
        { exact: true },
      )
      .waitFor({ timeout: PAGE_WAIT_MS });
  });
});
