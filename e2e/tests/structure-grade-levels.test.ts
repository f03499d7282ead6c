// The "Grade Levels" settings section in Chromium through the loopback host,
// against the stand-in: placed between "Student Points" and "School Health
// Report Settings"; one class corrected to "Grade 3", saved, kept after a
// reload, then set back to automatic, which the stand-in stores as not
// corrected; with the stand-in down the section says it couldn't load. The
// class, session, subject and timetable sections open in their frames with the
// right tab marked.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { navigate, reloadAndUnlock, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const section = () => page.locator('[data-section="gradeLevels"]');
const levelOf = (className: string) => section().getByLabel(`Grade level of ${className}`);
const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
/** What the stand-in holds for the school's hand-set levels, by class name. */
const storedCorrections = () =>
  (rig.server.services.storage.getRecord('gradeLevelCorrections', schoolId)?.data.byClass ?? {}) as Record<
    string,
    number
  >;

async function openGradeLevels() {
  await openSectionWithoutRows();
  await levelOf('JSS 2').waitFor({ timeout: PAGE_WAIT_MS });
}

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  await openGradeLevels();
});

afterAll(() => rig?.stop());

describe('grade levels', () => {
  it('sits after "Student Points" and before "School Health Report Settings"', async () => {
    const labels = await page
      .getByRole('navigation', { name: 'Settings sections' })
      .getByRole('button')
      .allInnerTexts();
    const at = labels.map((label) => label.trim()).indexOf('Grade Levels');
    expect(labels.slice(at - 1, at + 2).map((label) => label.trim())).toEqual([
      'Student Points',
      'Grade Levels',
      'School Health Report Settings',
    ]);
  });

  it('shows each class on its automatic level, and the demo correction as chosen', async () => {
    expect(await levelOf('JSS 2').inputValue()).toBe('auto');
    expect(await levelOf('JSS 2').locator('option').first().textContent()).toBe('Automatic (Grade 8)');
    expect(await levelOf('JSS 1').locator('option:checked').textContent()).toBe('Grade 6');
  });

  it('saves a corrected level, keeps it after a reload, and stores "automatic" as not corrected', async () => {
    await levelOf('JSS 2').selectOption({ label: 'Grade 3' });
    await section().getByRole('button', { name: 'Save grade levels' }).click();
    await toast('Grade levels saved.');
    expect(storedCorrections()).toEqual({ 'JSS 1': 6, 'JSS 2': 3 });

    await reloadAndUnlock(page, 'admin');
    await openGradeLevels();
    expect(await levelOf('JSS 2').locator('option:checked').textContent()).toBe('Grade 3');

    await levelOf('JSS 2').selectOption({ label: 'Automatic (Grade 8)' });
    await section().getByRole('button', { name: 'Save grade levels' }).click();
    await expect.poll(storedCorrections, { timeout: PAGE_WAIT_MS }).toEqual({ 'JSS 1': 6 });
  });

  it('says it could not load the classes while the stand-in is down', async () => {
    await rig.faults({ serverDown: true });
    try {
      await reloadAndUnlock(page, 'admin');
      await openSectionWithoutRows();
      await section()
        .getByText(/^Couldn't load your classes: .+/)
        .waitFor({ timeout: PAGE_WAIT_MS });
    } finally {
      await rig.faults({ serverDown: false });
    }
  });
});

describe('structure section frames', () => {
  const frame = () => page.locator('aside').filter({ has: page.locator('button[aria-current="page"]') });

  it.each([
    ['/admin/classes', 'classes', ['All Classes']],
    ['/admin/sessions', 'SESSION MANAGER', ['Sessions']],
    ['/admin/subjects', 'Subjects', ['All']],
    ['/admin/timetables/availability', 'Time Table', ['Teacher Availability']],
  ])('%s opens under "%s" with its tab marked', async (path, header, marked) => {
    await navigate(page, path);
    await frame().getByText(header, { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await frame().locator('button[aria-current="page"]').allInnerTexts()).toEqual(marked);
  });

  it('moves the mark with the timetable tabs', async () => {
    await navigate(page, '/admin/timetables/availability');
    await frame().getByRole('button', { name: 'Validate Timetables' }).click();
    await page.waitForURL(/\/admin\/timetables\/validate$/, { timeout: PAGE_WAIT_MS });
    await frame().getByRole('button', { name: 'Fixed Periods' }).click();
    await page.waitForURL(/\/admin\/timetables$/, { timeout: PAGE_WAIT_MS });
    // The address changes before the frame has drawn the new mark.
    await expect.poll(() => frame().locator('button[aria-current="page"]').allInnerTexts()).toEqual(['Fixed Periods']);
  });
});

/** Opens the section without waiting for rows. */
async function openSectionWithoutRows() {
  await navigate(page, '/admin/settings');
  await page
    .getByRole('navigation', { name: 'Settings sections' })
    .getByRole('button', { name: 'Grade Levels' })
    .click();
}
