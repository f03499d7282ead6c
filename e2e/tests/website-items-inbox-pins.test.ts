// The website's items, inbox and result checker cards in Chromium through the loopback host, against the
// stand-in's demo school. The administrator switches an event onto the website and off again (the
// stand-in's flag follows); goes through an inbox of more than thirty submissions sent through the public
// form, page by page, changing one's status and saving a note; generates five cards, saves their CSV and
// prints them in the hidden frame; then sees a card used on the public "/results" page counted against its
// student, and disables the batch so that "/results" refuses the card.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { capturePrints, capturedPrints, printedPages } from '../support/printCapture';
import { hostDoor, navigate, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const FORMS_SENT = 31;
const storage = () => rig.server.services.storage;
const side = (name: string) => page.getByRole('button', { name, exact: true });
const adminGql = async <T = Record<string, any>>(query: string, variables: Record<string, unknown> = {}) =>
  rig.graphql<T>(query, variables, await rig.tokenOf('admin'));
const postJson = (path: string, body: unknown) =>
  fetch(`${rig.server.url}${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  const subdomain = String(storage().getRecord('school_websites', schoolId)!.data.subdomain);
  // One after another, so each is newer than the one before.
  for (let i = 1; i <= FORMS_SENT; i += 1) {
    const res = await postJson(`/website-forms/${subdomain}`, {
      type: 'CONTACT',
      name: `Parent ${i}`,
      phone: `0802000${String(i).padStart(4, '0')}`,
      subject: `Question ${i}`,
      message: `Message number ${i}.`,
    });
    expect(res.status).toBe(201);
  }
  ({ page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/website/items');
  await page.getByRole('heading', { name: 'On the website' }).waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('what the website shows', () => {
  it('switches an event onto the website and back, and the stand-in follows', async () => {
    const { websiteItems } = await adminGql<{ websiteItems: Array<{ id: string; title: string; isPublic: boolean }> }>(
      'query { websiteItems(kind: EVENT) { id title isPublic } }',
    );
    const once = (title: string) => websiteItems.filter((e) => e.title === title).length === 1;
    const event = websiteItems.find((e) => !e.isPublic && once(e.title))!;
    const flag = () => storage().getRecord('website_visibility', `EVENT:${event.id}`)?.data.isPublic === true;

    await page.getByRole('tab', { name: 'Events' }).click();
    const row = page.getByRole('listitem', { name: event.title, exact: true });
    await row.getByRole('checkbox', { name: 'Hidden' }).click({ timeout: PAGE_WAIT_MS });
    await row.getByRole('checkbox', { name: 'On website' }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(flag()).toBe(true);
    await row.getByRole('checkbox', { name: 'On website' }).click();
    await row.getByRole('checkbox', { name: 'Hidden' }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(flag()).toBe(false);
  });
});

describe('the inbox', () => {
  const cards = () => page.getByRole('list', { name: 'Submissions' }).getByRole('listitem');
  const stored = (subject: string) =>
    (
      storage()
        .db.prepare(
          `SELECT data FROM records WHERE collection = 'site_submissions' AND json_extract(data, '$.subject') = ?`,
        )
        .get(subject) as { data: string }
    ).data;

  it('shows the new ones in the pill and pages the submissions 30 at a time', async () => {
    const { schoolSiteSubmissions: all } = await adminGql<{
      schoolSiteSubmissions: { total: number; newCount: number };
    }>('query { schoolSiteSubmissions(page: 1, limit: 30) { total newCount } }');
    expect(all.total).toBeGreaterThan(30);
    await side('Inbox').click();
    await page.getByRole('heading', { name: `Inbox ${all.newCount} new` }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText(`${all.total} in total`).waitFor();
    await cards().first().waitFor();
    expect(await cards().count()).toBe(30);
    expect(await cards().first().getAttribute('aria-label')).toBe(`Question ${FORMS_SENT}`);

    await page.getByRole('button', { name: 'Older' }).click();
    await page.getByRole('listitem', { name: 'Question 1', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await cards().count()).toBe(all.total - 30);
    expect(await page.getByRole('button', { name: 'Older' }).isDisabled()).toBe(true);
    await page.getByRole('button', { name: 'Newer' }).click();
    await page
      .getByRole('listitem', { name: `Question ${FORMS_SENT}`, exact: true })
      .waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('changes a submission’s status and saves a private note', async () => {
    const subject = `Question ${FORMS_SENT}`;
    const card = page.getByRole('listitem', { name: subject, exact: true });
    await card.getByRole('combobox').selectOption('CONTACTED');
    await waitUntil(() => JSON.parse(stored(subject)).status === 'CONTACTED', PAGE_WAIT_MS, 'the status to be stored');
    await card.getByText('Contacted', { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

    const note = card.getByRole('textbox', { name: 'Private note (only your staff see this)' });
    await note.fill('Rang back on Tuesday.');
    await card.getByRole('button', { name: 'Save note' }).click();
    await waitUntil(
      () => JSON.parse(stored(subject)).staffNote === 'Rang back on Tuesday.',
      PAGE_WAIT_MS,
      'the note to be stored',
    );
    await waitUntil(
      () => card.getByRole('button', { name: 'Save note' }).isDisabled(),
      PAGE_WAIT_MS,
      'the note to be saved',
    );
  });
});

describe('result checker cards', () => {
  const LABEL = 'Journey cards';
  let batch = '';
  let serial = '';
  let pin = '';
  const batchRow = () => page.getByRole('row').filter({ hasText: LABEL });
  const check = () => {
    const report = storage()
      .db.prepare(
        `SELECT json_extract(data, '$.studentId') AS student FROM records
         WHERE collection = 'terminal_reports' AND json_extract(data, '$.status') = 'REVIEWED' LIMIT 1`,
      )
      .get() as { student: string };
    const student = storage().getRecord('students', report.student)!.data;
    return {
      student,
      answer: postJson('/results', { studentId: String(student.studentId), serial, pin }),
    };
  };

  it('generates five cards and shows them once', async () => {
    await side('Result PINs').click();
    await page.getByRole('heading', { name: 'Result checker PINs' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText('The result checker is switched off on your website.', { exact: false }).waitFor();
    await page.getByRole('spinbutton', { name: 'How many cards' }).fill('5');
    await page.getByRole('textbox', { name: /^Label/ }).fill(LABEL);
    await page.getByRole('button', { name: 'Generate' }).click();
    await page.getByRole('heading', { name: `5 new cards — ${LABEL}` }).waitFor({ timeout: LONG_WAIT_MS });

    const shown = page.getByRole('list', { name: 'Cards' }).getByRole('listitem');
    expect(await shown.count()).toBe(5);
    const first = await shown.first().innerText();
    serial = /Serial: (\S+)/.exec(first)![1];
    pin = /PIN: ([\d ]+)/.exec(first)![1].replace(/ /g, '');
    expect(pin).toMatch(/^\d{12}$/);
    batch = String(storage().getRecord('result_pins', serial)!.data.batch);
    await batchRow().waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('saves the CSV as "<batch>.csv" through the download centre', async () => {
    const target = join(rig.host.dataHome, 'cards.csv');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await page.getByRole('button', { name: 'Download CSV' }).click();
    await page.locator('li[data-status="completed"]', { hasText: `${batch}.csv` }).waitFor({ timeout: PAGE_WAIT_MS });
    const lines = readFileSync(target, 'utf8').split('\n');
    expect(lines[0]).toBe('"School","Website","Serial","PIN"');
    expect(lines).toHaveLength(6);
    expect(lines.some((line) => line.endsWith(`"${serial}","${pin}"`))).toBe(true);
  });

  it('prints the cards once in the hidden frame, which is gone afterwards', async () => {
    await capturePrints(page);
    await page.getByRole('button', { name: 'Print cards' }).click();
    const [printed] = await printedPages(page);
    expect(printed.top).toBe(false);
    expect(printed.html).toContain('Result checker card');
    expect(printed.html).toContain(`PIN: ${pin.replace(/(\d{4})(?=\d)/g, '$1 ')}`);
    await page.waitForFunction(() => document.querySelectorAll('iframe[aria-hidden="true"]').length === 0, null, {
      timeout: PAGE_WAIT_MS,
    });
    expect(await capturedPrints(page)).toHaveLength(1);
  });

  it('drops the PINs on "Done"', async () => {
    await page.getByRole('button', { name: 'Done' }).click();
    await page.getByRole('button', { name: 'Generate' }).waitFor();
    expect(await page.getByText(`Serial: ${serial}`).count()).toBe(0);
  });

  it('shows a card used through "/results" against its student', async () => {
    const { student, answer } = check();
    expect((await answer).status).toBe(200);
    await batchRow().getByRole('button', { name: LABEL }).click();
    const cardsOf = page.getByRole('region', { name: `Cards of ${LABEL}` });
    const used = cardsOf.getByRole('row').filter({ hasText: serial });
    await used.getByText('1 / 5').waitFor({ timeout: PAGE_WAIT_MS });
    const name = `${student.firstName} ${student.lastName} (${String(student.studentId).toUpperCase()})`;
    await used.getByText(name).waitFor();
  });

  it('disables the batch, after which "/results" refuses the card', async () => {
    await batchRow().getByRole('button', { name: 'Disable' }).click();
    await batchRow().getByText('Disabled', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const refused = await check().answer;
    expect(refused.status).toBe(403);
    expect(((await refused.json()) as { code: string }).code).toBe('CARD_DISABLED');
  });
});
