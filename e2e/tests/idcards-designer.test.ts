// The administrator's ID-card pages in Chromium through the loopback host, against the stand-in's demo
// school, on one signed-in page. Student cards: codes are created for every student without one; two
// students picked under "All classes" stay picked when the class filter changes and open the designer,
// whose preview pdf.js draws from the card PDF; a changed size is undone with "Back to the default", a
// changed validity saved as the school's default; an invalid custom size stops every download; the
// three downloads are saved through the download centre and checked with pdfinfo and unzip. "Replace
// card" asks first, and the old code stops matching at the gate. The staff page filters teachers and has
// no gate officers.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { hostDoor, navigate, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const storage = () => rig.server.services.storage;
const cardOf = (id: string) => storage().getRecord('id_cards', id)?.data as { cardText?: string } | undefined;
const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: LONG_WAIT_MS });
const button = (name: string | RegExp) => page.getByRole('button', { name });
const designer = () => page.getByRole('dialog', { name: 'ID card preview' });

async function cardCheck(cardText: string) {
  const res = await fetch(`${rig.server.controlUrl}/__test/card-check`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ cardText }),
  });
  return res.status;
}

/** Saves the next download to `name` in the host's data folder, waits for its row, and answers the path. */
async function download(label: string, fileName: string, name: string): Promise<string> {
  const target = join(rig.host.dataHome, name);
  await hostDoor(rig.host, 'dialog-answers', [target]);
  await designer().getByRole('button', { name: label }).click();
  await page.locator('li[data-status="completed"]', { hasText: fileName }).waitFor({ timeout: LONG_WAIT_MS });
  return target;
}

const pdfInfo = (file: string) => execFileSync('pdfinfo', [file], { encoding: 'utf8' });

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  // Two students of the first class share an admission number, so their files need telling apart.
  const [ada, bola] = rig.server.demo!.studentIds.slice(0, 2);
  for (const [id, change] of [
    [ada, { firstName: 'Ada', lastName: 'Obi', studentId: 'S/01' }],
    [bola, { firstName: 'Bola', lastName: 'Uche', studentId: 'S/01' }],
  ] as const) {
    storage().saveDocument('students', id, schoolId, { ...storage().getRecord('students', id)!.data, ...change });
  }
  await navigate(page, '/admin/students/id-cards');
  // The button reads 0 until the server's list has come.
  await button(/^Create codes for [1-9]\d* without a card$/).waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('student ID cards', () => {
  it('creates codes for every student without one', async () => {
    const label = (await button(/^Create codes for \d+ without a card$/).textContent())!;
    const count = Number(/\d+/.exec(label)![0]);
    expect(count).toBeGreaterThan(100);
    await page.getByRole('region', { name: 'Gate officers' }).waitFor();
    await button(label).click();
    await toast(`Card codes created for ${count} students. Preview and download their cards.`);
    await button('Create codes for 0 without a card').waitFor();
    const withoutCode = rig.server.demo!.studentIds.filter((id) => !cardOf(id)?.cardText);
    // Only the two students marked inactive are left without one.
    expect(withoutCode).toEqual(rig.server.demo!.deactivatedIds);
  });

  it('keeps two picked students across a class change and opens them in the designer', async () => {
    await page.getByRole('checkbox', { name: 'Select Ada Obi' }).check();
    await page.getByRole('checkbox', { name: 'Select Bola Uche' }).check();
    await page.getByRole('combobox', { name: 'Class' }).selectOption({ label: 'JSS 1 A' });
    await button('Preview and download 2 selected cards').click();
    await designer().getByText('Ada Obi (1 of 2)').waitFor({ timeout: PAGE_WAIT_MS });
    await designer().getByRole('img', { name: 'Front of the card' }).waitFor({ timeout: LONG_WAIT_MS });
    await designer().getByRole('img', { name: 'Back of the card' }).waitFor();
    await designer().getByText('The dashed line is where the card is cut.').waitFor();
    // The designer as a person sees it, kept in e2e/test-results/ to look at.
    const kept = fileURLToPath(new URL('../test-results/', import.meta.url));
    mkdirSync(kept, { recursive: true });
    await page.screenshot({ path: `${kept}idcards-designer.png` });
  });

  it('undoes a changed size, stops the downloads while a custom size is out of range, and saves a default', async () => {
    const size = designer().getByRole('combobox', { name: 'Card size' });
    const back = designer().getByRole('button', { name: 'Back to the default' });
    await size.selectOption({ label: 'Large card (CR100) 98.5 × 67 mm' });
    await back.click();
    await back.waitFor({ state: 'detached' });
    expect(await size.inputValue()).toBe('CR80');

    await size.selectOption({ label: 'Custom size' });
    await designer().getByRole('spinbutton', { name: 'Long side (mm)' }).fill('160');
    await designer().getByText('Width must be between 40 and 150 mm.').waitFor();
    for (const name of ['Download card PDF', 'Download A4 sheets', 'Download PNG images']) {
      expect(await designer().getByRole('button', { name }).isDisabled()).toBe(true);
    }
    await back.click();
    expect(await size.inputValue()).toBe('CR80');

    await designer().getByRole('textbox', { name: 'Valid until' }).fill('July 2028');
    await designer().getByRole('button', { name: 'Save as default' }).click();
    await toast("Saved as the school's default card.");
    expect(storage().getRecord('idCardSettings', schoolId)?.data).toMatchObject({ validUntil: 'July 2028' });
    await back.waitFor({ state: 'detached' });
  });

  it('saves the card PDF, the A4 sheets and the PNG images through the download centre', async () => {
    const cards = pdfInfo(await download('Download card PDF', 'student-id-cards-2.pdf', 'cards.pdf'));
    expect(cards).toMatch(/^Pages:\s+4$/m);
    // CR80 with the demo's 3 mm bleed: 91.6 × 60 mm.
    expect(cards).toMatch(/^Page size:\s+259\.6\d* x 170\.0\d* pts/m);

    const sheets = pdfInfo(await download('Download A4 sheets', 'student-id-cards-2-a4.pdf', 'sheets.pdf'));
    expect(sheets).toMatch(/^Pages:\s+2$/m);
    expect(sheets).toMatch(/^Page size:\s+595\.2\d* x 841\.8\d* pts \(A4\)/m);

    const zip = await download('Download PNG images', 'student-id-cards-2-png.zip', 'cards.zip');
    const entries = execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8' }).trim().split('\n');
    expect(entries).toEqual(['S-01_front.png', 'S-01_back.png', 'S-01-2_front.png', 'S-01-2_back.png']);
    expect(execFileSync('unzip', ['-v', zip], { encoding: 'utf8' })).not.toMatch(/Defl/);
    await designer().getByRole('button', { name: 'Close' }).click();
    await designer().waitFor({ state: 'detached' });
  });

  it('asks before replacing a card; the old code then matches nobody at the gate', async () => {
    const ada = rig.server.demo!.studentIds[0];
    const old = cardOf(ada)!.cardText!;
    expect(await cardCheck(old)).toBe(200);
    await page
      .getByRole('row', { name: /Ada Obi/ })
      .getByRole('button', { name: 'Replace card' })
      .click();
    const ask = page.getByRole('alertdialog');
    await ask.getByText("Replace Ada Obi's card? The card they have now will stop working at the gate.").waitFor();
    await ask.getByRole('button', { name: 'Replace the card' }).click();
    await toast('New card code created. Download and print the new card.');
    await waitUntil(() => cardOf(ada)?.cardText !== old, PAGE_WAIT_MS, 'the new code');
    expect(await cardCheck(old)).toBe(404);
    expect(await cardCheck(cardOf(ada)!.cardText!)).toBe(200);
  });
});

describe('staff ID cards', () => {
  it('lists the teachers alone under "Teachers", without the gate officers', async () => {
    await navigate(page, '/admin/staff/id-cards');
    await page.getByRole('heading', { name: 'Staff ID Cards' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('row', { name: /Tunde Bakare/ }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('combobox', { name: 'Staff' }).selectOption({ label: 'Teachers' });
    await page.getByRole('row', { name: /Tunde Bakare/ }).waitFor({ state: 'detached' });
    // The header row and the ten teachers.
    await waitUntil(async () => (await page.getByRole('row').count()) === 11, PAGE_WAIT_MS, 'ten teachers');
    await button('Preview and download 10 cards').waitFor();
    expect(await page.getByRole('region', { name: 'Gate officers' }).count()).toBe(0);
  });
});
