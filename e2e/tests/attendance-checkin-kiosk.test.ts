// Lesson check-in for one class in Chromium through the loopback host, against the stand-in. On the
// administrator's class page: a third class rep chosen beside the demo's two (the rest disabled) and
// saved; the printed classroom code's QR read back as the stand-in's token; "Print" hands the print a
// page with the class label (which holds markup) escaped; "Save image" saves through the download
// centre with a scripted save dialog; "Set up a screen" gives a link. That link, opened in a fresh
// browser without a session and with the page's clock 2 s before a 30-second boundary, shows the code
// and "New code in 2s" with a QR naming the screen, then a new code at the boundary that the
// stand-in's check accepts; without the server it keeps changing the code and says so; a wrong key or
// none says what is wrong. A class teacher sees only the reps of their own class.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import jsQR from 'jsqr';
import { PNG } from 'pngjs';
import type { BrowserContext, Locator, Page } from 'playwright-core';
import { classroomCodeCounter } from '@qen/contract';
import { checkClassroomScan } from '../../server/src/features/attendance/index';
import { CLASS_REPS, CLASSROOM_QR_CODES, deviceCode } from '../../server/src/features/attendance/classroomCodes';
import { capturePrints, printedPages } from '../support/printCapture';
import { hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let context: BrowserContext;
let page: Page;
let sectionId: string;

const CLASS_NAME = 'JSS 3 <b>Gold</b>';
const LABEL = `${CLASS_NAME} Section A`;

const storage = () => rig.server.services.storage;
const toast = (p: Page, text: string) => p.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

/** The text of a QR image on the page (a PNG data address). */
async function qrText(image: Locator): Promise<string | null> {
  const src = (await image.getAttribute('src')) ?? '';
  const png = PNG.sync.read(Buffer.from(src.slice(src.indexOf(',') + 1), 'base64'));
  return jsQR(new Uint8ClampedArray(png.data), png.width, png.height)?.data ?? null;
}

beforeAll(async () => {
  rig = await startSchoolRig();
  const demo = rig.server.demo!;
  // JSS 3's first section, under a class name with markup in it.
  sectionId = demo.classSectionIds[4];
  const level = storage().getRecord('classes', demo.classIds[2])!;
  storage().saveDocument('classes', level.id, demo.schoolId, { ...level.data, name: CLASS_NAME });
  ({ context, page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, `/admin/classes/${sectionId}/check-in`);
  await page.getByRole('heading', { name: `Lesson check-in · ${LABEL}` }).waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(async () => {
  await context?.close();
  await rig?.stop();
});

describe("the administrator's class page", () => {
  it('chooses a third rep, with the other students disabled, and saves the three', async () => {
    const reps = page.getByRole('region', { name: 'Class reps' });
    const boxes = reps.getByRole('checkbox');
    await reps.getByText('2 of 3 chosen').waitFor({ timeout: PAGE_WAIT_MS });
    await reps.locator('input[type="checkbox"]:not(:checked)').first().check();
    await reps.getByText('3 of 3 chosen').waitFor();
    const states = await boxes.evaluateAll((all) =>
      all.map((box) => ({ checked: (box as HTMLInputElement).checked, disabled: (box as HTMLInputElement).disabled })),
    );
    expect(states.filter((s) => s.checked)).toHaveLength(3);
    expect(states.filter((s) => !s.checked).every((s) => s.disabled)).toBe(true);

    await reps.getByRole('button', { name: 'Save class reps' }).click();
    await toast(page, 'Class reps saved.');
    expect(storage().getRecord(CLASS_REPS, sectionId)?.data.students).toHaveLength(3);
  });

  it("draws the stand-in's token as the classroom code, prints it with the label escaped and saves it", async () => {
    const panel = page.getByRole('region', { name: 'Classroom code' });
    const image = panel.getByRole('img', { name: `Classroom code for ${LABEL}` });
    await image.waitFor({ timeout: PAGE_WAIT_MS });
    expect(await qrText(image)).toBe(storage().getRecord(CLASSROOM_QR_CODES, sectionId)?.data.token);

    // Records what each print call printed.
    await capturePrints(page);
    await panel.getByRole('button', { name: 'Print' }).click();
    const [{ html: printed }] = await printedPages(page);
    expect(printed).toContain('<h2>JSS 3 &lt;b&gt;Gold&lt;/b&gt; Section A</h2>');
    expect(printed).not.toContain('<b>Gold</b>');
    expect(printed).toContain('Teachers: scan this with the QEN staff app to check in.');

    const fileName = `Classroom code - ${LABEL}.png`;
    const target = join(rig.host.dataHome, 'classroom-code.png');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await panel.getByRole('button', { name: 'Save image' }).click();
    await page.locator('li[data-status="completed"]', { hasText: fileName }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(existsSync(target)).toBe(true);
    expect(readFileSync(target).subarray(1, 4).toString()).toBe('PNG');
    expect((await hostDoor(rig.host, 'record')).dialogs.at(-1)).toMatchObject({ kind: 'save', defaultPath: fileName });
  });
});

describe('a classroom screen', () => {
  let link = '';
  let screen: BrowserContext;

  afterAll(() => screen?.close());

  it('is set up from the class page, which gives its link', async () => {
    const panel = page.getByRole('region', { name: 'Classroom screens' });
    await panel.getByRole('button', { name: 'Set up a screen' }).click();
    await toast(page, 'Classroom screen set up.');
    const shown = panel.getByText(/^\/kiosk\/class\//);
    await shown.waitFor();
    link = (await shown.textContent()) ?? '';
    await panel.getByRole('button', { name: 'Add another screen' }).waitFor();
  });

  it('shows the code without a session, changes it at the boundary, and the stand-in accepts the new one', async () => {
    const key = decodeURIComponent(link.split('/').at(-1)!);
    const device = storage()
      .listLive({ collection: 'school_devices', schoolId: rig.server.demo!.schoolId, where: [], offset: 0, limit: 100 })
      .items.find((d) => d.data.key === key)!;
    const boundary = Math.ceil(Date.now() / 30_000) * 30_000 + 300_000;

    screen = await rig.browser.newContext();
    const kiosk = await screen.newPage();
    await kiosk.clock.install({ time: boundary - 10_000 });
    await kiosk.goto(rig.host.launchUrl(link));
    await kiosk.getByRole('heading', { name: LABEL }).waitFor({ timeout: PAGE_WAIT_MS });
    await kiosk.clock.pauseAt(boundary - 2_000);

    const code = kiosk.getByTestId('check-in-code');
    const image = kiosk.getByRole('img', { name: 'Check-in code' });
    const before = deviceCode(key, classroomCodeCounter(boundary - 2_000));
    await kiosk.getByText('New code in 2s', { exact: true }).waitFor();
    await expect.poll(() => code.textContent()).toBe(before);
    await expect.poll(() => qrText(image)).toBe(`SCD1.${device.id}.${before}`);

    await kiosk.clock.runFor(2_000);
    const after = deviceCode(key, classroomCodeCounter(boundary));
    expect(after).not.toBe(before);
    await kiosk.getByText('New code in 30s', { exact: true }).waitFor();
    await expect.poll(() => code.textContent()).toBe(after);
    await expect.poll(() => qrText(image)).toBe(`SCD1.${device.id}.${after}`);
    expect(checkClassroomScan(storage(), `SCD1.${device.id}.${after}`, boundary)).toBe(sectionId);
    expect(checkClassroomScan(storage(), `SCD1.${device.id}.${before}`, boundary + 30_000)).toBeNull();
  });

  it('keeps changing the code without the server, and says what is wrong with a bad link', async () => {
    const kiosk = await screen.newPage();
    await kiosk.route(`${rig.server.url}/graphql`, (route) => route.abort());
    await kiosk.goto(rig.host.launchUrl(link));
    await kiosk
      .getByText('Offline: the code still works, the room name may be missing.')
      .waitFor({ timeout: PAGE_WAIT_MS });
    await kiosk.getByRole('heading', { name: 'Classroom' }).waitFor();
    await expect.poll(() => kiosk.getByTestId('check-in-code').textContent()).toMatch(/^[0-9A-Z]{6}$/);

    await kiosk.unrouteAll();
    await kiosk.goto(rig.host.launchUrl('/kiosk/class/not-a-screen-key-at-all'));
    await kiosk.getByRole('heading', { name: "This screen isn't set up" }).waitFor({ timeout: PAGE_WAIT_MS });
    await kiosk.goto(rig.host.launchUrl('/kiosk/class'));
    await kiosk.getByText('No screen key in the link.').waitFor({ timeout: PAGE_WAIT_MS });
  });
});

describe("the class teacher's page", () => {
  it('shows the reps of their own class and nothing else', async () => {
    const { context: own, page: teacher } = await rig.openApp({ as: 'teacher' });
    try {
      await rig.signInToRoot(teacher, 'teacher');
      await navigate(teacher, `/teacher/class/${rig.server.demo!.classSectionIds[0]}/check-in`);
      await teacher
        .getByRole('region', { name: 'Class reps' })
        .getByText('2 of 3 chosen')
        .waitFor({ timeout: LONG_WAIT_MS });
      expect(await teacher.getByRole('region', { name: 'Classroom code' }).count()).toBe(0);
      expect(await teacher.getByRole('region', { name: 'Classroom screens' }).count()).toBe(0);
    } finally {
      await own.close();
    }
  });
});
