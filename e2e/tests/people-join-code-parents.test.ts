// The administrator's join code and the staff waiting for approval, then the parents page: in
// Chromium through the loopback host, against the stand-in. One sign-in; the steps walk on in order.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let context: BrowserContext;
let page: Page;
let schoolId: string;

const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 }).items;
const storedCode = () => storage().getRecord('schools', schoolId)!.data.joinCode as string;
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const codeField = () => page.getByTestId('join-code');

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ context, page } = await rig.openApp({ clock: true, as: 'admin' }));
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: rig.host.origin });
  schoolId = await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe('the join code and the staff waiting for approval', () => {
  it('shows the code, copies it, and replaces it after the question', async () => {
    await navigate(page, '/admin/staff/teachers/pending');
    await expect.poll(() => codeField().innerText(), { timeout: PAGE_WAIT_MS }).toBe(storedCode());
    const oldCode = storedCode();

    await page.getByRole('button', { name: 'Copy', exact: true }).click();
    await page.getByRole('button', { name: 'Copied', exact: true }).waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(oldCode);
    await page.clock.fastForward(1_500);
    await page.getByRole('button', { name: 'Copy', exact: true }).waitFor();

    await page.getByRole('button', { name: 'New code' }).click();
    await page.getByRole('button', { name: 'Make a new code' }).click();
    await expect.poll(storedCode, { timeout: PAGE_WAIT_MS }).not.toBe(oldCode);
    await expect.poll(() => codeField().innerText(), { timeout: PAGE_WAIT_MS }).toBe(storedCode());
  });

  it('lists a teacher who signs up with the code, and approval lets them sign in', async () => {
    const login = { email: 'chidi.okafor@example.test', password: 'teach-me-1' };
    await rig.graphql('mutation($input: StaffSelfSignupInput!) { staffSelfSignup(input: $input) { success } }', {
      input: { joinCode: storedCode(), staffType: 'TEACHER', firstName: 'Chidi', lastName: 'Okafor', ...login },
    });
    // The list asks the server each time its tab opens.
    await page.getByRole('tab', { name: 'Non-Teaching Staff' }).click();
    await page.getByRole('tab', { name: 'Teachers' }).click();
    const request = page.getByRole('group', { name: 'Chidi Okafor' });
    await request.waitFor({ timeout: PAGE_WAIT_MS });
    await request.getByRole('button', { name: 'Approve', exact: true }).click();
    await notice('Approved');
    await page.getByText(login.email).waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });

    const signedIn = await rig.graphql<{ teacherLogin: { token: string } }>(
      'mutation($email: String!, $password: String!) { teacherLogin(email: $email, password: $password) { token } }',
      login,
    );
    expect(signedIn.teacherLogin.token).toEqual(expect.any(String));
  });

  it('opens the non-teaching staff page on its own tab', async () => {
    await navigate(page, '/admin/staff/non-teaching-staff/pending');
    await expect
      .poll(() => page.getByRole('tab', { name: 'Non-Teaching Staff' }).getAttribute('aria-selected'), {
        timeout: PAGE_WAIT_MS,
      })
      .toBe('true');
    await page.getByText('ebiere.tamuno@signup.example.test').waitFor({ timeout: PAGE_WAIT_MS });
  });
});

describe('parent links', () => {
  const linkOf = (id: string) => storage().getRecord('parent_student_links', id)!.data;

  it('approves one request and rejects another without a reason', async () => {
    const demo = rig.server.demo!;
    const [approveId, rejectId] = demo.pendingLinkIds;
    await navigate(page, '/admin/students/parents');
    await page.getByRole('heading', { name: 'Pending requests (2)' }).waitFor({ timeout: PAGE_WAIT_MS });

    const card = (id: string) =>
      page.getByRole('group', {
        name: storage().getRecord('parents', String(linkOf(id).parentId))!.data.name as string,
      });
    await card(approveId).getByRole('button', { name: 'Approve' }).click();
    await notice('Link approved.');
    await expect.poll(() => linkOf(approveId).status, { timeout: PAGE_WAIT_MS }).toBe('ACTIVE');

    await card(rejectId).getByRole('button', { name: 'Reject' }).click();
    await page.getByRole('dialog', { name: 'Reject this request?' }).getByRole('button', { name: 'Ok' }).click();
    await notice('Link rejected.');
    await expect.poll(() => linkOf(rejectId).status, { timeout: PAGE_WAIT_MS }).toBe('REJECTED');
    expect(linkOf(rejectId).rejectionReason).toBeNull();
    await page.getByText('No pending requests.').waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('makes a new parent account and links it, then refuses the same e-mail without linking', async () => {
    const student = storage().getRecord('students', rig.server.demo!.studentIds[11])!.data;
    const email = 'ifeoma.nwosu@example.test';
    const createLink = page.getByRole('button', { name: 'Create Link' });
    const fillAndLink = async () => {
      await page.getByRole('tab', { name: 'New parent account' }).click();
      await page.getByLabel('Name *').fill('Ifeoma Nwosu');
      await page.getByLabel('Email *').fill(email);
      await page.getByLabel('Temporary password *').fill('parent-pass-1');
      const search = page.getByPlaceholder('Search by name or student ID…');
      // The admission number finds the student in this computer's store, and the choice shows it,
      // so two students of one name cannot be mixed up. One character asks nothing; two search.
      const admission = String(student.studentId);
      const name = `${String(student.firstName)} ${String(student.lastName)}`;
      await search.fill(admission.slice(0, 1));
      expect(await page.getByText(/^(Searching…|No matches\.)$/).count()).toBe(0);
      await search.fill(admission);
      await page.getByRole('option', { name: `${name} — ${admission}`, exact: true }).click();
      expect(await search.inputValue()).toBe(`${name} (${admission})`);
      await createLink.click();
    };

    await fillAndLink();
    await notice('Parent linked — access is active immediately.');
    const parent = live('parents').find((p) => p.data.email === email)!;
    const linksOf = () => live('parent_student_links').filter((l) => l.data.parentId === parent.id);
    await expect
      .poll(() => linksOf().map((l) => [l.data.studentId, l.data.status]))
      .toEqual([[rig.server.demo!.studentIds[11], 'ACTIVE']]);
    const linksBefore = live('parent_student_links').length;

    await fillAndLink();
    await notice('A parent account with this e-mail already exists.');
    expect(live('parent_student_links')).toHaveLength(linksBefore);
    expect(await page.getByLabel('Email *').inputValue()).toBe(email);
  });
});
