// The administrator's student form in Chromium through the loopback host, against the stand-in's
// demo school: a registration with a guardian, six subjects, a club, a house and a passport
// picture; the same registration offline, kept under a local id and re-keyed by the push once back
// online; an edit of the section and the date of birth; and an edit address for a student that
// exists nowhere.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig, openAdminHome } from '../support/schoolRig';
import { pngFile } from '../support/pictures';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let adminId: string;

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  adminId = await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

const db = () => `sqlite:mirevald-admin-${adminId}.db`;
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const field = (name: string) => page.getByRole('textbox', { name, exact: true });
const section = (name: string) => page.getByRole('region', { name, exact: true });
// Looked up exactly as typed: the form keeps an admission number's case, and so does the stored record.
const serverStudents = (admission: string) =>
  rig.server.services.storage.db
    .prepare("SELECT id, data FROM records WHERE collection = 'students' AND json_extract(data, '$.studentId') = ?")
    .all(admission) as Array<{ id: string; data: string }>;

const clubId = (name: string) =>
  (
    rig.server.services.storage.db
      .prepare("SELECT id FROM records WHERE collection = 'clubs' AND json_extract(data, '$.name') = ?")
      .get(name) as { id: string }
  ).id;

/** A fresh registration form: leaving the page first drops what an earlier test left typed. */
async function openForm() {
  await openAdminHome(page);
  await navigate(page, '/admin/students/new');
  await field('First Name').waitFor();
  // The lists come from the local store once the first sync has brought them.
  await advanceUntil(
    page,
    async () => (await page.getByRole('combobox', { name: 'Class' }).locator('option').count()) > 1,
    'the classes to be offered',
  );
  await page.getByRole('combobox', { name: 'Class' }).selectOption({ index: 1 });
  await advanceUntil(
    page,
    async () => (await page.getByRole('combobox', { name: 'Section' }).locator('option').count()) > 2,
    'the sections to be offered',
  );
}

/** Fills every group of a registration; `admission` is the student id typed. */
async function fillRegistration(admission: string) {
  await field('First Name').fill('ADA');
  await field('Last Name').fill('Lovelace');
  await field('Nationality').fill('Nigerian');
  await field('State of origin').fill('Lagos');
  await field('Date of Birth').click();
  await field('Date of Birth').fill('2012-04-09');
  await field('Religion').fill('Christian');
  await field('Preferred language').fill('English');
  await field('Hobbies (Separate hobbies using comma)').fill('chess, football');
  await page.getByRole('radio', { name: 'Female' }).check();

  await section('Passport')
    .locator('input[type="file"]')
    .setInputFiles({ name: 'ada.png', mimeType: 'image/png', buffer: await pngFile(page, 60, 60) });
  const cropper = page.getByRole('dialog', { name: 'Crop image' });
  await cropper.getByRole('button', { name: 'Crop & Save' }).click();
  await cropper.waitFor({ state: 'detached' });
  await section('Passport').getByRole('button', { name: 'Add', exact: true }).click();

  await field('Street').fill('12 Palm Avenue');
  await field('City').fill('Ikeja');
  await field('State').fill('Lagos');
  await field('Student Id').fill(admission);
  await page.getByRole('combobox', { name: 'Class' }).selectOption({ index: 1 });
  await page.getByRole('combobox', { name: 'Section' }).selectOption({ index: 1 });
  // The clubs come from the local store, the houses from the server: each waits for its choice.
  await page.getByRole('combobox', { name: 'Extracurriculars' }).selectOption({ label: 'Debate Club' });
  await page.getByRole('combobox', { name: 'House' }).selectOption({ label: 'Blue' });

  await page.getByRole('button', { name: 'Add subjects' }).click();
  const picker = page.getByRole('dialog', { name: 'Select subjects' });
  const boxes = picker.getByRole('checkbox');
  for (let i = 0; i < 6; i += 1) await boxes.nth(i).check();
  await picker.getByRole('button', { name: 'Close' }).click();

  await page.getByRole('combobox', { name: 'Blood type' }).selectOption('O+');
  await page.getByRole('combobox', { name: 'Genotype' }).selectOption('AA');
  await field('Allergies (Separate allergies using comma)').fill('peanuts, ,dust');
  await field('Medical conditions (Seperated by comma)').fill('asthma');
  await field('Emergency contact').fill('08011112222');

  await section('Guardians').getByRole('button', { name: 'Add', exact: true }).click();
  const guardian = page.getByRole('form', { name: 'Guardian' });
  await guardian.getByRole('textbox', { name: 'Full Name' }).fill('Anne Lovelace');
  await guardian.getByRole('textbox', { name: 'Relationship' }).fill('mother');
  await guardian.getByRole('textbox', { name: 'Phone number' }).fill('08030000000');
  await guardian.getByRole('textbox', { name: 'Full address' }).fill('12 Palm Avenue, Ikeja');
  await guardian.getByRole('button', { name: 'Add' }).click();
  await section('Guardians').getByRole('heading', { name: 'Guardian 1' }).waitFor();
}

describe('registering a student', () => {
  it('refuses an empty form with the first incomplete group', async () => {
    await openForm();
    await page.getByRole('button', { name: 'Register student' }).click();
    await notice('Complete basic info');
  });

  it('registers online: the picture goes to "/image", the page lands on the new id, names are stored lower-case', async () => {
    const uploads: string[] = [];
    page.on('request', (request) => {
      if (request.method() === 'POST' && request.url() === `${rig.server.url}/image`) uploads.push(request.url());
    });
    await openForm();
    await fillRegistration('QEN/E2E/001');
    await page.getByRole('button', { name: 'Register student' }).click();
    await notice('Registered student successfully');
    await page.waitForURL(/\/admin\/students\/[0-9a-f]{24}$/);
    expect(uploads.length).toBeGreaterThan(0);
    const [stored] = serverStudents('QEN/E2E/001');
    const data = JSON.parse(stored.data);
    expect(page.url()).toMatch(new RegExp(`/admin/students/${stored.id}$`));
    expect(data).toMatchObject({
      firstName: 'ada',
      lastName: 'lovelace',
      status: 'ACTIVE',
      healthInfo: { allergies: ['peanuts', 'dust'] },
      guardians: [expect.objectContaining({ name: 'Anne Lovelace' })],
    });
    expect(data.subjects).toHaveLength(6);
    expect(String(data.image)).toMatch(/\/uploads\//);
    // The house by name, as the House Cup counts its members; the activity by the club's id.
    expect(data.house).toBe('Blue');
    expect(data.extracurriculars).toEqual([clubId('Debate Club')]);
  });

  it('keeps the form and shows the stand-in’s message for an admission number in use', async () => {
    await openForm();
    await fillRegistration('QEN/E2E/001');
    await page.getByRole('button', { name: 'Register student' }).click();
    await notice('The admission number qen/e2e/001 is already used by another student of this school.');
    expect(new URL(page.url()).pathname).toBe('/admin/students/new');
    expect(await field('First Name').inputValue()).toBe('ADA');
  });

  it('registers offline under a local id, and the push re-keys it to the server’s id', async () => {
    await openForm();
    await rig.faults({ probesDown: true });
    let localId: string;
    try {
      await advanceUntil(
        page,
        () =>
          page
            .getByText("You're offline — the student will be saved locally and synced when you're back online.")
            .isVisible(),
        'the offline box',
      );
      await fillRegistration('QEN/E2E/002');
      await page.getByRole('button', { name: 'Register student' }).click();
      await notice("Registered student successfully — offline, will sync when you're back online");
      await page.waitForURL(/\/admin\/students\/local_/);
      localId = new URL(page.url()).pathname.split('/').pop()!;
      const [row] = await pageSql<{ is_dirty: number; first_name: string }>(
        page,
        db(),
        'SELECT is_dirty FROM students WHERE id = ?',
        [localId],
      );
      expect(row.is_dirty).toBe(1);
      const queued = await pageSql<{ n: number }>(
        page,
        db(),
        "SELECT COUNT(*) AS n FROM sync_log WHERE store_name = 'students' AND record_id = ?",
        [localId],
      );
      expect(queued[0].n).toBe(1);
    } finally {
      await rig.faults({ probesDown: false });
    }
    await advanceUntil(page, async () => serverStudents('QEN/E2E/002').length === 1, 'the push to reach the server');
    const serverId = serverStudents('QEN/E2E/002')[0].id;
    // The houses read before the connection went were still offered.
    expect(JSON.parse(serverStudents('QEN/E2E/002')[0].data).house).toBe('Blue');
    await advanceUntil(
      page,
      async () =>
        (await pageSql<{ id: string }>(page, db(), 'SELECT id FROM students WHERE id = ?', [serverId])).length === 1,
      'the local row to take the server id',
    );
    expect(await pageSql(page, db(), 'SELECT id FROM students WHERE id = ?', [localId!])).toEqual([]);
  });
});

describe('editing a student', () => {
  it('saves a new section and date of birth', async () => {
    const [stored] = serverStudents('QEN/E2E/001');
    await navigate(page, `/admin/students/${stored.id}/edit`);
    await advanceUntil(
      page,
      async () =>
        (await field('First Name')
          .inputValue()
          .catch(() => '')) === 'ada',
      'the record',
    );
    await page.getByRole('combobox', { name: 'Section' }).selectOption({ index: 2 });
    await field('Date of Birth').click();
    await field('Date of Birth').fill('2011-02-03');
    await page.getByRole('button', { name: 'Update student' }).click();
    await notice('Student updated successfully');
    await page.waitForURL(new RegExp(`/admin/students/${stored.id}$`));
    const data = JSON.parse(serverStudents('QEN/E2E/001')[0].data);
    expect(data.dob).toBe('2011-02-03');
    expect(data.classId).not.toBe(JSON.parse(stored.data).classId);
    expect(data.firstName).toBe('ada');
  });

  it('says so for a student that exists nowhere', async () => {
    await navigate(page, '/admin/students/ffffffffffffffffffffffff/edit');
    await advanceUntil(
      page,
      () => page.getByText('This student could not be found.').isVisible(),
      'the not-found text',
    );
    await page.getByRole('button', { name: 'Go back' }).waitFor();
  });
});
