// The administrator's teacher pages in Chromium through the loopback host, against the stand-in's
// demo school: a new teacher with two subject rows online; offline, a teacher without subject rows
// kept under a local id and pushed once back online, and the refusal of one with a subject row; the
// edit page's profile (online and offline), permissions saved offline, the class-teacher move, the
// subjects and availability sections; and the e-mail confirmation block from "send" to "confirmed".
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig, openAdminHome } from '../support/schoolRig';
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
const demo = () => rig.server.demo!;
const storage = () => rig.server.services.storage;
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const region = (name: string) => page.getByRole('region', { name, exact: true });
const serverTeacher = (email: string) =>
  storage()
    .db.prepare(
      "SELECT id, data FROM records WHERE collection = 'teachers' AND deleted = 0 AND json_extract(data, '$.email') = ?",
    )
    .get(email) as { id: string; data: string } | undefined;
const serverRecord = (collection: string, id: string) => storage().getRecord(collection, id)?.data ?? {};

const OFFLINE_INFO =
  "You're offline — the teacher will be saved locally and synced when you're back online. Initial subject assignments require a connection.";

async function goOffline() {
  await rig.faults({ probesDown: true });
}

async function goOnline() {
  await rig.faults({ probesDown: false });
}

/**
 * A fresh form: leaving the page first drops what an earlier step left typed. The form reads the
 * local subjects once, when it opens, so it opens after the first sync has brought them.
 */
async function openNewTeacher() {
  await advanceUntil(
    page,
    async () => (await pageSql<{ n: number }>(page, db(), 'SELECT COUNT(*) AS n FROM subjects'))[0].n > 0,
    'the subjects to reach this computer',
  );
  await openAdminHome(page);
  await navigate(page, '/admin/staff/teachers/new');
  await page.getByRole('heading', { name: 'Add a new teacher' }).waitFor({ timeout: PAGE_WAIT_MS });
}

async function fillNames(first: string, last: string, email: string) {
  await page.getByLabel('First name *').fill(first);
  await page.getByLabel('Last name *').fill(last);
  await page.getByLabel('Email *').fill(email);
}

/** Adds a subject row and picks the subject by its name once the local store offers it. */
async function addSubjectRow(subject: string, level: string) {
  await region('Initial subject assignments').getByRole('button', { name: 'Add a subject' }).click();
  const row = page.getByTestId('subject-row').last();
  const select = row.getByRole('combobox', { name: 'Subject' });
  await advanceUntil(
    page,
    async () => (await select.locator('option', { hasText: subject }).count()) > 0,
    'the subjects to be offered',
  );
  await select.selectOption({ label: subject });
  await row.getByRole('button', { name: level, exact: true }).click();
}

describe('creating a teacher', () => {
  it('refuses an e-mail in use with the stand-in’s message, then creates one with two subject rows', async () => {
    await openNewTeacher();
    await fillNames('  Ngozi ', 'Eze', 'teacher1@demo.school');
    await page.getByRole('button', { name: 'Create teacher' }).click();
    await notice('A teacher with this e-mail address already exists.');
    await notice('Could not create the teacher.');

    await page.getByLabel('Email *').fill('  Ngozi.Eze@Demo.School ');
    await addSubjectRow('Mathematics', 'JSS 1');
    await addSubjectRow('Basic Science', 'JSS 2');
    await page.getByRole('button', { name: 'Create teacher' }).click();
    // The first password waits in its dialog until the administrator closes it.
    const shown = page.getByRole('dialog', { name: 'First password' });
    await shown.getByText(/^Ngozi Eze was added\./).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await shown.getByRole('textbox').inputValue()).toMatch(/^\S{8,}$/);
    await shown.getByRole('button', { name: 'Close' }).click();
    await page.waitForURL(/\/admin\/staff\/teachers\/[0-9a-f]{24}$/);
    const created = serverTeacher('ngozi.eze@demo.school')!;
    expect(page.url()).toMatch(new RegExp(`/admin/staff/teachers/${created.id}$`));
    const assignments = storage()
      .db.prepare(
        "SELECT data FROM records WHERE collection = 'subject_assignments' AND deleted = 0 AND json_extract(data, '$.teacherId') = ?",
      )
      .all(created.id) as Array<{ data: string }>;
    expect(assignments.map((a) => JSON.parse(a.data).classes).sort()).toEqual([[0], [1]]);
  });

  it('offline refuses a subject row, saves without one under a local id, and pushes it once back online', async () => {
    await openNewTeacher();
    await goOffline();
    try {
      await advanceUntil(page, () => page.getByText(OFFLINE_INFO).isVisible(), 'the offline box');
      await fillNames('Offline', 'Teacher', 'offline.teacher@demo.school');
      await addSubjectRow('Mathematics', 'JSS 1');
      await page.getByRole('button', { name: 'Create teacher' }).click();
      await notice(
        "You're offline — initial subject assignments need a connection. Clear the subject rows to create the teacher offline, or add assignments from their profile once you're back online.",
      );
      expect(serverTeacher('offline.teacher@demo.school')).toBeUndefined();

      await page.getByTestId('subject-row').getByRole('button', { name: 'Remove' }).click();
      await page.getByRole('button', { name: 'Create teacher' }).click();
      await notice(
        "Offline Teacher was saved locally — will sync (and the account will become usable) once you're back online.",
      );
      await page.waitForURL(/\/admin\/staff\/teachers\/(?![0-9a-f]{24}$)[^/]+$/);
      const localId = decodeURIComponent(new URL(page.url()).pathname.split('/').pop()!);
      const [row] = await pageSql<{ is_dirty: number }>(page, db(), 'SELECT is_dirty FROM teachers WHERE id = ?', [
        localId,
      ]);
      expect(row.is_dirty).toBe(1);
    } finally {
      await goOnline();
    }
    await advanceUntil(page, async () => serverTeacher('offline.teacher@demo.school') !== undefined, 'the push');
  });
});

describe('editing a teacher', () => {
  const teacherId = () => demo().teacherIds[4];
  const profileField = (name: string) => region('Profile').getByLabel(name, { exact: true });

  async function editProfile(name: string, value: string) {
    await region('Profile').getByRole('button', { name: 'Edit' }).click();
    await profileField(name).fill(value);
    await region('Profile').getByRole('button', { name: 'Save' }).click();
  }

  it('says so for an id that matches no teacher', async () => {
    await navigate(page, `/admin/staff/teachers/edit/${'f'.repeat(24)}`);
    await page.getByText('This teacher could not be found.').waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('saves the profile online and offline, and permissions saved offline reach the stand-in', async () => {
    await navigate(page, `/admin/staff/teachers/edit/${teacherId()}`);
    await page.getByRole('heading', { name: /^Editing / }).waitFor({ timeout: PAGE_WAIT_MS });
    await editProfile('Phone', '0803 555 0101');
    await notice('Profile updated');
    expect(serverRecord('teachers', teacherId()).phone).toBe('0803 555 0101');

    await goOffline();
    try {
      await advanceUntil(
        page,
        () => region('Class teacher of').getByText('Connect to the internet to change it.').isVisible(),
        'the page to go offline',
      );
      await editProfile('Qualification', 'M.Ed. Curriculum Studies');
      await notice("Profile updated. Saved on this computer; it will be sent when you're back online.");

      const permissions = region('Permissions');
      await permissions.getByRole('button', { name: 'Edit' }).click();
      await permissions.getByRole('checkbox', { name: 'Edit_results' }).check();
      await permissions.getByRole('button', { name: 'Save' }).click();
      await notice("Permissions updated. Saved on this computer; it will be sent when you're back online.");
      await permissions.getByText('Edit_results').waitFor();
    } finally {
      await goOnline();
    }
    await advanceUntil(
      page,
      async () => {
        const stored = serverRecord('teachers', teacherId());
        return (
          JSON.stringify(stored.permissions) === '["EDIT_RESULTS"]' &&
          stored.qualification === 'M.Ed. Curriculum Studies'
        );
      },
      'the offline changes to reach the stand-in',
    );
  });

  it('moves the class teacher from another teacher’s section, and both stores are pulled', async () => {
    const target = demo().classSectionIds[5];
    const section = region('Class teacher of');
    await advanceUntil(
      page,
      async () => await section.getByRole('button', { name: 'Change' }).isEnabled(),
      'the page to be back online',
    );
    await section.getByRole('button', { name: 'Change' }).click();
    const select = section.getByRole('combobox');
    const option = select.locator(`option[value="${target}"]`);
    expect(await option.textContent()).toMatch(/\(now .+\)$/);
    await select.selectOption(target);
    await section.getByText(/will no longer be the class teacher of/).waitFor();
    await section.getByRole('button', { name: 'Save' }).click();
    await notice('Class teacher assignment saved');
    expect(serverRecord('class_sections', target).classTeacherId).toBe(teacherId());
    await expect
      .poll(async () => {
        const [row] = await pageSql<{ class_teacher_id: string | null }>(
          page,
          db(),
          'SELECT class_teacher_id FROM class_sections WHERE id = ?',
          [target],
        );
        const [teacher] = await pageSql<{ class_section_id: string | null }>(
          page,
          db(),
          'SELECT class_section_id FROM teachers WHERE id = ?',
          [teacherId()],
        );
        return [row?.class_teacher_id, teacher?.class_section_id];
      })
      .toEqual([teacherId(), target]);
  });

  it('shows the subjects and availability of the teacher', async () => {
    await region('Subjects & classes').getByRole('button', { name: 'Add a subject' }).waitFor();
    await region('Availability').waitFor();
  });
});

describe('the e-mail confirmation block', () => {
  it('sends the link, offers to send it again, and shows the address confirmed once it is opened', async () => {
    const staffId = demo().teacherIds[5];
    const email = String(serverRecord('teachers', staffId).email);
    await navigate(page, `/staff-email-test?staff=${staffId}`);
    await page.getByText('No confirmation email has been sent yet.').waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('button', { name: 'Send confirmation email' }).click();
    await page.getByText(`Sent to ${email}.`).waitFor();
    await page.getByRole('button', { name: 'Send the email again' }).waitFor();
    await page.getByText(/^A link to confirm it was emailed on .+\.$/).waitFor();

    const mail = storage()
      .db.prepare('SELECT body FROM outbox WHERE to_addr = ? ORDER BY created_ms DESC')
      .get(email) as {
      body: string;
    };
    const link = /(http\S+\/staff-email\/confirm\?token=\w+)/.exec(mail.body)![1];
    expect((await fetch(link)).status).toBe(200);

    // Leaving the page and opening it again reads the status anew.
    await navigate(page, '/admin');
    await page.getByTestId('staff-email-confirmation').waitFor({ state: 'detached' });
    await navigate(page, `/staff-email-test?staff=${staffId}`);
    await page.getByText('Email confirmed').waitFor({ timeout: PAGE_WAIT_MS });
    expect(await page.getByRole('button', { name: /Send/ }).count()).toBe(0);
  });
});
