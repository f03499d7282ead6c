// The accountability ledger in Chromium through the loopback host, against the stand-in's demo school:
// the administrator corrects a hand-entered score with a reason and reads the entry, opens that record's
// history and saves it and the page as PDFs through the download centre, pages older entries and
// filters, checks the ledger, e-mails a checkpoint and compares its code, and finds an entry changed
// behind the app; a teacher given the ledger's key reads it without the check, and once the key is
// taken back and they sign in again, no history button shows.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { tamperLedger } from '../../server/src/features/ledger/ledgerTamper';
import { makeRecord } from '../../server/src/testing/factories';
import { hostDoor, navigate, signOutTeacher, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
const f = { student: '', firstName: '', section: '', teacherId: '', incident: 'Threw chalk in class' };
const REASON = 'Second page of the script was missed';
const NOTHING_RECORDED =
  'Nothing recorded for this yet. The ledger starts from the day it was switched on, so older changes are not in it.';

const storage = () => rig.server.services.storage;
const dialog = (name: string | RegExp) => page.getByRole('dialog', { name });
const cards = () => page.getByRole('article', { name: /^Entry #\d+$/ });
const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

/** Saves a PDF through the scripted save dialog and answers its text. */
async function savedPdf(file: string, click: () => Promise<void>): Promise<string> {
  const target = join(rig.host.dataHome, file);
  await hostDoor(rig.host, 'dialog-answers', [target]);
  await click();
  await expect.poll(() => existsSync(target), { timeout: PAGE_WAIT_MS }).toBe(true);
  const read = () => execFileSync('pdftotext', ['-layout', target, '-'], { encoding: 'utf8' });
  await expect.poll(read, { timeout: PAGE_WAIT_MS }).toContain('Page 1 of');
  return read();
}

const setLedgerKey = async (permissions: string[]) =>
  rig.graphql(
    'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
    { staffId: f.teacherId, permissions },
    await rig.tokenOf('admin'),
  );

beforeAll(async () => {
  rig = await startSchoolRig();
  const demo = rig.server.demo!;
  schoolId = demo.schoolId;
  const teacher = storage()
    .listLive({ collection: 'teachers', schoolId, where: [], offset: 0, limit: 500 })
    .items.find((t) => t.data.email === 'teacher1@demo.school')!;
  f.teacherId = teacher.id;
  f.section = String(teacher.data.classSectionId);
  const pupil = demo.studentIds
    .map((id) => storage().getRecord('students', id)!)
    .find((s) => s.data.classId === f.section)!;
  f.student = pupil.id;
  f.firstName = String(pupil.data.firstName);
  const [subjectId] = demo.subjectIds;
  const termId = demo.termIds[0];
  // A hand-entered score and one from a marked exam question, which is never offered for correction.
  makeRecord(storage(), schoolId, 'grade_records', {
    studentId: f.student,
    subjectId,
    termId,
    type: 'CASS',
    percentage: 40,
  });
  makeRecord(storage(), schoolId, 'grade_records', {
    studentId: f.student,
    subjectId,
    termId,
    type: 'EXAM',
    questionId: 'e'.repeat(24),
    percentage: 71,
  });
  makeRecord(storage(), schoolId, 'disciplinary_records', {
    studentId: f.student,
    termId,
    title: f.incident,
    category: 'CONDUCT',
    severity: 'MINOR',
    status: 'OPEN',
    date: new Date().toISOString(),
    acknowledgments: [],
  });
  ({ page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/reports/ledger');
  await page.getByRole('heading', { name: 'Accountability Ledger' }).waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('the administrator', () => {
  it('corrects a score with a reason, and the newest entry shows old → new and the reason', async () => {
    await page.getByRole('button', { name: 'Correct a score' }).click();
    const window = dialog('Correct a score');
    await window.getByRole('textbox', { name: /^Student/ }).fill(f.firstName);
    await window
      .getByRole('button', { name: new RegExp(f.firstName) })
      .first()
      .click();
    const choice = window.getByRole('combobox', { name: 'Score to correct' });
    await choice.waitFor({ timeout: PAGE_WAIT_MS });
    const options = await choice.locator('option').allInnerTexts();
    expect(options.some((o) => o.endsWith(': 40'))).toBe(true);
    expect(options.some((o) => o.endsWith(': 71'))).toBe(false);
    await choice.selectOption({ label: options.find((o) => o.endsWith(': 40'))! });
    await window.getByRole('spinbutton', { name: /^Correct score/ }).fill('55');
    await window.getByRole('textbox', { name: /^Why is it being changed/ }).fill(REASON);
    await window.getByRole('button', { name: 'Save correction' }).click();
    await toast('Score corrected');
    await window.waitFor({ state: 'detached' });
    const newest = cards().first();
    await expect.poll(() => newest.innerText(), { timeout: PAGE_WAIT_MS }).toContain(`Reason given: ${REASON}`);
    expect(await newest.innerText()).toMatch(/Score:\s*40\s*→\s*55/);
  });

  it("opens the record's history and saves it as a PDF", async () => {
    await cards().first().getByRole('button', { name: "This record's history" }).click();
    const history = dialog(/^History: /);
    await history.getByRole('article').first().waitFor({ timeout: PAGE_WAIT_MS });
    const text = await savedPdf('score-history.pdf', () =>
      history.getByRole('button', { name: 'Save as PDF' }).click(),
    );
    expect(text).toContain('from the Accountability Ledger');
    expect(text).toContain(REASON);
    await history.getByRole('button', { name: 'Close' }).click();
  });

  it('saves the page as a PDF with the note about older entries', async () => {
    const text = await savedPdf('ledger.pdf', () => page.getByRole('button', { name: 'PDF', exact: true }).click());
    expect(text).toContain('50 entries from the Accountability Ledger - the entries shown on screen');
  });

  it('pages older entries by 50, and a filter change replaces the list', async () => {
    expect(await cards().count()).toBe(50);
    await page.getByRole('button', { name: 'Show older entries' }).click();
    await expect.poll(() => cards().count(), { timeout: PAGE_WAIT_MS }).toBe(100);
    await page.getByRole('combobox', { name: 'Show' }).selectOption({ label: 'Discipline' });
    await expect.poll(() => cards().count(), { timeout: PAGE_WAIT_MS }).toBeLessThan(50);
    expect(await cards().first().innerText()).toMatch(/Incident/);
    await page.getByRole('searchbox', { name: 'Search' }).fill("'; DROP TABLE ledger_entries; --");
    await page.getByText('No entries match.', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('searchbox', { name: 'Search' }).fill('');
    await page.getByRole('combobox', { name: 'Show' }).selectOption('');
    await expect.poll(() => cards().count(), { timeout: PAGE_WAIT_MS }).toBe(50);
  });

  it('checks the ledger, e-mails a checkpoint and compares its code', async () => {
    await page.getByRole('button', { name: 'Check ledger' }).click();
    const check = dialog('Check the ledger');
    await check.getByText('No problem found.', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await check.getByRole('button', { name: 'Email a checkpoint now' }).click();
    await toast('Checkpoint emailed to admin@demo.school');
    const mail = await fetch(`${rig.server.controlUrl}/__test/outbox?to=admin%40demo.school`)
      .then((res) => res.json() as Promise<Array<{ subject: string; body: string }>>)
      .then((mails) => mails.filter((m) => m.subject.startsWith('Ledger checkpoint')).at(-1)!);
    const seq = /Entry number: (\d+)/.exec(mail.body)![1];
    const code = /Its code: ([0-9a-f]+)/.exec(mail.body)![1];
    const compare = check.getByRole('button', { name: 'Compare' });
    await check.getByRole('spinbutton', { name: 'Entry number' }).fill('0');
    await check.getByRole('textbox', { name: 'Its code' }).fill(code);
    expect(await compare.isDisabled()).toBe(true);
    await check.getByRole('spinbutton', { name: 'Entry number' }).fill(seq);
    await compare.click();
    await check.getByText(/^It matches\. /).waitFor({ timeout: PAGE_WAIT_MS });
    await check
      .getByRole('textbox', { name: 'Its code' })
      .fill(`${code.slice(0, -1)}${code.endsWith('0') ? '1' : '0'}`);
    await compare.click();
    await check.getByText(/^It does not match\. /).waitFor({ timeout: PAGE_WAIT_MS });
    await check.getByRole('button', { name: 'Close' }).click();
  });

  it('finds an entry changed behind the app', async () => {
    tamperLedger(storage(), schoolId, { kind: 'edit', seq: 7 });
    await page.getByRole('button', { name: 'Check ledger' }).click();
    const check = dialog('Check the ledger');
    await check.getByRole('alert').waitFor({ timeout: PAGE_WAIT_MS });
    expect(await check.getByRole('alert').innerText()).toContain(
      'A problem was found at entry #7: an entry was changed after it was written.',
    );
    await check.getByRole('button', { name: 'Close' }).click();
  });
});

describe('a teacher', () => {
  const openIncident = async () => {
    await navigate(page, `/teacher/class/${f.section}/disciplinary-records`);
    await page.getByRole('combobox', { name: 'Term' }).selectOption('', { timeout: PAGE_WAIT_MS });
    await page
      .getByRole('list', { name: 'Disciplinary records' })
      .getByRole('button', { name: new RegExp(f.incident) })
      .first()
      .click({ timeout: PAGE_WAIT_MS });
    const detail = page.getByRole('article', { name: 'Disciplinary record detail' });
    await detail.getByText('Acknowledged', { exact: true }).waitFor();
    return detail;
  };

  beforeAll(async () => {
    await setLedgerKey(['VIEW_AUDIT_LEDGER']);
    await navigate(page, '/admin/settings');
    await page.getByRole('button', { name: 'Sign out', exact: true }).click({ timeout: PAGE_WAIT_MS });
    const unsent = page.getByRole('dialog', { name: 'Unsynced changes', exact: true });
    await Promise.race([
      page.waitForURL(/\/login/, { timeout: PAGE_WAIT_MS }),
      unsent.waitFor({ timeout: PAGE_WAIT_MS }).then(() => unsent.getByRole('button', { name: 'Ok' }).click()),
    ]);
    await page.waitForURL(/\/login/, { timeout: PAGE_WAIT_MS });
    await rig.signInToRoot(page, 'teacher');
  });

  it('given the key, reads the ledger without the check and sees the incident history button', async () => {
    await navigate(page, '/teacher/admin/ledger');
    await page.getByRole('heading', { name: 'Accountability Ledger' }).waitFor({ timeout: PAGE_WAIT_MS });
    await cards().first().waitFor({ timeout: PAGE_WAIT_MS });
    expect(await page.getByRole('button', { name: 'Check ledger' }).count()).toBe(0);
    const detail = await openIncident();
    await detail.getByRole('button', { name: 'History', exact: true }).click({ timeout: PAGE_WAIT_MS });
    await dialog('History of this incident').getByText(NOTHING_RECORDED).waitFor({ timeout: PAGE_WAIT_MS });
    await dialog('History of this incident').getByRole('button', { name: 'Close' }).click();
  });

  it('once the key is taken back and they sign in again, no history button shows', async () => {
    await setLedgerKey([]);
    await signOutTeacher(page);
    await rig.signInToRoot(page, 'teacher');
    const detail = await openIncident();
    // The acknowledgements ask the server too: once they show, the history button has had its answer.
    await detail
      .getByText(/Nobody has acknowledged this incident yet\.|acknowledged on/)
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });
    expect(await detail.getByRole('button', { name: 'History', exact: true }).count()).toBe(0);
  });
});
