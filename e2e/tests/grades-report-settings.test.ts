// The report settings screen and the "CASS Scores" settings section in Chromium through the
// loopback host, as the demo administrator against the stand-in: an empty record opens with the
// defaults; a new style and analytics choices are saved whole, with the fields the screen doesn't
// show kept, and shown again when the screen is reopened; the absent rule is saved; Save stays
// disabled while nothing differs; with the stand-in down the section shows why and stays disabled.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { DEMO_REPORT_PREFERENCES } from '../../server/src/seed/demo';
import { navigate, reloadAndUnlock, ROLE_ROOT, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let schoolId: string;

const REPORT_SETTINGS = '/admin/reports/settings';
const ABSENT = 'A score marked Absent (ABS)';
const LEAVE_OUT = 'Left out (total worked out from the other scores)';

/** What the stand-in holds for the demo school. */
const storedSchool = () => rig.server.services.storage.getRecord('schools', schoolId)!.data;
const storedPreferences = () => storedSchool().reportPreferences as Record<string, Record<string, unknown>>;
const storedRules = () => rig.server.services.storage.getRecord('cassScoreRules', schoolId)?.data;

function setStoredPreferences(reportPreferences: unknown) {
  rig.server.services.storage.saveDocument('schools', schoolId, schoolId, { ...storedSchool(), reportPreferences });
}

/** A fresh profile signed in as the administrator, so the school record is read from the stand-in. */
async function signedInPage(): Promise<Page> {
  const { page } = await rig.openApp();
  // A real first sign-in: a restored database would already hold the school record.
  await rig.signIn(page, 'admin');
  await page.waitForURL(`${rig.host.origin}${ROLE_ROOT.admin}`);
  return page;
}

const toast = (page: Page, text: string) =>
  page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const tick = (page: Page, name: string) => page.getByRole('checkbox', { name, exact: true });
const styleCard = (page: Page, name: string) => page.getByRole('button', { name, exact: true });

async function openReportSettings(page: Page) {
  await navigate(page, REPORT_SETTINGS);
  await page.getByRole('heading', { name: 'Report settings' }).waitFor({ timeout: PAGE_WAIT_MS });
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
});

afterAll(() => rig?.stop());

describe('report settings', () => {
  it('opens an empty record with analytics off for students, the three options on, discipline to parents, Classic', async () => {
    setStoredPreferences({});
    const page = await signedInPage();
    try {
      await openReportSettings(page);
      expect(await tick(page, 'Show analytics section to students').isChecked()).toBe(false);
      expect(await tick(page, 'Performance trends').count()).toBe(0);
      expect(await tick(page, 'Show disciplinary records to students').isChecked()).toBe(false);
      expect(await tick(page, 'Show disciplinary records to parents').isChecked()).toBe(true);
      expect(await styleCard(page, 'Classic').getAttribute('aria-pressed')).toBe('true');
      await tick(page, 'Show analytics section to students').check();
      for (const name of ['Class average & rank comparison', 'Performance trends', 'Class-wide statistics']) {
        expect(await tick(page, name).isChecked()).toBe(true);
      }
    } finally {
      await page.context().close();
      setStoredPreferences(structuredClone(DEMO_REPORT_PREFERENCES));
    }
  });

  it('saves Modern and hidden analytics choices, keeps what it does not show, and reopens on Modern', async () => {
    const page = await signedInPage();
    try {
      await openReportSettings(page);
      // The demo shows analytics to students; the sync may bring that after the screen opened.
      await expect
        .poll(() => tick(page, 'Show analytics section to students').isChecked(), { timeout: LONG_WAIT_MS })
        .toBe(true);
      await styleCard(page, 'Modern').click();
      await tick(page, 'Show analytics section to students').uncheck();
      await tick(page, 'Show analytics section to students').check();
      await tick(page, 'Performance trends').uncheck();
      await tick(page, 'Show analytics section to students').uncheck();
      await page.getByRole('button', { name: 'Save changes' }).click();
      await toast(page, 'Report settings saved');

      const saved = storedPreferences();
      expect(saved.reportCardSettings.style).toBe('MODERN');
      expect(saved.analyticsSettings).toMatchObject({ showToStudents: false, showTrends: false });
      expect(saved.gradeSystem).toEqual(DEMO_REPORT_PREFERENCES.gradeSystem);
      expect(saved.reportCardSettings.reportCardTitle).toBe(DEMO_REPORT_PREFERENCES.reportCardSettings.reportCardTitle);
      expect(JSON.stringify(saved)).not.toContain('__typename');

      await navigate(page, '/admin/settings');
      await page.getByRole('navigation', { name: 'Settings sections' }).waitFor({ timeout: PAGE_WAIT_MS });
      await openReportSettings(page);
      expect(await styleCard(page, 'Modern').getAttribute('aria-pressed')).toBe('true');
      await tick(page, 'Show analytics section to students').check();
      expect(await tick(page, 'Performance trends').isChecked()).toBe(false);
    } finally {
      await page.context().close();
    }
  });
});

describe('CASS scores', () => {
  let page: Page;
  const section = () => page.locator('[data-section="cassScores"]');
  const group = (name: string) => section().getByRole('group', { name });
  const save = () => section().getByRole('button', { name: 'Save', exact: true });
  /** A disabled group disables its choices. */
  const choice = (groupName: string, label: string) =>
    group(groupName).getByRole('radio', { name: label, exact: true });

  async function openSection() {
    await navigate(page, '/admin/settings');
    await page
      .getByRole('navigation', { name: 'Settings sections' })
      .getByRole('button', { name: 'CASS Scores' })
      .click();
  }

  beforeAll(async () => {
    page = await signedInPage();
  });

  it('leaves Save disabled after a choice changed and back, and after the defaults on a default rule', async () => {
    await openSection();
    await expect.poll(() => choice(ABSENT, 'Counts as 0').isDisabled(), { timeout: PAGE_WAIT_MS }).toBe(false);
    await choice(ABSENT, LEAVE_OUT).check();
    expect(await save().isEnabled()).toBe(true);
    await choice(ABSENT, 'Counts as 0').check();
    expect(await save().isDisabled()).toBe(true);
    await section().getByRole('button', { name: 'Use the defaults' }).click();
    expect(await save().isDisabled()).toBe(true);
  });

  it('saves an absent score as left out', async () => {
    await choice(ABSENT, LEAVE_OUT).check();
    await save().click();
    await toast(page, 'Saved. Generate the terminal reports again for the new totals.');
    expect(storedRules()).toMatchObject({
      missing: 'ZERO',
      absent: 'LEAVE_OUT',
      excused: 'LEAVE_OUT',
      publishWhenMissing: 'WARN',
    });
    expect(await save().isDisabled()).toBe(true);
  });

  it('shows why it could not load while the stand-in is down, and stays disabled', async () => {
    await rig.faults({ serverDown: true });
    try {
      await reloadAndUnlock(page, 'admin');
      await openSection();
      await section().getByRole('alert').waitFor({ timeout: PAGE_WAIT_MS });
      expect((await section().getByRole('alert').textContent())?.trim()).not.toBe('');
      expect(await choice(ABSENT, LEAVE_OUT).isDisabled()).toBe(true);
      expect(await save().isDisabled()).toBe(true);
      expect(await section().getByRole('button', { name: 'Use the defaults' }).isDisabled()).toBe(true);
    } finally {
      await rig.faults({ serverDown: false });
    }
  });
});
