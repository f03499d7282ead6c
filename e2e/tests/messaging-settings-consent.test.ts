// Parent messaging in Chromium through the loopback host, against the stand-in, on one signed-in page.
// Settings → Messaging: the school's own number is connected and chosen with "WhatsApp, then SMS";
// the webhook lines name the server and the school's verify token; "Check with Meta" approves the
// waiting template; a test message reaches the log, and "Failed only" narrows it; consent is
// recorded for every number but the parent-decided ones. Then the consent panel for one student:
// a number ticks and unticks, a parent-decided one stays disabled. Last, the access token is found
// nowhere in clear: not in the stand-in's database and not in anything it wrote to its output.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import {
  WHATSAPP_CONSENTS,
  guardianNumbers,
  loadConfig,
  saveConsent,
} from '../../server/src/features/messaging/messagingRecords';
import { navigate, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

const TOKEN = 'EAAGe2eTokenNeverInClear7c41d9';

let rig: SchoolRig;
let context: BrowserContext;
let page: Page;
let schoolId: string;
const output: string[] = [];
const written = { log: console.log, error: console.error, warn: console.warn };

beforeAll(async () => {
  // Everything the stand-in (in this process) prints is kept, to be searched for the token.
  for (const name of ['log', 'error', 'warn'] as const) {
    console[name] = (...args: unknown[]) => {
      output.push(args.map(String).join(' '));
      written[name](...args);
    };
  }
  rig = await startSchoolRig();
  ({ context, page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  schoolId = rig.server.demo!.schoolId;
});

afterAll(async () => {
  Object.assign(console, written);
  await context?.close();
  await rig?.stop();
});

const storage = () => rig.server.services.storage;
const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

describe('messaging settings', () => {
  const section = () => page.locator('[data-section="messaging"]');

  it('connects and chooses the own number, checks templates, sends a test and records consent', async () => {
    await navigate(page, '/admin/settings');
    const index = page.getByRole('navigation', { name: 'Settings sections' });
    await index.waitFor({ timeout: PAGE_WAIT_MS });
    await index.getByRole('button', { name: 'Messaging', exact: true }).click();
    await section().getByText('No number of your own is connected.').waitFor({ timeout: PAGE_WAIT_MS });
    const notApproved = section().getByText(/message\(s\) are not approved yet/);
    expect(await notApproved.textContent()).toMatch(/^1 message\(s\)/);

    // Connect the school's own number.
    await section().getByRole('button', { name: "Connect your school's number" }).click();
    const connect = section().getByRole('button', { name: 'Connect number' });
    await section().getByLabel('Phone number ID').fill('109876543210987');
    await section().getByLabel('WhatsApp Business account ID').fill('204060801234567');
    expect(await connect.isDisabled()).toBe(true);
    await section().getByLabel('Access token').fill(`  ${TOKEN} `);
    await connect.click();
    await toast("Your school's WhatsApp number is connected.");
    const verifyToken = loadConfig(storage(), schoolId).webhookVerifyToken;
    await section().getByText(`Callback URL: ${rig.server.url}/webhooks/whatsapp`, { exact: true }).waitFor();
    await section().getByText(`Verify token: ${verifyToken}`, { exact: true }).waitFor();
    await section()
      .getByText(/^No app secret saved/)
      .waitFor();

    // Choose it, with WhatsApp first and SMS as the fallback.
    const own = section().getByRole('radio', { name: "Your school's own number" });
    await waitUntil(async () => !(await own.isDisabled()), PAGE_WAIT_MS, 'the own number to be choosable');
    await own.check();
    await section().getByRole('radio', { name: 'WhatsApp, then SMS' }).check();
    await section().getByRole('button', { name: 'Save messaging settings' }).click();
    await toast('Messaging settings saved.');
    expect(loadConfig(storage(), schoolId)).toMatchObject({ senderMode: 'SCHOOL_OWNED', channel: 'WHATSAPP_THEN_SMS' });
    await section()
      .getByText(/message\(s\) sent from your number this month\. No limit\.$/)
      .waitFor();

    // Meta approves the waiting template.
    await section().getByRole('button', { name: 'Check with Meta' }).click();
    await toast('Checked with Meta.');
    await notApproved.waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });

    // A test message lands in the log; "Failed only" leaves only the failures.
    const log = section().getByRole('region', { name: 'Recent WhatsApp messages' });
    await section().getByRole('textbox', { name: 'Your own WhatsApp number' }).fill('+234 801 234 5678');
    await section().getByRole('button', { name: 'Send test' }).click();
    await toast('Test message sent to +2348012345678.');
    const testRow = log.getByRole('row').filter({ hasText: '+2348012345678' }).filter({ hasText: 'Test' });
    await testRow.first().waitFor({ timeout: PAGE_WAIT_MS });
    await log.getByRole('checkbox', { name: 'Failed only' }).check();
    await testRow.first().waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    await waitUntil(
      async () => (await log.getByRole('row').filter({ hasText: 'Failed' }).count()) === 2,
      PAGE_WAIT_MS,
      'the two failed messages',
    );
    expect(await log.getByRole('row').count()).toBe(3);

    // Consent for every number, but never over a parent's own choice.
    const phones = new Set(
      rig.server.demo!.studentIds.flatMap((id) =>
        guardianNumbers(storage().getRecord('students', id)!.data).map((g) => g.phone),
      ),
    );
    const decided = storage()
      .listLive({ collection: WHATSAPP_CONSENTS, schoolId, where: [], offset: 0, limit: 10_000 })
      .items.filter((r) => r.data.parentDecided === true);
    expect(decided.length).toBeGreaterThan(0);
    await section()
      .getByRole('button', { name: 'Our enrolment form collects consent: record it for every number' })
      .click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Record consent' }).click();
    await toast(`${phones.size - decided.length} number(s) recorded.`);
    for (const row of decided) {
      expect(storage().getRecord(WHATSAPP_CONSENTS, row.id)!.data).toMatchObject({
        source: row.data.source,
        status: row.data.status,
      });
    }
  });
});

describe("a student's WhatsApp consent", () => {
  it('ticks and unticks a number and keeps a parent-decided number disabled', async () => {
    const studentId = rig.server.demo!.studentIds.find(
      (id) => guardianNumbers(storage().getRecord('students', id)!.data).length > 1,
    )!;
    const [open, parents] = guardianNumbers(storage().getRecord('students', studentId)!.data);
    // The parent chose in the parent app: the school may not change it.
    saveConsent(storage(), schoolId, {
      phone: parents.phone,
      status: 'OPTED_OUT',
      source: 'PARENT_APP',
      decidedAt: new Date().toISOString(),
      parentDecided: true,
    });
    saveConsent(storage(), schoolId, {
      phone: open.phone,
      status: 'OPTED_OUT',
      source: 'ADMIN_RECORDED',
      decidedAt: new Date().toISOString(),
      parentDecided: false,
    });
    await navigate(page, `/whatsapp-consent-test?student=${studentId}`);
    const panel = page.getByRole('region', { name: 'WhatsApp messages' });
    const box = panel.getByRole('checkbox', { name: new RegExp(`\\+${open.phone}`) });
    await box.waitFor({ timeout: PAGE_WAIT_MS });
    const stored = () => storage().getRecord(WHATSAPP_CONSENTS, `${schoolId}:${open.phone}`)?.data.status;

    expect(await box.isChecked()).toBe(false);
    // The box follows the server's answer, so it is clicked and then read, not checked at once.
    await box.click();
    await waitUntil(() => stored() === 'OPTED_IN', PAGE_WAIT_MS, 'the consent to be stored');
    await waitUntil(async () => (await box.isChecked()) && !(await box.isDisabled()), PAGE_WAIT_MS, 'the box ticked');
    await box.click();
    await waitUntil(() => stored() === 'OPTED_OUT', PAGE_WAIT_MS, 'the consent to be withdrawn');
    await waitUntil(async () => !(await box.isChecked()), PAGE_WAIT_MS, 'the box unticked');

    const locked = panel.getByRole('checkbox', { name: new RegExp(`\\+${parents.phone}`) });
    expect(await locked.isDisabled()).toBe(true);
    await panel.getByText('Only the parent can switch this back on.').waitFor();
  });
});

describe('the access token at rest', () => {
  it('is nowhere in clear in the stand-in’s database or output', () => {
    const database = storage().db.serialize();
    expect(database.includes(Buffer.from(TOKEN))).toBe(false);
    expect(output.some((line) => line.includes(TOKEN))).toBe(false);
    expect(loadConfig(storage(), schoolId).ownNumber?.sealedAccessToken).toBeTruthy();
  });
});
