// Staff duties in Chromium through the loopback host, against the stand-in with its clock held inside
// next Monday's 07:00–08:00. The administrator adds a weekly gate duty (Mondays and Wednesdays, lending
// "Scan ID cards at the gate", with a post code and a supervisor's sign-off); the rota and the dated
// duties list it; the printed post code's QR reads back as the stand-in's token. The teacher reports the
// duty complete from /teacher/duties, the administrator disputes it with a note under "To sign off", and
// during Wednesday's duty the gate-officers panel shows the teacher.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import jsQR from 'jsqr';
import { PNG } from 'pngjs';
import type { Page } from 'playwright-core';
import { DUTY_ASSIGNMENTS, STAFF_DUTIES } from '../../server/src/shared/dutyRules';
import { capturePrints, printedPages } from '../support/printCapture';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let admin: Page;

const TITLE = 'Morning gate';
const DAY_MS = 86_400_000;
const storage = () => rig.server.services.storage;
const toast = (p: Page, text: string) => p.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const key = (ms: number) => new Date(ms).toISOString().slice(0, 10);
const shortDate = (dateKey: string) =>
  new Date(`${dateKey}T00:00:00Z`).toLocaleDateString('en-GB', {
    weekday: 'short',
    day: 'numeric',
    month: 'short',
    timeZone: 'UTC',
  });

const todayMs = Date.parse(`${key(Date.now())}T00:00:00Z`);
const MONDAY = key(todayMs + ((8 - new Date(todayMs).getUTCDay()) % 7 || 7) * DAY_MS);
const UNTIL = key(Date.parse(`${MONDAY}T00:00:00Z`) + 9 * DAY_MS);

let teacherName = '';
let supervisorId = '';

const ownDuties = () =>
  storage()
    .listLive({ collection: STAFF_DUTIES, schoolId: rig.server.demo!.schoolId, where: [], offset: 0, limit: 10_000 })
    .items.filter((d) => d.data.title === TITLE);

beforeAll(async () => {
  rig = await startSchoolRig();
  const demo = rig.server.demo!;
  const teacher = storage().getRecord('teachers', demo.teacherIds[0])!.data;
  teacherName = `${teacher.firstName} ${teacher.lastName}`;
  supervisorId = demo.teacherIds[2];
  // Half past seven in Lagos (an hour ahead of UTC), during the duty.
  await rig.faults({ clockMs: Date.parse(`${MONDAY}T06:30:00Z`) });
  ({ page: admin } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(admin, 'admin');
  await navigate(admin, '/admin/staff/duties');
  await admin.getByRole('heading', { name: 'Staff Duties' }).waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('the administrator', () => {
  it('adds a weekly gate duty, which the rota and the dated duties list', async () => {
    await admin.getByRole('button', { name: 'New Duty' }).click();
    const dialog = admin.getByRole('dialog', { name: 'Assign Duty' });
    await dialog.getByRole('tab', { name: 'Every week' }).click();
    const staff = dialog.getByRole('combobox', { name: 'Staff' });
    await staff.locator(`option[value="${rig.server.demo!.teacherIds[0]}"]`).waitFor({ state: 'attached' });
    await staff.selectOption(rig.server.demo!.teacherIds[0]);
    await dialog.getByRole('textbox', { name: 'Title' }).fill(TITLE);
    await dialog.getByRole('textbox', { name: 'Location' }).fill('Main Gate');
    await dialog.getByRole('checkbox', { name: 'Mon', exact: true }).check();
    await dialog.getByRole('checkbox', { name: 'Wed', exact: true }).check();
    await dialog.getByLabel('From', { exact: true }).fill(MONDAY);
    await dialog.getByLabel('Until', { exact: true }).fill(UNTIL);
    await dialog.getByLabel('Start', { exact: true }).fill('07:00');
    await dialog.getByLabel('End', { exact: true }).fill('08:00');
    await dialog.getByRole('checkbox', { name: /^Scan the code at the post/ }).check();
    await dialog.getByRole('checkbox', { name: /^Supervisor confirms it/ }).check();
    await dialog.getByText('Choose a supervisor to sign it off.').waitFor();
    expect(await dialog.getByRole('button', { name: 'Add to rota' }).isDisabled()).toBe(true);
    await dialog.getByRole('checkbox', { name: /^Scan ID cards at the gate/ }).check();
    const supervisor = dialog.getByRole('combobox', { name: 'Supervisor' });
    expect(await supervisor.locator(`option[value="${rig.server.demo!.teacherIds[0]}"]`).count()).toBe(0);
    await supervisor.selectOption(supervisorId);
    await dialog.getByRole('button', { name: 'Add to rota' }).click();
    await toast(admin, 'Added to the weekly rota.');

    await admin.getByRole('tab', { name: 'Weekly rota' }).click();
    const rotaRow = admin.getByRole('row').filter({ hasText: TITLE });
    await rotaRow.getByText('Can: Scan ID cards at the gate').waitFor({ timeout: PAGE_WAIT_MS });
    expect(await rotaRow.textContent()).toContain('Mon, Wed · 07:00–08:00');

    await admin.getByRole('tab', { name: 'Duties', exact: true }).click();
    const dated = admin.getByRole('row').filter({ hasText: TITLE });
    await dated.first().waitFor({ timeout: PAGE_WAIT_MS });
    await admin
      .getByRole('row')
      .filter({ hasText: `${shortDate(MONDAY)} · 07:00` })
      .first()
      .waitFor();
    expect(await dated.count()).toBe(4);
    // A dated duty of a weekly duty prints no code of its own.
    expect(await dated.getByRole('button', { name: 'Post code' }).count()).toBe(0);
  });

  it("prints the post code, whose QR is the stand-in's token", async () => {
    await capturePrints(admin);
    await admin.getByRole('tab', { name: 'Weekly rota' }).click();
    await admin.getByRole('row').filter({ hasText: TITLE }).getByRole('button', { name: 'Post code' }).click();
    const [{ html: printed }] = await printedPages(admin);
    expect(printed).toContain(`<h2>${TITLE}</h2>`);
    expect(printed).toContain('Scan with the QEN staff app to start and finish this duty.');
    const src = /<img src="data:image\/png;base64,([^"]+)"/.exec(printed)![1];
    const png = PNG.sync.read(Buffer.from(src, 'base64'));
    const token = storage()
      .listLive({ collection: DUTY_ASSIGNMENTS, schoolId: rig.server.demo!.schoolId, where: [], offset: 0, limit: 100 })
      .items.find((a) => a.data.title === TITLE)!.data.postToken;
    expect(jsQR(new Uint8ClampedArray(png.data), png.width, png.height)?.data).toBe(token);
  });
});

describe('the teacher and the sign-off', () => {
  it('the teacher reports the running duty complete', async () => {
    const monday = ownDuties().find((d) => String(d.data.date).startsWith(MONDAY))!;
    const res = await fetch(`${rig.server.controlUrl}/__test/duty-evidence`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ dutyId: monday.id, phase: 'start', at: `${MONDAY}T06:02:00Z`, methods: ['POST_QR'] }),
    });
    expect(res.status).toBe(200);

    // The host serves one page at a time: the administrator's leaves while the teacher works.
    await admin.context().close();
    const { context, page: teacher } = await rig.openApp({ as: 'teacher' });
    await rig.signInToRoot(teacher, 'teacher');
    await navigate(teacher, '/teacher/duties');
    const row = teacher.getByRole('listitem', { name: `${TITLE} ${shortDate(MONDAY)}` });
    await row.getByText('In Progress').waitFor({ timeout: PAGE_WAIT_MS });
    await row.getByRole('button', { name: 'Report' }).click();
    const dialog = teacher.getByRole('dialog', { name: TITLE });
    await dialog.getByRole('textbox', { name: 'Notes on how this duty went (optional)' }).fill('Gate kept clear.');
    await dialog.getByRole('button', { name: 'Mark Complete' }).click();
    await dialog.waitFor({ state: 'detached' });
    await row.getByText('Completed').waitFor({ timeout: PAGE_WAIT_MS });
    await row.getByText('Gate kept clear.').waitFor();
    await context.close();
  });

  it('the administrator disputes it with a note', async () => {
    ({ page: admin } = await rig.openApp({ as: 'admin' }));
    await rig.signInToRoot(admin, 'admin');
    await navigate(admin, '/admin/staff/duties');
    await admin.getByRole('tab', { name: /^To sign off \(\d+\)$/ }).click();
    const item = admin.getByRole('listitem', { name: `${TITLE} · ${teacherName}` });
    await item.getByText('Gate kept clear.').waitFor({ timeout: PAGE_WAIT_MS });
    const dispute = item.getByRole('button', { name: 'Dispute' });
    expect(await dispute.isDisabled()).toBe(true);
    await item.getByRole('textbox', { name: 'Note (needed to dispute)' }).fill('Nobody at the gate at 07:40.');
    await dispute.click();
    await toast(admin, 'Duty disputed.');
    await item.waitFor({ state: 'detached' });
    await admin.getByRole('tab', { name: 'Duties', exact: true }).click();
    await admin.getByText('Disputed: Nobody at the gate at 07:40.').waitFor({ timeout: PAGE_WAIT_MS });
  });

  it("sees the teacher among the gate officers during Wednesday's duty", async () => {
    await rig.faults({ clockMs: Date.parse(`${MONDAY}T06:30:00Z`) + 2 * DAY_MS });
    await navigate(admin, '/gate-officers-test');
    await admin
      .getByRole('list', { name: 'Current gate officers' })
      .getByText(`${teacherName} while on their weekly duty`)
      .waitFor({ timeout: PAGE_WAIT_MS });
  });
});
