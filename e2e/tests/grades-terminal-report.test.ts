// The terminal report card in Chromium through the loopback host, as the demo administrator against
// the stand-in: a published report of last session shows on the Classic card with its subject rows,
// totals and percentage; the school's Modern and then Compact style show their own cards; "Download
// PDF" saves the server's PDF through the download centre where the save dialog says; "Print" puts
// the card alone on paper; "Publish" publishes a submitted report.
import { execFileSync } from 'node:child_process';
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import type { StoredRecord } from '../../server/src/storage/db';
import { hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const storage = () => rig.server.services.storage;
const reports = () =>
  storage().listLive({ collection: 'terminal_reports', schoolId, where: [], offset: 0, limit: 1000 }).items;
const studentOf = (report: StoredRecord) => storage().getRecord('students', String(report.data.studentId))!.data;
const card = (style: string) => page.locator(`[data-report-style="${style}"]`);

/** A published report of last session and what its card must total, from the stand-in's own figures. */
function publishedReport() {
  const report = reports().find((r) => r.data.status === 'REVIEWED')!;
  const progress = report.data.academicProgress as Array<{ subjectName: string; cumulativeAverage: number }>;
  const scored = Math.round(progress.reduce((sum, p) => sum + p.cumulativeAverage, 0));
  const obtainable = 100 * progress.length;
  return { report, progress, scored, obtainable, percentage: Math.round((100 * scored) / obtainable) };
}

async function setStyle(name: 'Modern' | 'Compact') {
  await navigate(page, '/admin/reports/settings');
  await page.getByRole('heading', { name: 'Report settings' }).waitFor({ timeout: PAGE_WAIT_MS });
  await page.getByRole('button', { name, exact: true }).click();
  await page.getByRole('button', { name: 'Save changes' }).click();
  await page.getByText('Report settings saved', { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe('the terminal report card', () => {
  it('shows a published report on the Classic card with its rows, totals and percentage', async () => {
    const { report, progress, scored, obtainable, percentage } = publishedReport();
    const student = studentOf(report);
    await navigate(page, `/admin/reports/terminal/${report.id}`);
    const classic = card('CLASSIC');
    await classic.getByText('Third Term Report', { exact: false }).waitFor({ timeout: PAGE_WAIT_MS });
    await classic
      .getByRole('row', { name: /Total Marks Scored/ })
      .getByText(String(scored))
      .waitFor();
    for (const { subjectName } of progress) {
      await classic.getByRole('rowheader', { name: subjectName, exact: true }).waitFor();
    }
    await expect
      .poll(() => classic.getByRole('row', { name: /Total Marks Obtainable/ }).innerText())
      .toContain(String(obtainable));
    expect(await classic.getByRole('row', { name: /^Percentage/ }).innerText()).toContain(`${percentage}%`);
    expect(await classic.innerText()).toContain(`${student.firstName} ${student.lastName}`);
  });

  it('saves the server’s PDF through the download centre where the save dialog says', async () => {
    const { report } = publishedReport();
    const student = studentOf(report);
    const target = join(rig.host.dataHome, 'terminal-report.pdf');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await page.getByRole('button', { name: 'Download PDF' }).click();
    await expect.poll(() => existsSync(target), { timeout: PAGE_WAIT_MS }).toBe(true);
    await expect
      .poll(() => execFileSync('pdfinfo', [target], { encoding: 'utf8' }), { timeout: PAGE_WAIT_MS })
      .toMatch(/Pages:\s+\d/);
    const text = execFileSync('pdftotext', [target, '-'], { encoding: 'utf8' });
    expect(text).toContain(`${student.firstName} ${student.lastName}`);
    expect(text).toContain('Mathematics');
    const record = await hostDoor(rig.host, 'record');
    expect(String(record.dialogs.at(-1)?.defaultPath)).toMatch(/^Terminal-Report-.*\.pdf$/);
  });

  it('prints the card alone, without the top bar or the frame', async () => {
    const { report } = publishedReport();
    const student = studentOf(report);
    await page.evaluate(() => {
      const w = window as unknown as { __printed: number };
      w.__printed = 0;
      window.print = () => void (w.__printed += 1);
    });
    // The words the print must leave out are on the screen: the top bar and the frame's navigation.
    const onScreen = await page.locator('body').innerText();
    const navigation = ['Download PDF', 'Reports & Results', 'Finance & Fees'];
    for (const word of navigation) expect(onScreen).toContain(word);
    // The download's notice sits over the Print button, and stays while the pointer rests on it.
    await page.mouse.move(0, 0);
    await page.getByText(/^Terminal-Report-.*\.pdf downloaded/).waitFor({ state: 'hidden', timeout: PAGE_WAIT_MS });
    await page.getByRole('button', { name: 'Print', exact: true }).click();
    expect(await page.evaluate(() => (window as unknown as { __printed: number }).__printed)).toBe(1);
    // What the browser's print of this page produces, under the print style sheet.
    const pdf = join(rig.host.dataHome, 'printed-card.pdf');
    writeFileSync(pdf, await page.pdf({ format: 'A4' }));
    const printed = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
    expect(printed).toContain(`${student.firstName} ${student.lastName}`);
    expect(printed).toContain('Total Marks Scored');
    for (const word of navigation) expect(printed).not.toContain(word);
  });

  it('shows the Modern and then the Compact card when the school chooses them', async () => {
    const { report, percentage } = publishedReport();
    await setStyle('Modern');
    await navigate(page, `/admin/reports/terminal/${report.id}`);
    await card('MODERN').getByText('Overall', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await card('MODERN').getByText(`${percentage}%`, { exact: true }).first().waitFor();

    await setStyle('Compact');
    await navigate(page, `/admin/reports/terminal/${report.id}`);
    await card('COMPACT').getByText(`${percentage}% overall`, { exact: false }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('publishes a submitted report', async () => {
    const submitted = reports().find((r) => r.data.status === 'SUBMITTED')!;
    await navigate(page, `/admin/reports/terminal/${submitted.id}`);
    await page.getByRole('button', { name: 'Publish', exact: true }).click();
    // The results checks ask for a reason while the student has a score not entered (this term's
    // exam, before it is sat); the reason goes to the ledger with the change.
    const published = page.getByText('Report published', { exact: true }).first();
    const problems = page.getByRole('dialog', { name: 'Problems to check first' });
    await published.or(problems).first().waitFor({ timeout: PAGE_WAIT_MS });
    if (await problems.isVisible()) {
      await problems.getByLabel('Reason for going ahead').fill('The exam is sat at the end of term');
      await problems.getByRole('button', { name: 'Go ahead with this reason' }).click();
      await published.waitFor({ timeout: PAGE_WAIT_MS });
    }
    expect(storage().getRecord('terminal_reports', submitted.id)!.data.status).toBe('REVIEWED');
    await page.getByRole('button', { name: 'Publish', exact: true }).waitFor({ state: 'detached' });
  });
});
