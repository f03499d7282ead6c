// The student section in Chromium through the loopback host, against the stand-in's demo school: the
// students list with its term figures, search, filter dialog and the alumni page; a profile with the
// server's copy, deactivated and reactivated, a refused and then a real deletion; offline, the actions
// that need the server disabled and a candidate converted, on the stand-in once back online; and a
// teacher's read-only view of a student of their class.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { pressUntilSavedOffline } from '../support/offlineSave';
import { advanceUntil, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { STUDENT_PAGE_SIZE } from '../../web/features/people/utils/studentListSql';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/students');
  await advanceUntil(page, () => rollChip().isVisible(), 'the synced students to be counted');
});

afterAll(() => rig?.stop());

const demo = () => rig.server.demo!;
const card = (name: string) => page.getByRole('article', { name, exact: true });
const cards = () => page.getByRole('article');
const search = () => page.getByRole('searchbox', { name: 'Search students…' });
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const stored = (id: string) => rig.server.services.storage.getRecord('students', id)!;
const admissionOf = (id: string) => String(stored(id).data.studentId);
const button = (name: string) => page.getByRole('button', { name, exact: true });
/** The list's count of the whole school, worked out apart from the pages read: `removed` students fewer on the roll. */
const rollChip = (removed = 0) => {
  const { studentIds, deactivatedIds } = demo();
  const text = `${studentIds.length - deactivatedIds.length - removed} Students · ${deactivatedIds.length} not on roll`;
  return page.getByText(text, { exact: true });
};

/** Waits for a list of at most one page to show `count` cards. */
async function listed(count: number) {
  await advanceUntil(page, async () => (await cards().count()) === count, `${count} cards`);
}

/** Scrolls down the list as a user does, the next page read each time its end comes into view, until `name` is listed. */
async function scrollUntilListed(name: string) {
  await advanceUntil(
    page,
    async () => {
      // Scrolled by the page itself: Playwright's own scrolling waits for animation frames, which
      // the test's clock holds.
      await page.evaluate(() => document.querySelector('[data-list-more]')?.scrollIntoView());
      return card(name).isVisible();
    },
    `${name} to be listed`,
  );
}

/** Opens a student's profile from the list, found by a search. */
async function openFromList(term: string, name: string) {
  await navigate(page, '/admin/students');
  await search().fill(term);
  await advanceUntil(page, async () => (await cards().count()) === 1 && card(name).isVisible(), name);
  await card(name).getByRole('button', { name: 'View' }).click();
  await page.getByRole('heading', { name, level: 1 }).waitFor({ timeout: PAGE_WAIT_MS });
}

/** Answers the open prompt with "Ok". */
async function confirm(header: string) {
  const prompt = page.getByRole('dialog', { name: header });
  await prompt.getByRole('button', { name: 'Ok' }).click();
  await prompt.waitFor({ state: 'detached' });
}

describe('the student lists', () => {
  it('lists the students who have not graduated a page at a time, counting the roll, with their term averages', async () => {
    // Entrance candidates are not listed; the deactivated are listed but not on the roll. The count
    // is the whole school's from the first page on.
    await listed(STUDENT_PAGE_SIZE);
    await rollChip().waitFor();
    // The first student of the demo school was written first, and is listed last.
    await scrollUntilListed('Ada Okafor');
    expect(await cards().count()).toBe(demo().studentIds.length);
    await card('Ada Okafor')
      .getByText(/^\d+\/100 Points$/)
      .waitFor();
  });

  it('searches once the typing pauses, and filters through the dialog', async () => {
    await search().fill(admissionOf(demo().studentIds[0]));
    await listed(1);
    await card('Ada Okafor').waitFor();
    // An entrance candidate is found by admissions, not here.
    await search().fill(admissionOf(demo().candidateIds[0]));
    await listed(0);
    await page.getByRole('button', { name: 'Clear search' }).click();

    await page.getByRole('button', { name: 'Filter students' }).click();
    const form = page.getByRole('form', { name: 'Filter' });
    const jss1 = (await form.getByRole('combobox', { name: 'Class' }).locator('option').allTextContents()).find((o) =>
      /^jss 1$/i.test(o),
    )!;
    await form.getByRole('combobox', { name: 'Class' }).selectOption({ label: jss1 });
    await form.getByRole('combobox', { name: 'Section' }).selectOption({ label: 'Section A' });
    await form.getByRole('button', { name: 'Apply' }).click();
    await listed(20);
    await page.getByText('20 Students', { exact: true }).waitFor();
  });

  it('switches to the alumni', async () => {
    await button('Alumni').click();
    await page.getByText('8 Alumni', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await listed(8);
    await card('Halima Sani').waitFor();
  });
});

describe("a student's profile", () => {
  it("shows the server's copy of the student", async () => {
    const [id] = demo().studentIds;
    const record = stored(id);
    // A telephone only the server knows yet.
    rig.server.services.storage.saveDocument('students', id, demo().schoolId, { ...record.data, phone: '08099990000' });
    await openFromList('okafor', 'Ada Okafor');
    await page.getByText('08099990000', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText('Active', { exact: true }).waitFor();
  });

  it('is deactivated after the prompt, and reactivated', async () => {
    const [id] = demo().studentIds;
    await button('Deactivate').click();
    await confirm('Deactivate this student?');
    await notice('Student deactivated');
    await page.getByText('Inactive', { exact: true }).waitFor();
    expect(stored(id).data.isActive).toBe(false);
    await button('Reactivate').click();
    await confirm('Reactivate this student?');
    await notice('Student reactivated');
    await page.getByText('Active', { exact: true }).waitFor();
    expect(stored(id).data.isActive).toBe(true);
  });

  it('stays when the server refuses the deletion, and leaves the school when it does not', async () => {
    const [id] = demo().studentIds;
    await rig.faults({ deleteStudentRefuses: true });
    try {
      await button('Delete').click();
      await confirm('Delete this student?');
      await notice('Could not delete the student.');
      await page.getByRole('heading', { name: 'Ada Okafor', level: 1 }).waitFor();
    } finally {
      await rig.faults({ deleteStudentRefuses: false });
    }
    await button('Delete').click();
    await confirm('Delete this student?');
    await notice('Student deleted');
    await page.waitForURL(/\/admin\/students$/);
    expect(stored(id).deleted).toBe(true);
    // The list counted again first, so the empty search below is the search's and not a list still loading.
    await advanceUntil(page, () => rollChip(1).isVisible(), 'the list without the student');
    await search().fill('okafor');
    await listed(0);
    await page.getByText('No student records found', { exact: true }).waitFor();
  });
});

describe('offline', () => {
  it('disables what needs the server and converts a candidate, which reaches the stand-in once back online', async () => {
    const [candidateId] = demo().candidateIds;
    const sectionId = demo().classSectionIds[0];
    await navigate(page, `/admin/students/${candidateId}`);
    await page.getByRole('heading', { name: 'Zainab Lawal', level: 1 }).waitFor({ timeout: PAGE_WAIT_MS });
    await rig.faults({ serverDown: true });
    try {
      await advanceUntil(page, () => button('Send a message').isDisabled(), 'the page to be offline');
      for (const name of ['Send a message', 'Take action', 'Deactivate', 'Delete']) {
        expect(await button(name).isDisabled()).toBe(true);
        expect(await button(name).getAttribute('title')).toBe('Requires internet');
      }

      await button('Convert to enrolled student').click();
      const form = page.getByRole('form', { name: 'Convert to Enrolled Student' });
      await form.getByRole('button', { name: 'Convert student' }).click();
      await form.getByText('Select a class and section.').waitFor();
      const classes = form.locator('select').first();
      const jss1 = (await classes.locator('option').allTextContents()).find((o) => /^jss 1$/i.test(o))!;
      await classes.selectOption({ label: jss1 });
      await form.locator('select').nth(1).selectOption({ label: 'Section A' });
      await form.getByRole('button', { name: 'Add subjects' }).click();
      const picker = page.getByRole('dialog', { name: 'Select subjects' });
      await picker.getByText('Mathematics', { exact: true }).click();
      await picker.getByRole('button', { name: 'Close' }).click();
      await form.getByRole('textbox', { name: 'Street' }).fill('4 Palm Road');
      await form.getByRole('textbox', { name: 'City' }).fill('Ikeja');
      await form.getByRole('textbox', { name: 'State' }).fill('Lagos');
      await pressUntilSavedOffline(
        page,
        form.getByRole('button', { name: 'Convert student' }),
        "Student converted — now fully enrolled — offline, will sync when you're back online",
      );
      await form.waitFor({ state: 'detached' });
    } finally {
      await rig.faults({ serverDown: false });
    }
    await advanceUntil(page, async () => stored(candidateId).data.isExternalCandidate === false, 'the push');
    const data = stored(candidateId).data;
    expect(data.classId ?? data.class).toBe(sectionId);
    expect(data.subjects).toHaveLength(1);
    expect(data.address).toEqual({ street: '4 palm road', city: 'ikeja', state: 'lagos' });
  });
});

describe("a teacher's class", () => {
  it('opens a student of the class read-only, and leads back to the class', async () => {
    const { page: teacherPage } = await rig.openApp({ clock: true, as: 'teacher' });
    const teacherId = await rig.signInToRoot(teacherPage, 'teacher');
    const sectionId = String(rig.server.services.storage.getRecord('teachers', teacherId)!.data.classSectionId);
    await navigate(teacherPage, `/teacher/class/${sectionId}/students`);
    // The home page left behind may still show cards of its own for a moment: a student's card has a "View".
    const studentCard = teacherPage
      .locator('article[aria-label]')
      .filter({ has: teacherPage.getByRole('button', { name: 'View', exact: true }) })
      .first();
    await advanceUntil(teacherPage, () => studentCard.isVisible(), "the class's students");
    const name = (await studentCard.getAttribute('aria-label'))!;
    await studentCard.getByRole('button', { name: 'View' }).click();
    await teacherPage.getByRole('heading', { name, level: 1 }).waitFor({ timeout: PAGE_WAIT_MS });
    await teacherPage.getByRole('button', { name: 'Refresh', exact: true }).waitFor();
    for (const absent of ['Send a message', 'Take action', 'Deactivate', 'Delete', 'Edit Details']) {
      expect(await teacherPage.getByRole('button', { name: absent, exact: true }).count()).toBe(0);
    }
    await teacherPage.getByRole('button', { name: 'Back to class' }).click();
    await teacherPage.waitForURL(new RegExp(`/teacher/class/${sectionId}/students$`));
  });
});
