// School continuity in Chromium through the loopback host, against the stand-in, with the page's clock
// under the test's control: the administrator's computer loses the internet and after 15 minutes the
// banner offers a "No internet" incident; the whole incident runs offline (ticks, a note, an added
// item, marked over, closed with two recovery items open), each change kept on this computer; back
// online the sync sends it and a teacher who may manage incidents sees its log marked written offline.
// The PDF record lands through the download centre; a school step added in Settings joins the next
// INTERNET incident; a staff-shortage incident plans cover for an absent teacher.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHost, type LoopbackHost } from '../support/host';
import { untilPageOffline } from '../support/offlineSave';
import {
  advanceUntil,
  hostDoor,
  navigate,
  openAdminHome,
  pageSql,
  signInOnHost,
  startSchoolRig,
  waitUntil,
  type SchoolRig,
} from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const SAVED_HERE = '. Saved on this computer. It is sent to the server with the next sync.';
const TITLE = 'Line down at the office';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let hostB: LoopbackHost | null = null;
let serverId = '';
let db: string;

const storage = () => rig.server.services.storage;
const incidentsOnServer = () =>
  storage()
    .listLive({ collection: 'continuity_incidents', schoolId, where: [], offset: 0, limit: 1000 })
    .items.map((r) => ({ ...r.data, id: r.id }) as Record<string, any>);
const toast = (text: string, on: Page = page) =>
  on
    .locator('[data-sonner-toast]')
    .filter({ has: on.getByText(text, { exact: true }) })
    .first()
    .waitFor({ timeout: PAGE_WAIT_MS });
const banner = () => page.getByRole('status').filter({ hasText: 'No internet for 15 minutes or more.' });
const dialog = (name: string) => page.getByRole('dialog', { name, exact: true });
const panel = (name: string) => page.getByRole('region', { name, exact: true });

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  await openAdminHome(page);
});

afterAll(async () => {
  await hostB?.stop();
  await rig?.stop();
});

describe('the incidents list', () => {
  it('shows the closed demo incidents, a start window for an unknown kind and a missing incident', async () => {
    await navigate(page, '/admin/continuity');
    await page.getByRole('link', { name: 'Power cut after the transformer fault' }).waitFor({ timeout: LONG_WAIT_MS });
    await page.getByText('Nothing is going on.').waitFor();
    // The template with the school's own steps is kept for offline starts once the server has answered.
    await waitUntil(
      () => page.evaluate((key) => localStorage.getItem(key) !== null, `continuity:template:${schoolId}`),
      PAGE_WAIT_MS,
      'the stored checklist template',
    );

    await navigate(page, '/admin/continuity?start=BOGUS');
    const start = dialog('Start an incident');
    await start.waitFor();
    for (const box of await start.getByRole('checkbox').all()) expect(await box.isChecked()).toBe(false);
    expect(await start.getByRole('button', { name: 'Start' }).isDisabled()).toBe(true);
    await start.getByRole('button', { name: 'Cancel' }).click();

    await navigate(page, '/admin/continuity/not-on-this-computer');
    await page.getByText("That incident isn't on this computer.").waitFor();
    await page.getByRole('button', { name: 'Back to incidents' }).click();
    await page.waitForURL(/\/admin\/continuity$/);
  });
});

describe('an incident run offline', () => {
  it('is offered by the banner after 15 minutes offline and started with "No internet" ticked', async () => {
    await openAdminHome(page);
    await rig.faults({ probesDown: true });
    await untilPageOffline(page);
    // Every screen probes on its own; a few more rounds and the banner's own check has failed too.
    await page.clock.fastForward(30_000);
    expect(await banner().count()).toBe(0);
    // Someone keeps working meanwhile, so the idle lock stays away: a mouse move every five minutes.
    for (let step = 0; step < 4; step += 1) {
      await page.mouse.move(20 + step, 20);
      await page.clock.fastForward(step < 3 ? 300_000 : 30_000);
    }
    // On a busy machine the banner's own check may have failed a round later than the frame's.
    await advanceUntil(page, () => banner().isVisible(), 'the banner');

    await banner().getByRole('button', { name: 'Start an incident' }).click();
    const start = dialog('Start an incident');
    await start.waitFor({ timeout: PAGE_WAIT_MS });
    expect(await start.getByRole('checkbox', { name: 'No internet' }).isChecked()).toBe(true);
    await start.getByLabel('Title').fill(TITLE);
    await start.getByLabel('First note').fill('Router lights are off since 7:40.');
    await start.getByRole('button', { name: 'Start' }).click();
    await toast(`Incident started${SAVED_HERE}`);
    await page.getByRole('heading', { name: TITLE }).waitFor({ timeout: PAGE_WAIT_MS });
    // The incident's screen checks the connection on its own, from its first probes.
    await advanceUntil(
      page,
      () => page.getByText('No connection: changes are kept on this computer.', { exact: false }).isVisible(),
      'the screen to find the connection gone',
    );
  });

  it('takes ticks, a note, an added item, "Mark over" and "Close" with two recovery items open', async () => {
    const during = panel('During the incident');
    // The boxes show the record as saved, so each is clicked and then read back.
    const registers = during.getByRole('checkbox', {
      name: 'Keep marking registers on the desktop (they are saved on the computer)',
    });
    await registers.click();
    await toast(`Ticked${SAVED_HERE}`);
    await expect.poll(() => registers.isChecked()).toBe(true);
    await page
      .getByPlaceholder('What happened, what was decided, what was checked')
      .fill('Provider says a cable is cut.');
    await page.getByRole('button', { name: 'Add to log' }).click();
    await toast(`Note added${SAVED_HERE}`);
    await page.getByText('not sent yet').first().waitFor();

    await during.getByRole('button', { name: 'Add an item' }).click();
    const add = dialog('Add an item: During the incident');
    await add.getByLabel('Item').fill('Ask the bursar for the spare router');
    await add.getByRole('button', { name: 'Save' }).click();
    await toast(`Item added${SAVED_HERE}`);
    await during.getByText('Ask the bursar for the spare router').waitFor();

    await page.getByRole('button', { name: 'Mark over' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Start recovery' }).click();
    await toast(`Recovery started${SAVED_HERE}`);

    const recovery = panel('Recovery');
    const boxes = recovery.getByRole('checkbox');
    const count = await boxes.count();
    expect(count).toBeGreaterThanOrEqual(3);
    for (let i = 0; i < count - 2; i += 1) {
      await boxes.nth(i).click();
      await toast(`Ticked${SAVED_HERE}`);
      await expect.poll(() => boxes.nth(i).isChecked()).toBe(true);
    }
    await page.getByText('2 recovery items left').waitFor();

    await page.getByRole('button', { name: 'Close', exact: true }).click();
    const close = dialog('Close the incident');
    await close.getByText('2 recovery items are not ticked. You can still close it.').waitFor();
    expect(await close.getByRole('button', { name: 'Close incident' }).isDisabled()).toBe(true);
    await close.getByLabel('Summary').fill('The line was cut by road works. Registers stayed on the desktop.');
    await close.getByRole('button', { name: 'Close incident' }).click();
    await toast(`Incident closed${SAVED_HERE}`);
    // A closed incident has no controls left. The toast comes with the save, the page's read of the
    // saved record a moment later; "Mark over" went with recovery, so the log's button is the sign.
    await page.getByRole('button', { name: 'Add to log' }).waitFor({ state: 'detached' });
    expect(await page.getByRole('button', { name: 'Mark over' }).count()).toBe(0);
    expect(await page.getByRole('checkbox').first().isDisabled()).toBe(true);
  });

  it('is sent once back online, and a teacher who may manage incidents sees its log written offline', async () => {
    await rig.faults({ probesDown: false });
    await advanceUntil(
      page,
      async () => incidentsOnServer().some((i) => i.title === TITLE && i.status === 'CLOSED'),
      'the incident to reach the server',
      LONG_WAIT_MS,
    );
    // Every queued change of the incident was taken: none is left waiting or refused.
    await advanceUntil(
      page,
      async () =>
        (
          await pageSql<{ n: number }>(
            page,
            db,
            "SELECT COUNT(*) AS n FROM sync_log WHERE store_name = 'continuity_incidents' AND status != 'synced'",
          )
        )[0].n === 0,
      'the incident changes to be synced',
    );
    const sent = incidentsOnServer().find((i) => i.title === TITLE)!;
    serverId = sent.id;
    expect(sent.log.every((e: { receivedAt?: string }) => e.receivedAt)).toBe(true);
    expect(
      sent.checklist.filter((i: { phase: string; done: boolean }) => i.phase === 'RECOVERY' && !i.done),
    ).toHaveLength(2);

    hostB = await startHost(rig.server.url);
    const [teacher] = await signInOnHost(rig, hostB, 'teacher');
    await navigate(teacher, `/teacher/admin/continuity/${serverId}`);
    await teacher.getByRole('heading', { name: TITLE }).waitFor({ timeout: LONG_WAIT_MS });
    await teacher.getByText('Provider says a cable is cut.').waitFor();
    await expect.poll(() => teacher.getByText('written offline', { exact: true }).count()).toBeGreaterThan(3);
    await teacher.context().close();
  });

  it('saves the PDF record through the download centre', async () => {
    await navigate(page, `/admin/continuity/${serverId}`);
    await page.getByRole('heading', { name: TITLE }).waitFor({ timeout: LONG_WAIT_MS });
    const target = join(rig.host.dataHome, 'continuity-record.pdf');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await page.getByRole('button', { name: 'PDF record' }).click();
    await advanceUntil(page, async () => existsSync(target), 'the PDF record to be saved');
    const read = () => {
      try {
        return execFileSync('pdftotext', ['-layout', target, '-'], { encoding: 'utf8' });
      } catch {
        return '';
      }
    };
    await expect.poll(read, { timeout: PAGE_WAIT_MS }).toContain('Page 1 of');
    const text = read();
    for (const part of ['[x]', 'Checklist: Recovery', 'written offline (device time)', TITLE])
      expect(text).toContain(part);
    const record = await hostDoor(rig.host, 'record');
    expect(String(record.dialogs.at(-1)?.defaultPath)).toContain('continuity-Line-down-at-the-office.pdf');
  });
});

describe('settings and cover', () => {
  it('adds a school step for INTERNET in Settings that the next INTERNET incident lists', async () => {
    const STEP = 'Check the backup 4G router in the bursary';
    await navigate(page, '/admin/settings');
    const settings = page.getByRole('region', { name: 'Continuity checklists' });
    await settings.getByRole('button', { name: 'Add an item' }).click({ timeout: LONG_WAIT_MS });
    const editor = dialog('Add an item');
    await editor.getByLabel('Item').fill(STEP);
    await editor.getByRole('button', { name: 'Save' }).click();
    await toast('Saved');
    await settings.getByText(STEP).waitFor();

    await navigate(page, '/admin/continuity');
    await waitUntil(
      () =>
        page.evaluate(({ key, step }) => (localStorage.getItem(key) ?? '').includes(step), {
          key: `continuity:template:${schoolId}`,
          step: STEP,
        }),
      PAGE_WAIT_MS,
      'the template with the new step',
    );
    await page.getByRole('button', { name: 'Start an incident' }).click();
    const start = dialog('Start an incident');
    await start.getByRole('checkbox', { name: 'No internet' }).check();
    await start.getByRole('button', { name: 'Start' }).click();
    await toast(`Incident started${SAVED_HERE}`);
    await panel('During the incident').getByText(STEP).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('plans cover for an absent teacher of a staff-shortage incident', async () => {
    const teacher = storage().getRecord('teachers', rig.server.demo!.teacherIds[3])!.data;
    const name = `${teacher.firstName} ${teacher.lastName}`;
    await navigate(page, '/admin/continuity');
    await page.getByRole('button', { name: 'Start an incident' }).click();
    const start = dialog('Start an incident');
    await start.getByRole('checkbox', { name: 'Staff shortage' }).check();
    await start.getByRole('button', { name: 'Start' }).click();
    await toast(`Incident started${SAVED_HERE}`);
    await page.getByRole('heading', { name: 'Staff shortage' }).waitFor({ timeout: PAGE_WAIT_MS });

    await page.getByRole('button', { name: 'Edit' }).click();
    const edit = dialog('What this incident affects');
    await edit.getByRole('checkbox', { name, exact: true }).check();
    await edit.getByRole('button', { name: 'Save' }).click();
    await toast(`Saved${SAVED_HERE}`);
    await panel('Affected').getByRole('button', { name: 'Plan cover' }).click();
    await page.getByRole('dialog', { name: /^Cover (for |plan)/ }).waitFor({ timeout: PAGE_WAIT_MS });
  });
});
