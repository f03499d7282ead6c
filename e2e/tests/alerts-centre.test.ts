// The early-warning alert centre in Chromium through the loopback host, against the stand-in's demo school:
// the administrator runs the check, which finds a class section whose register shows attendance falling,
// opens it with its evidence, chart and steps, marks it seen, dismisses it with a reason and follows an
// address to it; a teacher given VIEW_REPORTS reads the academic alerts without finance ones or "Open"
// buttons; in Settings a rule switched off raises nothing at the next check, and with the daily check off
// every rule's box is disabled.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { studentDirectory } from '../../server/src/features/analytics/sectionParts';
import { SCHOOL_ALERTS } from '../../server/src/features/alerts/index';
import { makeRecord } from '../../server/src/testing/factories';
import { navigate, startAdminAndTeacher, type AdminAndTeacherRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const DAY_MS = 86_400_000;

let both: AdminAndTeacherRig;
let admin: Page;
let teacher: Page;
let schoolId: string;
/** Two class sections with no register of their own in the demo; the first falls before the check. */
const sections: Array<{ id: string; label: string }> = [];

const storage = () => both.rig.server.services.storage;
const toast = (page: Page, text: string) =>
  page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const cardOf = (page: Page, title: string) => page.locator('li[data-alert]').filter({ hasText: title });
const headOf = (page: Page, title: string) => cardOf(page, title).getByRole('button', { name: new RegExp(title) });
const title = (n: number) => `${sections[n].label}: attendance falling`;
const storedAlerts = () =>
  storage()
    .listLive({ collection: SCHOOL_ALERTS, schoolId, where: [], offset: 0, limit: 1000 })
    .items.map((r) => r.data as { id: string; title: string; status: string; ruleKey: string });

/**
 * Four weeks of register for a section: everyone present, but for the first six students absent on
 * every day of the last week.
 */
function fallingRegister(section: { id: string }) {
  const students = studentDirectory(storage(), schoolId).onRoll.filter((s) => s.data.classId === section.id);
  const today = Date.parse(new Date().toISOString().slice(0, 10));
  for (let d = 1; d <= 27; d += 1) {
    const date = new Date(today - d * DAY_MS);
    if (date.getUTCDay() === 0 || date.getUTCDay() === 6) continue;
    students.forEach((student, n) =>
      makeRecord(storage(), schoolId, 'attendance', {
        student: { id: student.id },
        class: { id: section.id },
        date: date.toISOString(),
        status: d <= 6 && n < 6 ? 'ABSENT' : 'PRESENT',
      }),
    );
  }
}

const teacherId = () =>
  storage()
    .listLive({ collection: 'teachers', schoolId, where: [], offset: 0, limit: 500 })
    .items.find((t) => t.data.email === 'teacher1@demo.school')!.id;

async function checkNow() {
  await navigate(admin, '/admin/reports/alerts');
  await admin.getByRole('button', { name: 'Check now' }).click({ timeout: LONG_WAIT_MS });
  await toast(admin, 'Checked. The list is up to date.');
}

beforeAll(async () => {
  both = await startAdminAndTeacher('teacher');
  ({ admin, teacher } = both);
  schoolId = both.rig.server.demo!.schoolId;
  const marked = new Set(
    storage()
      .listLive({ collection: 'attendance', schoolId, where: [], offset: 0, limit: 100_000 })
      .items.map((r) => (r.data.class as { id?: string } | undefined)?.id),
  );
  const directory = studentDirectory(storage(), schoolId);
  for (const [id, label] of [...directory.sections].reverse()) {
    if (!marked.has(id) && directory.onRoll.some((s) => s.data.classId === id)) sections.push({ id, label });
    if (sections.length === 2) break;
  }
  fallingRegister(sections[0]);
});

afterAll(() => both?.stop());

describe('the administrator', () => {
  it('checks now and lists what the check found with the counts by severity', async () => {
    await checkNow();
    await headOf(admin, title(0)).waitFor({ timeout: PAGE_WAIT_MS });
    const counts = admin.getByLabel('Open alerts');
    await expect.poll(() => counts.innerText()).toMatch(/\d+ serious\s*\d+ worth a look\s*\d+ for information/);
    await cardOf(admin, title(0)).getByText('Serious', { exact: true }).waitFor();
  });

  it('opens the alert with its evidence, a line chart and its steps', async () => {
    await headOf(admin, title(0)).click();
    const card = cardOf(admin, title(0));
    await card.getByText('What the records show').waitFor();
    await card.getByText('Attendance last week').waitFor();
    await card.locator('figure[data-chart="Attendance by week"] canvas').waitFor();
    await card.getByText("Go through the last week's register with the class teacher.").waitFor();
    await card.getByRole('button', { name: 'Open', exact: true }).waitFor();
  });

  it('marks it seen, then dismisses it with a reason into the Dismissed tab', async () => {
    const card = cardOf(admin, title(0));
    await card.getByRole('button', { name: 'Mark as seen' }).click();
    await toast(admin, 'Marked as seen.');
    await card.getByText('Seen', { exact: true }).waitFor();
    // Still open after the list reloads: seen, it offers only "Dismiss".
    expect(await card.getByRole('button', { name: 'Mark as seen' }).count()).toBe(0);
    await card.getByRole('button', { name: 'Dismiss' }).click();
    const window = admin.getByRole('dialog', { name: 'Dismiss this alert?' });
    await window
      .getByRole('textbox', { name: /Why \(optional\)/ })
      .fill('Exam week trip: the six were away with the team.');
    await window.getByRole('button', { name: 'Dismiss' }).click();
    await toast(admin, 'Dismissed.');
    await card.waitFor({ state: 'detached' });
    await admin.getByRole('tab', { name: 'Dismissed' }).click();
    await headOf(admin, title(0)).waitFor();
    expect(storedAlerts().find((a) => a.title === title(0))?.status).toBe('DISMISSED');
  });

  it('follows an address naming the alert to the Dismissed tab, expanded, with the rule filter cleared', async () => {
    await admin.getByRole('tab', { name: 'Open' }).click();
    const filter = admin.getByRole('combobox', { name: 'Kind of alert' });
    await filter.selectOption('FEE_COLLECTION_BEHIND');
    const id = storedAlerts().find((a) => a.title === title(0))!.id;
    await navigate(admin, `/admin/reports/alerts?alert=${id}`);
    await expect
      .poll(() => headOf(admin, title(0)).getAttribute('aria-expanded'), { timeout: PAGE_WAIT_MS })
      .toBe('true');
    expect(await admin.getByRole('tab', { name: 'Dismissed' }).getAttribute('aria-selected')).toBe('true');
    expect(await filter.inputValue()).toBe('');
    await expect.poll(() => new URL(admin.url()).search).toBe('');
  });
});

describe('a teacher with VIEW_REPORTS', () => {
  it('reads the academic alerts, no finance alert and no "Open" buttons', async () => {
    await both.rig.graphql(
      'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
      { staffId: teacherId(), permissions: ['VIEW_REPORTS'] },
      await both.rig.tokenOf('admin'),
    );
    await navigate(teacher, '/teacher/admin/alerts');
    await teacher.getByRole('heading', { name: 'Early-Warning Alerts' }).waitFor({ timeout: LONG_WAIT_MS });
    // The demo's fee alert is there for the administrator, on the tab its status puts it on.
    const fee = storedAlerts().find((a) => a.ruleKey === 'FEE_COLLECTION_BEHIND')!;
    expect(['OPEN', 'ACKNOWLEDGED', 'RESOLVED']).toContain(fee.status);
    for (const tab of ['Open', 'Resolved']) {
      await teacher.getByRole('tab', { name: tab }).click();
      const shown = teacher.locator('li[data-alert]').first();
      await shown
        .or(teacher.getByText(/^(Nothing needs attention right now\.|Nothing here\.)/))
        .waitFor({ timeout: PAGE_WAIT_MS });
      expect(await cardOf(teacher, 'Fee collection behind').count()).toBe(0);
    }
    await teacher.getByRole('tab', { name: 'Dismissed' }).click();
    await headOf(teacher, title(0)).click({ timeout: PAGE_WAIT_MS });
    await cardOf(teacher, title(0)).getByText("Go through the last week's register with the class teacher.").waitFor();
    expect(await teacher.getByRole('button', { name: 'Open', exact: true }).count()).toBe(0);
    expect(await teacher.getByRole('button', { name: 'Check now' }).count()).toBe(0);
  });
});

describe('Settings → Early-Warning Alerts', () => {
  const panel = () => admin.getByRole('region', { name: 'Early-warning alerts' });

  it('a rule switched off raises nothing at the next check', async () => {
    await navigate(admin, '/admin/settings');
    const rule = panel().getByRole('checkbox', { name: 'Class attendance falling' });
    await expect.poll(() => rule.isChecked(), { timeout: LONG_WAIT_MS }).toBe(true);
    await rule.click();
    await toast(admin, 'Saved.');
    await expect.poll(() => rule.isChecked()).toBe(false);

    fallingRegister(sections[1]);
    await checkNow();
    await admin.getByText('Loading…').waitFor({ state: 'detached' });
    expect(await cardOf(admin, title(1)).count()).toBe(0);
    expect(storedAlerts().filter((a) => a.title === title(1))).toEqual([]);
  });

  it('with the daily check off, every rule box is disabled but keeps its state', async () => {
    await navigate(admin, '/admin/settings');
    const daily = panel().getByRole('checkbox', { name: 'Check my school every day' });
    await expect.poll(() => daily.isChecked(), { timeout: LONG_WAIT_MS }).toBe(true);
    await daily.click();
    await toast(admin, 'Saved.');
    const boxes = panel().getByRole('checkbox');
    await expect.poll(() => boxes.count()).toBe(6);
    for (let n = 1; n < 6; n += 1) await expect.poll(() => boxes.nth(n).isDisabled()).toBe(true);
    expect(await panel().getByRole('checkbox', { name: 'Class attendance falling' }).isChecked()).toBe(false);
    expect(await panel().getByRole('checkbox', { name: 'Fee collection behind' }).isChecked()).toBe(true);
  });
});
