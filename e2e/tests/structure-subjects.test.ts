// The administrator's subjects in Chromium through the loopback host, against the stand-in: a subject
// created online and edited on its page (saved in lower case); one created offline, marked "Pending
// sync" until pushed; a teacher assigned to two class levels, re-classed and unassigned without a
// question; a subject removed offline after the offline question, gone on the stand-in once back online;
// a teacher's own subjects and classes as the teacher's edit page embeds them.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { pressUntilSavedOffline } from '../support/offlineSave';
import { advanceUntil, navigate, startSchoolRig, untilNoticesClose, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/subjects');
  await card('Mathematics').waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
function card(name: string) {
  return page.getByTestId('subject-card').filter({ has: page.getByText(name, { exact: true }) });
}
const serverSubjects = () =>
  rig.server.services.storage
    .listLive({ collection: 'subjects', schoolId, where: [], offset: 0, limit: 1000 })
    .items.map((r) => ({ ...r.data, id: r.id }) as Record<string, any>);
const rows = () => page.getByTestId('assignment-row');

async function goOffline() {
  // The server refuses every connection, not only the probes: with the probes alone down, a sync
  // run the clock sets off still reaches the server, and that answer counts the page online again.
  // Called on the subjects list, whose header shows the badge.
  await rig.faults({ serverDown: true });
  await advanceUntil(page, () => page.getByText('Offline', { exact: true }).first().isVisible(), 'offline');
}
async function goOnline() {
  await rig.faults({ serverDown: false });
}

describe('subjects', () => {
  it('creates a subject online, keeping the case typed', async () => {
    await page.getByRole('button', { name: 'New subject' }).click();
    const dialog = page.getByRole('dialog', { name: 'New subject' });
    await dialog.getByPlaceholder('e.g. Mathematics').fill('  Robotics ');
    await dialog.getByLabel('Category').selectOption('ELECTIVE');
    await dialog.getByRole('button', { name: 'Create subject' }).click();
    await notice('Robotics added');
    await card('Robotics').waitFor();
    expect(serverSubjects().find((s) => s.name === 'Robotics')).toMatchObject({
      category: 'ELECTIVE',
      type: 'GENERAL',
    });
  });

  it('edits it on its page, saved in lower case', async () => {
    await card('Robotics').click();
    await page.getByRole('heading', { name: 'Robotics' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page
      .getByText(
        'Electives can share a timetable period with other electives (taught at the same time in different rooms).',
      )
      .waitFor();
    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    await page.getByLabel('Name', { exact: true }).fill('Robotics Club');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await notice('Subject saved');
    await expect.poll(() => serverSubjects().some((s) => s.name === 'robotics club')).toBe(true);
  });

  it('assigns a teacher to two class levels, changes the classes and removes the assignment at once', async () => {
    await page.getByRole('button', { name: 'Assign a teacher' }).click();
    const teacher = page.getByLabel('Select a teacher…');
    await expect.poll(() => teacher.locator('option').count()).toBeGreaterThan(1);
    await teacher.selectOption({ index: 1 });
    await page.getByRole('button', { name: 'JSS 1', exact: true }).click();
    await page.getByRole('button', { name: 'JSS 2', exact: true }).click();
    await page.getByRole('button', { name: 'Add', exact: true }).click();
    await notice('Assignment added');
    await rows().first().getByText('Classes: JSS 1, JSS 2').waitFor();

    await rows().first().getByRole('button', { name: 'Edit classes' }).click();
    await rows().first().getByRole('button', { name: 'JSS 2', exact: true }).click();
    await rows().first().getByRole('button', { name: 'SS 1', exact: true }).click();
    await rows().first().getByRole('button', { name: 'Save' }).click();
    await notice('Classes updated');
    await rows().first().getByText('Classes: JSS 1, SS 1').waitFor();

    await rows().first().getByRole('button', { name: 'Remove' }).click();
    await notice('Assignment removed');
    await page.getByText('No teachers assigned to this subject yet').waitFor();
  });

  it('creates a subject offline, marked "Pending sync" until the push', async () => {
    // The notices of the assignment above lie over the header's Back button.
    await untilNoticesClose(page);
    await page.getByRole('button', { name: 'Back', exact: true }).click();
    await card('robotics club').waitFor({ timeout: PAGE_WAIT_MS });
    await goOffline();
    try {
      await page.getByRole('button', { name: 'New subject' }).click();
      const dialog = page.getByRole('dialog', { name: 'New subject' });
      await dialog.getByPlaceholder('e.g. Mathematics').fill('Offline Drama');
      await pressUntilSavedOffline(
        page,
        dialog.getByRole('button', { name: 'Create subject', exact: true }),
        "Offline Drama added — offline, will sync when you're back online",
      );
      await card('Offline Drama').getByTitle('Pending sync').waitFor();
    } finally {
      await goOnline();
    }
    await advanceUntil(page, async () => serverSubjects().some((s) => s.name === 'Offline Drama'), 'the push');
    await advanceUntil(
      page,
      async () => (await card('Offline Drama').getByTitle('Pending sync').count()) === 0,
      'the mark',
    );
  });

  it('removes a subject offline after the offline question and finds it gone on the stand-in after reconnecting', async () => {
    await goOffline();
    try {
      await card('robotics club').click();
      await page.getByRole('heading', { name: 'robotics club' }).waitFor({ timeout: PAGE_WAIT_MS });
      await page.getByRole('button', { name: 'Remove subject' }).click();
      await page
        .getByText(
          "Remove Robotics Club? You're offline: it's removed here now and from the school when this computer next syncs. If grades, papers or timetables still use it, the server keeps it and the Sync Centre tells you why.",
        )
        .waitFor();
      await page.getByRole('button', { name: 'Remove subject' }).last().click();
      await notice("Subject removed — offline, will sync when you're back online");
      await card('Offline Drama').waitFor({ timeout: PAGE_WAIT_MS });
      expect(await card('robotics club').count()).toBe(0);
    } finally {
      await goOnline();
    }
    await advanceUntil(page, async () => !serverSubjects().some((s) => s.name === 'robotics club'), 'the deletion');
  });

  it("edits a teacher's subjects and classes as the teacher's edit page embeds them", async () => {
    const teacherId = rig.server.demo!.teacherIds[0];
    await navigate(page, `/teacher-subjects-test?teacher=${teacherId}`);
    const panel = page.getByRole('region', { name: 'Subjects & classes' });
    await panel.getByText('Mathematics', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await panel.getByText('Classes: JSS 1, JSS 2, JSS 3').waitFor();

    await panel.getByRole('button', { name: 'Add a subject' }).click();
    const subject = panel.getByLabel('Select a subject…');
    expect(await subject.locator('option', { hasText: 'Mathematics' }).count()).toBe(0);
    await subject.selectOption({ label: 'French' });
    await panel.getByRole('button', { name: 'SS 2', exact: true }).click();
    await panel.getByRole('button', { name: 'Add', exact: true }).click();
    await notice('Subject added');
    await panel.getByText('Classes: SS 2').waitFor();
    await page.getByText('Changes: 1').waitFor();

    const french = rows().filter({ hasText: 'French' });
    await french.getByRole('button', { name: 'Edit classes' }).click();
    await french.getByRole('button', { name: 'SS 3', exact: true }).click();
    await french.getByRole('button', { name: 'Save' }).click();
    await notice('Classes updated');
    await panel.getByText('Classes: SS 2, SS 3').waitFor();

    await french.getByRole('button', { name: 'Remove' }).click();
    await notice('Subject removed');
    await french.waitFor({ state: 'detached' });
    await page.getByText('Changes: 3').waitFor();
  });
});
