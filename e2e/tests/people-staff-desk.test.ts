// The staff desk's student screens in the teacher frame, in Chromium through the loopback host,
// against the stand-in: a teacher holding MANAGE_STUDENTS corrects and deactivates students and is
// kept out of admissions; one holding MANAGE_ADMISSIONS adds a student and sees the candidates.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { verifyPassword } from '../../server/src/storage/password';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let students: Page;
let admissions: Page;

const NO_PERMISSION = "You don't have permission to open this screen. Ask your school's admin.";
const storage = () => rig.server.services.storage;
const studentData = (id: string) => storage().getRecord('students', id)!.data;
const notice = (page: Page, text: string | RegExp) =>
  page
    .getByText(text, { exact: typeof text === 'string' })
    .first()
    .waitFor({ timeout: PAGE_WAIT_MS });

beforeAll(async () => {
  rig = await startSchoolRig();
  const admin = await rig.tokenOf('admin');
  const grant = async (account: 'teacher' | 'teacher2', permissions: string[]) => {
    const id = rig.server.demo!.accounts.find(
      (a) => a.email === (account === 'teacher' ? 'teacher1@demo.school' : 'teacher2@demo.school'),
    )!.id;
    await rig.graphql(
      'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
      { staffId: id, permissions },
      admin,
    );
  };
  await grant('teacher', ['MANAGE_STUDENTS']);
  await grant('teacher2', ['MANAGE_ADMISSIONS']);
  ({ page: students } = await rig.openApp({ as: 'teacher' }));
  await rig.signInToRoot(students, 'teacher');
});

afterAll(() => rig?.stop());

describe('a teacher holding MANAGE_STUDENTS', () => {
  const row = (name: string) => students.getByRole('row').filter({ hasText: name });

  it('moves a student to another class and deactivates another', async () => {
    const demo = rig.server.demo!;
    const [movedId, stoppedId] = [demo.studentIds[30], demo.studentIds[31]];
    const moved = studentData(movedId);
    const stopped = studentData(stoppedId);
    await navigate(students, '/teacher/admin/students');
    const search = students.getByLabel('Search');
    await search.waitFor({ timeout: PAGE_WAIT_MS });

    await search.fill(String(moved.studentId));
    await row(String(moved.lastName)).getByRole('button', { name: 'Edit' }).click();
    const dialog = students.getByRole('dialog', { name: `Edit ${String(moved.firstName)} ${String(moved.lastName)}` });
    await dialog.getByLabel('Class').selectOption(demo.classSectionIds[4]);
    await dialog.getByRole('button', { name: 'Save' }).click();
    await notice(students, 'Student updated');
    expect(studentData(movedId).classId).toBe(demo.classSectionIds[4]);
    await dialog.waitFor({ state: 'detached' });

    await search.fill(String(stopped.studentId));
    await row(String(stopped.lastName)).getByRole('button', { name: 'Deactivate' }).click();
    await notice(students, 'Student deactivated');
    expect(studentData(stoppedId).isActive).toBe(false);
    await row(String(stopped.lastName)).getByText('Inactive', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('is kept out of admissions, on the page and by the stand-in', async () => {
    await navigate(students, '/teacher/admin/admissions');
    await students.getByText(NO_PERMISSION).waitFor({ timeout: PAGE_WAIT_MS });
    await expect(
      rig.graphql(
        'mutation($input: CreateStudentInput!) { createStudent(input: $input) { id } }',
        {
          input: {
            studentId: 'desk/none',
            firstName: 'No',
            lastName: 'Key',
            class: rig.server.demo!.classSectionIds[0],
          },
        },
        await rig.tokenOf('teacher'),
      ),
    ).rejects.toThrow("You don't have permission for this. Ask your school's admin.");
  });
});

describe('a teacher holding MANAGE_ADMISSIONS', () => {
  // One user of the window at a time: the second teacher signs in once the first is done.
  beforeAll(async () => {
    ({ page: admissions } = await rig.openApp({ as: 'teacher2' }));
    await rig.signInToRoot(admissions, 'teacher2');
  });

  it('adds a student, whose first password shows once, and lists the entrance candidates', async () => {
    const demo = rig.server.demo!;
    await navigate(admissions, '/teacher/admin/admissions');
    await admissions.getByRole('button', { name: 'New student' }).click();
    const dialog = admissions.getByRole('dialog', { name: 'New student' });
    await dialog.getByLabel('Student ID').fill('ADM/DESK/1');
    await dialog.getByLabel('Class').selectOption(demo.classSectionIds[2]);
    await dialog.getByLabel('First name').fill('Zara');
    await dialog.getByLabel('Last name').fill('Umeh');
    await dialog.getByText('A random first password is made for them and shown once after saving.').waitFor();
    await dialog.getByLabel('Email').fill('zara.umeh@example.test');
    await dialog.getByRole('button', { name: 'Save' }).click();

    // The random first password waits in its dialog until it is closed: a fading toast could lose it.
    await admissions.getByText('Student added', { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
    const shown = admissions.getByRole('dialog', { name: 'First password' });
    await shown.getByText(/^Zara Umeh was added\./).waitFor({ timeout: PAGE_WAIT_MS });
    const password = await shown.getByRole('textbox').inputValue();
    expect(password).toMatch(/^\S{8,}$/);
    expect(password).not.toBe('umeh');
    await shown.getByRole('button', { name: 'Close' }).click();
    await shown.waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    const added = storage()
      .listLive({ collection: 'students', schoolId: demo.schoolId, where: [], offset: 0, limit: 100_000 })
      .items.find((s) => s.data.studentId === 'ADM/DESK/1')!;
    expect(added.data).toMatchObject({ firstName: 'Zara', lastName: 'Umeh', classId: demo.classSectionIds[2] });
    const secret = storage().db.prepare('SELECT hash FROM account_secrets WHERE owner_id = ?').get(added.id) as {
      hash: string;
    };
    expect(await verifyPassword(password, secret.hash)).toBe(true);

    await admissions.getByRole('tab', { name: 'Entrance candidates' }).click();
    for (const id of demo.candidateIds) {
      const candidate = studentData(id);
      const row = admissions.getByRole('row').filter({ hasText: String(candidate.lastName) });
      await row.getByText('Candidate', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    }
  });
});
