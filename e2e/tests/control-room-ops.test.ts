// The Control Room in Chromium through the loopback host, against the stand-in: the administrator reads
// the demo school's day by group with its tiles and live line, works one item through its window (owner,
// deadline, note, started, done, reopened, closed unfixed), assigns a cover teacher to a lesson of the
// teacher away, and with the stand-in's clock sees an item go overdue and reach the administrator; a
// teacher finds their own item under "Assigned to you" and starts it with a note.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;

const CHORE = 'The projector in the hall is broken';
const DUTY = 'Gate duty report not handed in';

async function openItem(body: Record<string, unknown>): Promise<string> {
  const res = await fetch(`${rig.server.controlUrl}/__test/ops-item`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ schoolId: rig.server.demo!.schoolId, ...body }),
  });
  const answer = (await res.json()) as { id?: string; error?: string };
  if (!answer.id) throw new Error(answer.error);
  return answer.id;
}

const itemRecord = (id: string) => rig.server.services.storage.getRecord('ops_items', id)!.data;
const row = (title: string): Locator => page.locator('[data-item]').filter({ hasText: title }).first();
const dialog = () => page.getByRole('dialog');
const toast = (text: string) =>
  page
    .locator('[data-sonner-toast][data-type="success"]')
    .filter({ has: page.getByText(text, { exact: true }) })
    .first()
    .waitFor({ timeout: PAGE_WAIT_MS });

beforeAll(async () => {
  // The demo's Control Room is of the day it was seeded: its overdue registers and the teacher away.
  rig = await startSchoolRig({ seededToday: true });
  await openItem({
    kind: 'MAINTENANCE',
    target: { kind: 'MAINTENANCE' },
    title: CHORE,
    dueAt: new Date(Date.now() + 5 * 3_600_000).toISOString(),
  });
  ({ page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/control-room');
});

afterAll(() => rig?.stop());

describe("the administrator's Control Room", () => {
  it("shows the demo school's day by group, with the tiles and the live line", async () => {
    await row('JSS 1 A: register not taken').waitFor({ timeout: LONG_WAIT_MS });
    const attendance = page.locator('[data-group="ATTENDANCE"]');
    await attendance.getByText('2 overdue').waitFor();
    // How many overdue registers have reached the monitors depends on how long ago the school was seeded.
    await attendance.getByText('Passed to attendance monitors').first().waitFor();
    await page.locator('[data-group="COVER"]').getByText('2 open').waitFor();
    await page.locator('[data-group="STAFF"]').getByText('Obiageli Ekanem is waiting to join as a teacher').waitFor();
    // The registers, and the lessons of the teacher away that have already begun.
    expect(Number(await page.locator('[data-tile="Overdue"] div').first().textContent())).toBeGreaterThanOrEqual(2);
    await page
      .getByText(/Registers taken: \d+ of \d+ · Lessons started with no check-in yet: \d+ · Staff away today: 1/)
      .waitFor();
    expect(await page.getByRole('tab', { name: /Needs attention \(\d+\)/ }).isVisible()).toBe(true);
  });

  it('works an item through its window: owner, deadline, note, started, done, reopened, closed unfixed', async () => {
    await row(CHORE).getByRole('button', { name: 'Details' }).click();
    const window = dialog();
    await window.getByRole('button', { name: 'Change' }).click();
    await window.getByPlaceholder("Type a staff member's name").fill('Musa');
    await window.getByRole('button', { name: /Musa Ibrahim/ }).click();
    await toast('Owner changed');
    await window.getByText('(chosen by the admin)').waitFor();

    const due = new Date(Date.now() + 26 * 3_600_000);
    const two = (n: number) => String(n).padStart(2, '0');
    const local = `${due.getFullYear()}-${two(due.getMonth() + 1)}-${two(due.getDate())}T${two(due.getHours())}:${two(due.getMinutes())}`;
    await window.getByLabel('Deadline').fill(local);
    await window.getByRole('button', { name: 'Save deadline' }).click();
    await toast('Deadline changed');

    await window.getByRole('textbox', { name: 'Note' }).fill('Called the technician.');
    await window.getByRole('button', { name: 'Add note' }).click();
    await toast('Note added');
    await window.getByText('Note: Called the technician.').waitFor();
    await window.getByRole('button', { name: 'Mark in progress' }).click();
    await window.getByRole('button', { name: 'Mark not started' }).waitFor();
    await window.getByRole('button', { name: 'Mark done' }).click();
    await toast('Marked done');
    await window.getByRole('button', { name: 'Close', exact: true }).click();

    await page.getByRole('tab', { name: 'Closed' }).click();
    await row(CHORE).getByRole('button', { name: 'Details' }).click();
    await dialog().getByRole('button', { name: 'Reopen' }).click();
    await toast('Reopened');
    const note = dialog().getByRole('textbox', { name: 'Note' });
    await note.fill('ok');
    expect(await dialog().getByRole('button', { name: 'Close without fixing' }).isDisabled()).toBe(true);
    await note.fill('The hall projector belongs to the church next door.');
    await dialog().getByRole('button', { name: 'Close without fixing' }).click();
    await toast('Closed');
    await dialog().getByRole('button', { name: 'Close', exact: true }).click();
    await page.getByRole('tab', { name: /Needs attention/ }).click();
  });

  it('assigns a cover teacher to a lesson of the teacher away, which closes its item', async () => {
    const cover = page.locator('[data-group="COVER"] [data-item]').first();
    const title = (await cover.locator('strong').first().textContent())!;
    await cover.getByRole('button', { name: 'Assign cover' }).click();
    const window = page.getByRole('dialog', { name: 'Assign a cover teacher' });
    await window.locator('button[aria-pressed]').first().click();
    await window.getByPlaceholder('e.g. Continue from page 42').fill('Continue from page 42');
    await window.getByRole('button', { name: 'Assign' }).click();
    await toast('Cover teacher assigned');
    await page.locator('[data-item]').filter({ hasText: title }).waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    await page.locator('[data-group="COVER"]').getByText('1 open').waitFor();
  });

  it("with the stand-in's clock, sees an item go overdue and then reach the administrator", async () => {
    const lagosNine = Date.parse(`${new Date(Date.now() + 3_600_000).toISOString().slice(0, 10)}T09:00:00+01:00`);
    await rig.faults({ clockMs: lagosNine });
    const id = await openItem({
      kind: 'DUTIES',
      title: DUTY,
      ownerId: rig.server.demo!.teacherIds[0],
      dueAt: new Date(lagosNine + 5 * 60_000).toISOString(),
    });
    const checkAt = async (ms: number) => {
      await rig.faults({ clockMs: ms });
      await page.getByRole('button', { name: 'Check now' }).click();
      await page.getByRole('button', { name: 'Check now' }).waitFor();
    };
    await checkAt(lagosNine + 6 * 60_000);
    await row(DUTY).getByText('Overdue', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await checkAt(lagosNine + 5 * 3_600_000);
    await row(DUTY).getByText('Escalated to you').waitFor({ timeout: PAGE_WAIT_MS });
    expect(itemRecord(id).escalationLevel).toBe(2);
    await rig.faults({ clockMs: null });
  });
});

describe('a teacher', () => {
  it('finds their own item under "Assigned to you" and starts it with a note', async () => {
    const { page: teacher } = await rig.openApp({ as: 'teacher' });
    await rig.signInToRoot(teacher, 'teacher');
    await navigate(teacher, '/control-room-test');
    const list = teacher.getByRole('region', { name: 'Assigned to you' });
    await list.getByRole('heading', { name: /Assigned to you \(\d+\)/ }).waitFor({ timeout: LONG_WAIT_MS });
    const mine = list.locator('[data-item]').filter({ hasText: 'JSS 1 A: register not taken' });
    await mine.getByText(/Was due \d+ (min|h) ago/).waitFor();
    await mine.getByRole('button', { name: 'Open' }).waitFor();
    await mine.getByRole('button', { name: 'Details' }).click();
    await teacher.getByRole('dialog').getByRole('button', { name: 'Mark in progress' }).click();
    await teacher
      .getByRole('dialog')
      .getByRole('button', { name: 'Mark not started' })
      .waitFor({ timeout: PAGE_WAIT_MS });
    const id = (await mine.getAttribute('data-item'))!;
    expect(itemRecord(id).history).toEqual(
      expect.arrayContaining([
        expect.objectContaining({ action: 'NOTE', text: 'Working on it.', byName: 'Grace Adebayo' }),
      ]),
    );
    expect(itemRecord(id).status).toBe('IN_PROGRESS');
  });
});
