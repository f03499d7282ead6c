// Disciplinary records in Chromium through the loopback host, against the stand-in's demo school, as
// the administrator: a record made from the list (its student found by two letters), shown once
// pulled, edited, acknowledged, found through the filters and deleted; then, on a student's page,
// "Take action" with notices, behaviour and house points while one parent's notice fails, and a
// message to the student and two parents with the same parent failing.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { GAMIFICATION_SETTINGS } from '../../server/src/features/grades/houses';
import { unreadCount } from '../../server/src/shared/feed';
import { newId } from '../../server/src/storage/ids';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
const f = { studentId: '', studentName: '', firstName: '', house: '', secondParent: '' };

const storage = () => rig.server.services.storage;
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const button = (name: string, within = page.locator('body')) => within.getByRole('button', { name, exact: true });
const card = (title: string) => page.getByRole('article', { name: title, exact: true });
const dialog = (name: string) => page.getByRole('dialog', { name, exact: true });
const titled = (text: string) => text.toLowerCase().replace(/(^|\s)\S/g, (c) => c.toUpperCase());
const records = () =>
  storage().listLive({ collection: 'disciplinary_records', schoolId, where: [], offset: 0, limit: 1000 }).items;
const feedOf = (recipientId: string) => unreadCount(storage(), recipientId);
/** A tick box naming both of the student's parents, in the order the server lists them. */
const PARENTS = (text: string) => new RegExp(`^${text} \\((Comfort Udoh, Tunde Bello|Tunde Bello, Comfort Udoh)\\)$`);
const housePoints = (name: string) =>
  storage()
    .listLive({ collection: 'school_houses', schoolId, where: [], offset: 0, limit: 10 })
    .items.find((h) => h.data.name === name)!.data.housePoints as number;

beforeAll(async () => {
  rig = await startSchoolRig();
  const demo = rig.server.demo!;
  schoolId = demo.schoolId;
  // The first demo parent's child gets a second parent with a verified link, and loses points by hand.
  const link = storage()
    .listLive({ collection: 'parent_student_links', schoolId, where: [], offset: 0, limit: 100 })
    .items.find((l) => l.data.parentId === demo.parentIds[0] && l.data.status === 'ACTIVE')!;
  f.studentId = link.data.studentId as string;
  const student = storage().getRecord('students', f.studentId)!.data;
  f.firstName = String(student.firstName);
  f.studentName = titled(`${String(student.firstName)} ${String(student.lastName)}`);
  f.house = String(student.house);
  f.secondParent = newId();
  storage().saveDocument('parents', f.secondParent, schoolId, { schoolId, name: 'Tunde Bello', status: 'ACTIVE' });
  storage().saveDocument('parent_student_links', newId(), schoolId, {
    schoolId,
    parentId: f.secondParent,
    studentId: f.studentId,
    relationship: 'FATHER',
    status: 'ACTIVE',
  });
  storage().saveDocument(GAMIFICATION_SETTINGS, schoolId, schoolId, { disciplinaryHousePointsEnabled: false });
  ({ page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe('the disciplinary records list', () => {
  const TITLE = 'Threw chalk in class';

  it('makes a record for a student found by two letters, which shows once pulled', async () => {
    await navigate(page, '/admin/reports/disciplinary');
    await card('Fighting at break').waitFor({ timeout: LONG_WAIT_MS });
    await button('New record').click();
    const form = dialog('New disciplinary record');
    const search = form.getByRole('textbox', { name: 'Student *' });
    await search.fill(f.firstName.slice(0, 1));
    expect(await form.getByRole('listbox', { name: 'Students found' }).count()).toBe(0);
    await search.fill('%_"');
    await form.getByText('No matches.', { exact: true }).waitFor();
    await search.fill(f.firstName.slice(0, 2));
    const option = form.getByRole('option', { name: new RegExp(`^${f.firstName} `) }).first();
    await option.waitFor({ timeout: PAGE_WAIT_MS });
    const chosen = (await option.textContent())!;
    await option.click();
    expect(await search.inputValue()).toContain(chosen.split(' — ')[0]);
    expect(await button('Create record', form).isDisabled()).toBe(true);
    await form.getByRole('combobox', { name: 'Term' }).selectOption({ index: 1 });
    await form.getByRole('textbox', { name: 'Title *' }).fill(TITLE);
    await form.getByRole('textbox', { name: 'Witnesses (comma-separated)' }).fill(', Ada ,, Ben ');
    await button('Create record', form).click();
    await notice('Disciplinary record created');
    const made = records().find((r) => r.data.title === TITLE)!;
    expect(made.data).toMatchObject({ witnesses: ['Ada', 'Ben'], reportedBy: { model: 'School', id: schoolId } });
    await button('Refresh').click();
    await card(TITLE).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('is edited and acknowledged once by the administrator', async () => {
    await card(TITLE).getByRole('button', { expanded: false }).click();
    await button('Edit', card(TITLE)).click();
    const form = dialog('Edit disciplinary record');
    await form.getByRole('combobox', { name: 'Status' }).selectOption('RESOLVED');
    await form.getByRole('textbox', { name: 'Resolution' }).fill('Cleaned the board');
    await button('Save changes', form).click();
    await notice('Disciplinary record updated');
    await card(TITLE).getByText('Resolved', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await card(TITLE).getByText('Cleaned the board', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });

    await card(TITLE).getByText('Nobody has acknowledged this incident yet.').waitFor({ timeout: PAGE_WAIT_MS });
    await button('Acknowledge', card(TITLE)).click();
    await notice('Acknowledged');
    await card(TITLE)
      .getByText(/acknowledged on/)
      .waitFor({ timeout: PAGE_WAIT_MS });
    expect(await button('Acknowledge', card(TITLE)).count()).toBe(0);
  });

  it('filters by category, severity and a session whose terms all count', async () => {
    const shown = () => page.getByRole('article').count();
    const settle = async (count: number) => expect.poll(shown, { timeout: PAGE_WAIT_MS }).toBe(count);
    await settle(9);
    const select = (name: string) => page.getByRole('combobox', { name, exact: true }).first();
    await select('All categories').selectOption('ACADEMIC_INTEGRITY');
    await settle(1);
    await card('Copied a classmate’s homework').waitFor();
    await select('All categories').selectOption('');
    await select('All severities').selectOption('SEVERE');
    await settle(1);
    await select('All severities').selectOption('');
    const session = page.getByRole('combobox', { name: 'Session' });
    const sessions = await session
      .locator('option')
      .evaluateAll((options) => options.map((o) => (o as HTMLOptionElement).value));
    await session.selectOption(sessions[1]);
    await settle(9);
    await session.selectOption(sessions[2]);
    await page.getByText('No disciplinary records found.', { exact: true }).waitFor();
    await session.selectOption('');
    await settle(9);
  });

  it('asks before deleting, naming the record', async () => {
    // The filters above took the card out of the list and back: it opens closed again.
    await card(TITLE).getByRole('button', { expanded: false }).click();
    await button('Delete', card(TITLE)).click();
    const prompt = dialog(`Delete disciplinary record "${TITLE}"?`);
    await prompt.getByText('This cannot be undone.').waitFor();
    await button('Ok', prompt).click();
    await notice('Disciplinary record deleted');
    await card(TITLE).waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    expect(records().some((r) => r.data.title === TITLE)).toBe(false);
  });
});

describe('the student page', () => {
  beforeAll(async () => {
    await rig.faults({ notificationFailsFor: f.secondParent });
  });
  afterAll(async () => {
    await rig.faults({ notificationFailsFor: null });
  });

  it('takes action: the record, notices, behaviour and house points, one parent failing', async () => {
    const before = { student: feedOf(f.studentId), house: housePoints(f.house) };
    await navigate(page, `/admin/students/${f.studentId}`);
    await page.getByRole('heading', { name: f.studentName, level: 1 }).waitFor({ timeout: PAGE_WAIT_MS });
    await button('Take action').click();
    const form = dialog('New disciplinary record');
    expect(await form.getByRole('textbox', { name: 'Student', exact: true }).isDisabled()).toBe(true);
    await form.getByRole('combobox', { name: 'Severity' }).selectOption('MAJOR');
    await form.getByRole('textbox', { name: 'Title *' }).fill('Fought in the corridor');
    await form.getByRole('textbox', { name: 'Description' }).fill('Pushed a classmate into the wall.');
    await form.getByRole('checkbox', { name: 'Notify the student' }).check();
    await form.getByRole('checkbox', { name: PARENTS('Notify linked parents') }).check();
    await form.getByRole('checkbox', { name: 'Deduct behaviour points (now 100)' }).check();
    expect(await form.getByRole('spinbutton', { name: 'Behaviour points to deduct' }).inputValue()).toBe('10');
    await form.getByRole('checkbox', { name: `Deduct points from ${f.house} house` }).check();
    await form.getByRole('spinbutton', { name: 'House points to deduct' }).fill('80');
    await button('Take action', form).click();
    await notice(
      `Disciplinary record created, student notified, parent notified, 10 behaviour points deducted, 50 points off ${f.house} house. Not done: notify Tunde Bello (The notification service is unavailable.)`,
    );
    const made = records().find((r) => r.data.title === 'Fought in the corridor')!;
    expect(made.data).toMatchObject({ severity: 'MAJOR', parentNotified: true, studentId: f.studentId });
    expect(storage().getRecord('students', f.studentId)!.data.behavioralPoints).toBe(90);
    expect(housePoints(f.house)).toBe(before.house - 50);
    expect(feedOf(f.studentId)).toBe(before.student + 1);
    expect(feedOf(f.secondParent)).toBe(0);
  });

  it('messages the student and two parents, staying open for the one that failed', async () => {
    const parent = rig.server.demo!.parentIds[0];
    const before = feedOf(f.studentId) + feedOf(parent);
    await button('Send a message').click();
    const form = dialog(`Message ${f.studentName}`);
    await form.getByRole('checkbox', { name: PARENTS('Send to linked parents') }).check();
    await form.getByRole('textbox', { name: 'Title *' }).fill('Meeting on Friday');
    await form.getByRole('textbox', { name: 'Message *' }).fill('Please come to the school office at 2 pm.');
    await button('Send', form).click();
    await form
      .getByText('Not sent to Tunde Bello: The notification service is unavailable.', { exact: true })
      .waitFor({ timeout: PAGE_WAIT_MS });
    await notice('Message sent to 2 people');
    expect(feedOf(f.studentId) + feedOf(parent)).toBe(before + 2);
    expect(await form.isVisible()).toBe(true);
    await button('Cancel', form).click();
    await form.waitFor({ state: 'detached' });
  });
});
