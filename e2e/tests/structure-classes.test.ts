// The administrator's classes and sections in Chromium through the loopback host, against the stand-in:
// a section added, renamed and given a class teacher who leads another section (both sections follow
// after the pulls); the stand-in's refusal to remove a section with students; no remove button on a
// class with one section; offline, the banner and every change button disabled. A section card opens
// the class page's dashboard; a teacher who opens another section's class page sees their own class.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { advanceUntil, navigate, startSchoolRig, untilNoticesClose, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let context: BrowserContext;
let page: Page;
let schoolId: string;

const LONE_CLASS = 'Foundation';

beforeAll(async () => {
  rig = await startSchoolRig();
  const storage = rig.server.services.storage;
  schoolId = rig.server.demo!.schoolId;
  // A class with a single empty section, as a school has before it grows a second one.
  const classId = 'f00000000000000000000001';
  storage.saveDocument('class_sections', 'f00000000000000000000002', schoolId, {
    schoolId,
    classId,
    section: 'A',
    department: null,
    classTeacherId: null,
  });
  storage.saveDocument('classes', classId, schoolId, {
    schoolId,
    name: LONE_CLASS,
    category: 'JUNIOR SECONDARY',
    classNum: 0,
    year: 2026,
    status: 'ACTIVE',
    sectionIds: ['f00000000000000000000002'],
  });
  ({ context, page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/classes');
  await group('JSS 1').getByTestId('section-card').first().waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
function group(name: string) {
  return page.getByRole('region', { name, exact: true });
}
const card = (label: string) =>
  page.getByTestId('section-card').filter({ has: page.getByText(label, { exact: true }) });
const sections = () =>
  rig.server.services.storage
    .listLive({ collection: 'class_sections', schoolId, where: [], offset: 0, limit: 1000 })
    .items.map((r) => ({ ...r.data, id: r.id }) as Record<string, any>);
const sectionId = (classId: string, section: string) =>
  sections().find((s) => s.classId === classId && s.section === section)!.id;
const demo = () => rig.server.demo!;

describe('classes and sections', () => {
  it('offers no remove button on a class with one section', async () => {
    await card(`${LONE_CLASS} A`).waitFor();
    expect(await group(LONE_CLASS).getByRole('button', { name: 'Remove section' }).count()).toBe(0);
    expect(await group('JSS 1').getByRole('button', { name: 'Remove section' }).count()).toBe(2);
  });

  it('adds section "B", renames it and makes a teacher who leads another section its class teacher', async () => {
    await group(LONE_CLASS).getByRole('button', { name: 'Add section' }).click();
    await group(LONE_CLASS).getByPlaceholder('Section name, e.g. B').fill(' B ');
    await group(LONE_CLASS).getByRole('button', { name: 'Add', exact: true }).click();
    await notice(`Section B added to ${LONE_CLASS}`);
    await card(`${LONE_CLASS} B`).waitFor();

    await card(`${LONE_CLASS} B`).getByRole('button', { name: 'Edit section' }).click();
    await page.getByLabel('Section', { exact: true }).fill('C');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await notice('Section B: renamed to C');
    await card(`${LONE_CLASS} C`).waitFor();

    await card(`${LONE_CLASS} C`).getByRole('button', { name: 'Edit section' }).click();
    const select = page.getByLabel('Class teacher');
    const option = select.locator('option', { hasText: ' (now JSS 2 A)' });
    const optionText = (await option.textContent())!;
    const teacherName = optionText.replace(' (now JSS 2 A)', '');
    await select.selectOption({ label: optionText });
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await notice(`Section C: class teacher is now ${teacherName}`);
    await card(`${LONE_CLASS} C`).getByText(teacherName, { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await card('JSS 2 A').getByText('No class teacher', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const jss2a = sectionId(demo().classIds[1], 'A');
    expect(sections().find((s) => s.id === jss2a)!.classTeacherId).toBeNull();
  });

  it("shows the stand-in's refusal to remove a section that has students", async () => {
    await card('JSS 1 B').getByRole('button', { name: 'Remove section' }).click();
    await page.getByText('Remove section B?', { exact: true }).waitFor();
    await page.getByRole('button', { name: 'Ok' }).click();
    await page
      .getByText(/^Section B still has students/)
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });
    await card('JSS 1 B').waitFor();
  });

  it('removes an empty section', async () => {
    await card(`${LONE_CLASS} C`).getByRole('button', { name: 'Remove section' }).click();
    await page.getByRole('button', { name: 'Ok' }).click();
    await notice('Section C removed');
    await card(`${LONE_CLASS} C`).waitFor({ state: 'detached' });
  });

  it('disables every change while offline', async () => {
    await rig.faults({ probesDown: true });
    try {
      const banner = page.getByText(
        "You're offline. Connect to the internet to add, edit or remove sections, or change a class teacher.",
      );
      await advanceUntil(page, () => banner.isVisible(), 'the offline banner');
      const buttons = page.getByRole('button', { name: /^(Add section|Edit section|Remove section)$/ });
      const count = await buttons.count();
      expect(count).toBeGreaterThan(10);
      for (let i = 0; i < count; i++) expect(await buttons.nth(i).isDisabled()).toBe(true);
    } finally {
      await rig.faults({ probesDown: false });
    }
    await advanceUntil(
      page,
      async () => !(await group('JSS 1').getByRole('button', { name: 'Add section' }).isDisabled()),
      'back online',
    );
  });

  it('opens the class page from a section card, on its dashboard', async () => {
    await card('JSS 1 A').click();
    await page.waitForURL(/\/admin\/classes\/[^/]+$/);
    await page.getByRole('heading', { name: 'Dashboard' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText('JSS 1 Section A', { exact: true }).waitFor();
    await page.getByText('Class Teacher', { exact: true }).waitFor();
    await page.getByRole('region', { name: 'Attendance' }).getByText('Not marked').first().waitFor();
    await page.getByRole('region', { name: 'Students' }).getByText('Female').first().waitFor();
    const birthdays = page.getByRole('region', { name: 'Student Birthdays' });
    // The demo gives a student of the class a birthday today; on some dates another one falls today too.
    await birthdays.getByText('🎂 Today').first().waitFor({ timeout: PAGE_WAIT_MS });
    expect(await birthdays.locator('li').count()).toBeGreaterThanOrEqual(4);
    // The "back online" notice of the reconnection above lies over the dashboard's links.
    await untilNoticesClose(page);
    await page.getByRole('link', { name: 'Time Table' }).click();
    await page.getByRole('heading', { name: /^Class Timetable/ }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it("shows a teacher their own class whatever the address's section", async () => {
    await context.close();
    ({ context, page } = await rig.openApp({ as: 'teacher' }));
    await rig.signInToRoot(page, 'teacher');
    const own = String(rig.server.services.storage.getRecord('teachers', demo().teacherIds[0])!.data.classSectionId);
    const other = demo().classSectionIds.find((id) => id !== own)!;
    await navigate(page, `/teacher/class/${other}`);
    await page.getByRole('heading', { name: 'Dashboard' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText('JSS 1 Section A', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('button', { name: 'Give an assignment' }).waitFor();
  });
});
