// The administrator's weekly reports in Chromium through the loopback host, against the stand-in: the
// list fetches once on opening and again on "⟳ Sync"; filters by class and status and a name search;
// bulk approval, acknowledgement and sending; an approval and a deletion made offline reaching the
// server on reconnecting; one report and three saved as PDFs through the download centre; an edit
// from the drawer; and the school-wide generation with its result banner.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page, Request } from 'playwright-core';
import { advanceUntil, hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
const fetches: string[] = [];

const storage = () => rig.server.services.storage;
const notice = (text: string | RegExp) => page.getByText(text).first().waitFor({ timeout: PAGE_WAIT_MS });
const reportsOf = (sectionId: string) =>
  storage()
    .listLive({
      collection: 'weekly_reports',
      schoolId,
      where: [{ paths: ['$.classId'], value: sectionId }],
      offset: 0,
      limit: 500,
    })
    .items.filter((r) => r.data.classId === sectionId);
const rows = () => page.locator('tbody tr');
const sectionLabel = (s: number) => {
  const section = storage().getRecord('class_sections', rig.server.demo!.classSectionIds[s])!.data;
  return `${String(storage().getRecord('classes', String(section.classId))!.data.name)} Section ${String(section.section)}`;
};
const classSelect = () => page.getByRole('combobox', { name: 'Class' });
const status = (label: string) =>
  page.getByRole('group', { name: 'Status' }).getByRole('button', { name: label, exact: true });
const bulk = (name: string | RegExp) =>
  page.getByRole('toolbar', { name: 'Selected reports' }).getByRole('button', { name });

/** Shows one class's reports of one status and waits for the expected number of rows. */
async function show(section: number | null, statusLabel: string, count: number) {
  await classSelect().selectOption(section === null ? { label: 'All Classes' } : { label: sectionLabel(section) });
  await status(statusLabel).click();
  await expect.poll(() => rows().count(), { timeout: PAGE_WAIT_MS }).toBe(count);
}

async function selectAll() {
  await page.getByRole('checkbox', { name: 'Select all' }).check();
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true }));
  page.on('request', (request: Request) => {
    const body = request.postData() ?? '';
    if (body.includes('query GetWeeklyReports') && body.includes('"school"')) fetches.push(body);
  });
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe("the administrator's weekly reports", () => {
  it('opens fetching once without a toast; "⟳ Sync" fetches again and says so', async () => {
    await navigate(page, '/admin/reports/weekly');
    await page.getByRole('heading', { name: 'Weekly Reports' }).waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(() => fetches.length, { timeout: PAGE_WAIT_MS }).toBe(1);
    await rows().first().waitFor({ timeout: PAGE_WAIT_MS });
    expect(await page.getByText('Fetching reports…').count()).toBe(0);
    await rig.faults({ latencyMs: 800 });
    try {
      await page.getByRole('button', { name: '⟳ Sync' }).click();
      await notice('Fetching reports…');
      await notice(/report\(s\) loaded$/);
      // The opening fetch's toast says the same: the fetch is over once the list stops syncing.
      await page.getByText('⟳ Syncing…').waitFor({ state: 'hidden', timeout: PAGE_WAIT_MS });
    } finally {
      await rig.faults({ latencyMs: 0 });
    }
    expect(fetches).toHaveLength(2);
    expect(JSON.parse(fetches[1]).variables.input).toEqual({ school: schoolId, limit: 200 });
  });

  it('filters by class and status', async () => {
    await show(3, 'Submitted', 4);
    const labels = await rows().evaluateAll((all) => all.map((r) => r.getAttribute('aria-label') ?? ''));
    expect(labels).toHaveLength(4);
  });

  it('approves, acknowledges and sends in bulk', async () => {
    const section = rig.server.demo!.classSectionIds[3];
    await selectAll();
    await bulk('✓ Bulk Approve').click();
    await notice('4 report(s) approved');
    expect(reportsOf(section).filter((r) => r.data.status === 'SUBMITTED')).toEqual([]);

    // Reviewed now: those just approved, last week's and the week before's (already sent).
    await show(3, 'Reviewed', 12);
    await rows().nth(0).getByRole('checkbox').check();
    await rows().nth(1).getByRole('checkbox').check();
    await bulk('Bulk Acknowledge').click();
    await notice('2 report(s) acknowledged');

    await show(3, 'Reviewed', 10);
    await selectAll();
    await bulk('✉ Bulk Send').click();
    await notice('6 report(s) sent, 4 skipped (not yet reviewed/acknowledged)');
    expect(reportsOf(section).filter((r) => !r.data.isSent)).toHaveLength(2);
  });

  it('approves and deletes offline, and both reach the server on reconnecting', async () => {
    const section = rig.server.demo!.classSectionIds[4];
    await show(4, 'Submitted', 4);
    const draftSection = rig.server.demo!.classSectionIds[2];
    const drafts = () => reportsOf(draftSection).filter((r) => r.data.status === 'DRAFT').length;
    const draftsBefore = drafts();
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(page, () => page.getByText('● Offline').isVisible(), 'the page to know it is offline');
      await selectAll();
      await bulk('✓ Bulk Approve').click();
      await notice('4 report(s) marked reviewed offline — will sync when online');
      expect(reportsOf(section).filter((r) => r.data.status === 'SUBMITTED')).toHaveLength(4);

      await show(2, 'Draft', 20);
      const name = await rows().first().getAttribute('aria-label');
      await rows().first().click();
      await page.getByRole('dialog').getByRole('button', { name: 'Delete' }).click();
      await page
        .getByRole('dialog', { name: 'Delete Report?' })
        .getByRole('button', { name: 'Confirm Delete' })
        .click();
      await notice('Report deleted');
      await expect.poll(() => rows().count()).toBe(19);
      expect(await rows().evaluateAll((all) => all.map((r) => r.getAttribute('aria-label')))).not.toContain(name);
    } finally {
      await rig.faults({ probesDown: false });
    }
    await advanceUntil(
      page,
      async () => reportsOf(section).every((r) => r.data.status !== 'SUBMITTED'),
      'the approvals to reach the server',
    );
    const approved = reportsOf(section).filter((r) => r.data.status === 'REVIEWED' && !r.data.isSent);
    expect(approved.length).toBeGreaterThanOrEqual(4);
    expect(approved[0].data.reviewedBy).toEqual({ id: schoolId, model: 'School' });
    await advanceUntil(page, async () => drafts() === draftsBefore - 1, 'the deletion to reach the server');
  });

  it('saves one report and three as PDFs through the download centre', async () => {
    await show(3, 'Acknowledged', 2);
    const name = (await rows().first().getAttribute('aria-label'))!;
    await rows().first().click();
    const one = join(rig.host.dataHome, 'weekly-one.pdf');
    await hostDoor(rig.host, 'dialog-answers', [one]);
    await page.getByRole('dialog').getByRole('button', { name: '↓ Download PDF' }).click();
    await expect.poll(() => existsSync(one), { timeout: PAGE_WAIT_MS }).toBe(true);
    const read = (file: string) => execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
    await expect.poll(() => read(one), { timeout: PAGE_WAIT_MS }).toContain(name);
    let record = await hostDoor(rig.host, 'record');
    expect(String(record.dialogs.at(-1)?.defaultPath)).toMatch(
      new RegExp(`Weekly report - ${name} - \\d{4}-\\d{2}-\\d{2}\\.pdf$`, 'i'),
    );
    await page.getByRole('dialog').getByRole('button', { name: 'Close' }).last().click();

    await show(3, 'Reviewed', 10);
    for (const i of [0, 1, 2]) await rows().nth(i).getByRole('checkbox').check();
    const three = join(rig.host.dataHome, 'weekly-three.pdf');
    await hostDoor(rig.host, 'dialog-answers', [three]);
    await bulk('↓ Download').click();
    await expect.poll(() => existsSync(three), { timeout: PAGE_WAIT_MS }).toBe(true);
    await expect
      .poll(() => execFileSync('pdfinfo', [three], { encoding: 'utf8' }), { timeout: PAGE_WAIT_MS })
      .toMatch(/Pages:\s+[3-9]/);
    record = await hostDoor(rig.host, 'record');
    expect(String(record.dialogs.at(-1)?.defaultPath)).toMatch(/Weekly reports \(3\)\.pdf$/);
    await bulk('✕').click();
  });

  it('edits a report from the drawer', async () => {
    await rows().first().click();
    await page.getByRole('dialog').getByRole('button', { name: '✎ Edit' }).click();
    const editor = page.getByRole('dialog', { name: 'Edit report' });
    await editor.getByRole('textbox', { name: 'Behaviour notes' }).fill('Helped a classmate with reading.');
    await editor.getByRole('spinbutton', { name: 'Behaviour points' }).fill('95');
    await editor.getByRole('button', { name: 'Save' }).click();
    await notice('Weekly report saved');
    await editor.waitFor({ state: 'detached' });
    const edited = reportsOf(rig.server.demo!.classSectionIds[3]).find(
      (r) => (r.data.behavioralNotes as { notes?: string })?.notes === 'Helped a classmate with reading.',
    )!;
    expect(edited.data.behavioralNotes).toMatchObject({ behavioralPoints: 95, attendance: { totalSchoolDays: 5 } });
  });

  it('generates the school’s reports and shows what was done', async () => {
    await page.getByRole('button', { name: '⚡ Auto-Generate' }).click();
    const dialog = page.getByRole('dialog', { name: '⚡ Auto-Generate School Reports' });
    await dialog.getByRole('button', { name: '⚡ Generate Reports' }).click();
    await page.getByText('Reports generated successfully').waitFor({ timeout: LONG_WAIT_MS });
    await dialog.waitFor({ state: 'detached' });
  });

  it('finds a student by name', async () => {
    await show(3, 'Acknowledged', 2);
    const first = (await rows().first().getAttribute('aria-label'))!.split(' ')[0];
    const search = page.getByRole('searchbox', { name: 'Search' });
    await search.fill(first);
    // Only that student's reports stay listed once the search has run.
    const labels = () => rows().evaluateAll((all) => all.map((r) => r.getAttribute('aria-label') ?? ''));
    await expect
      .poll(async () => (await labels()).every((label) => label.includes(first)) && (await labels()).length, {
        timeout: PAGE_WAIT_MS,
      })
      .toBeGreaterThan(0);
    // Full-text syntax is taken as words, not as a query.
    await search.fill('"(*');
    await page
      .getByText(/^No reports matching/)
      .or(rows().first())
      .first()
      .waitFor();
    expect(await page.getByText('Failed to load reports').count()).toBe(0);
    await search.fill('');
    await expect.poll(() => rows().count(), { timeout: PAGE_WAIT_MS }).toBe(2);
  });
});
