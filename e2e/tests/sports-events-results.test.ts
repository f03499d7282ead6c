// Running a sports meet in Chromium through the loopback host, against the stand-in: the first demo
// teacher, made a sports official, fills a fresh meet (two students found by search and a guest of an
// invited school), adds an open event and enters them, adds two heats, is stopped by a lane typed
// twice, spreads and saves the start list, and enters results with a tie. The administrator, on a
// computer of their own, watches the results screen: their unsaved position stays while the
// standings and the event's completion arrive; then a changed points table rescores the standings.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page, Request } from 'playwright-core';
import { newId } from '../../server/src/storage/ids';
import { navigate, startAdminAndTeacher, waitUntil, type AdminAndTeacherRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let both: AdminAndTeacherRig;
let admin: Page;
let teacher: Page;
let meetId: string;
let schoolId: string;
const houseIds: Record<string, string> = {};
const names: Record<'red' | 'blue', string> = { red: '', blue: '' };
const GUEST = 'Kemi Hill';
const EVENT = 'Journey 100m';

const storage = () => both.rig.server.services.storage;
const toast = (page: Page, text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const side = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [{ paths: ['$.meetId'], value: meetId }], offset: 0, limit: 100 })
    .items;
const searches: string[] = [];

/** A current student of the house, of a known gender, with a name no other student shares. */
function studentOf(houseName: string): string {
  const students = storage().listLive({ collection: 'students', schoolId, where: [], offset: 0, limit: 5000 }).items;
  const fullName = (s: (typeof students)[number]) => `${String(s.data.firstName)} ${String(s.data.lastName)}`;
  const pick = students.find(
    (s) =>
      s.data.house === houseName &&
      s.data.isActive !== false &&
      (s.data.sex === 'MALE' || s.data.sex === 'FEMALE') &&
      students.filter((o) => fullName(o).toLowerCase().includes(fullName(s).toLowerCase())).length === 1,
  )!;
  return fullName(pick);
}

beforeAll(async () => {
  both = await startAdminAndTeacher('teacher');
  ({ admin, teacher } = both);
  const demo = both.rig.server.demo!;
  schoolId = demo.schoolId;
  const teacherId = demo.accounts.find((a) => a.email === 'teacher1@demo.school')!.id;
  storage().saveDocument('sports_officials', teacherId, schoolId, { staffId: teacherId, enabled: true });
  for (const house of storage().listLive({ collection: 'school_houses', schoolId, where: [], offset: 0, limit: 20 })
    .items)
    houseIds[String(house.data.name)] = house.id;
  meetId = newId();
  storage().saveDocument('sports_meets', meetId, schoolId, {
    name: 'Journey Meet',
    status: 'LIVE',
    startDate: new Date().toISOString(),
    programme: '',
    pointsTable: [5, 3, 2],
    invitedSchools: [{ name: 'Hill School', abbreviation: null }],
    houseIds: [houseIds.Red, houseIds.Blue],
    isPublished: false,
  });
  names.red = studentOf('Red');
  names.blue = studentOf('Blue');
  teacher.on('request', (req: Request) => {
    const body = req.postData() ?? '';
    if (req.url().endsWith('/graphql') && body.includes('SearchSportsStudents')) {
      searches.push((JSON.parse(body) as { variables: { search: string } }).variables.search);
    }
  });
});

afterAll(() => both?.stop());

describe('an official fills the meet', () => {
  it('finds and adds two students, searching once typing pauses', async () => {
    await navigate(teacher, `/teacher/sports/${meetId}/athletes`);
    const find = teacher.getByRole('textbox', { name: 'Search by name or student ID' });
    for (const name of [names.red, names.blue]) {
      const before = searches.length;
      await find.fill('');
      await find.pressSequentially(name, { delay: 40, timeout: PAGE_WAIT_MS });
      const add = teacher.getByRole('button', { name: `Add ${name}` });
      await add.waitFor({ timeout: PAGE_WAIT_MS });
      // Typing waits for a pause before it searches: fewer searches than keys, the last for the whole
      // name. A busy machine may leave a pause between two keys, so not always exactly one.
      const sent = searches.slice(before);
      expect(sent.at(-1)).toBe(name);
      expect(sent.length).toBeLessThan(name.length);
      await add.click();
      await toast(teacher, `${name} added.`);
      await teacher.getByRole('button', { name: `${name} added` }).waitFor({ timeout: PAGE_WAIT_MS });
    }
    expect(live('sports_athletes').map((a) => a.data.bibNumber)).toEqual([1, 2]);
  });

  it('adds a guest of an invited school', async () => {
    const form = teacher.getByRole('region', { name: 'Add someone else' });
    const [first, last] = GUEST.split(' ');
    await form.getByRole('textbox', { name: 'First name' }).fill(first);
    await form.getByRole('textbox', { name: 'Last name' }).fill(last);
    await form.getByRole('combobox', { name: 'Gender' }).selectOption({ label: 'Girl' });
    await form.getByLabel('Invited school').fill('Hill School');
    await form.getByRole('button', { name: 'Add athlete' }).click();
    await toast(teacher, 'Athlete added.');
    await teacher.getByRole('region', { name: 'Athletes (3)' }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('adds an open event and enters all three', async () => {
    await side(teacher, 'Events').click();
    await teacher.getByRole('button', { name: 'Add event' }).click({ timeout: PAGE_WAIT_MS });
    const form = teacher.getByRole('region', { name: 'New event' });
    await form.getByRole('textbox', { name: 'Name' }).fill(EVENT);
    await form.getByRole('combobox', { name: 'For' }).selectOption({ label: 'Open' });
    await form.getByRole('button', { name: 'Add event' }).click();
    await toast(teacher, 'Event added.');
    await teacher.getByRole('cell', { name: EVENT }).click({ timeout: PAGE_WAIT_MS });
    const panel = teacher.getByRole('region', { name: `${EVENT} · Open` });
    for (const name of [names.red, names.blue, GUEST]) {
      const select = panel.getByRole('combobox', { name: 'Enter an athlete' });
      const option = select.locator('option', { hasText: name });
      await select.selectOption((await option.getAttribute('value'))!);
      await panel.getByRole('button', { name: 'Enter' }).click();
      await panel.getByRole('cell', { name, exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    }
    expect(live('sports_entries')).toHaveLength(3);
  });
});

describe('heats and lanes', () => {
  it('adds two heats, refuses a lane typed twice, and saves the spread start list', async () => {
    await side(teacher, 'Heats & lanes').click();
    await teacher.getByRole('combobox', { name: 'Event' }).selectOption({ label: `${EVENT} · Open (3 entered)` });
    const heats = teacher.getByRole('region', { name: 'Heats' });
    for (const heat of ['Heat 1', 'Heat 2']) {
      await heats.getByRole('button', { name: 'Add heat' }).click();
      await toast(teacher, `${heat} added.`);
      await heats.getByRole('cell', { name: heat, exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    }
    for (const name of [names.red, names.blue]) {
      await teacher.getByRole('combobox', { name: `Heat for ${name}` }).selectOption({ label: 'Heat 1' });
    }
    await teacher.getByRole('textbox', { name: `Lane for ${names.red}` }).fill('3');
    await teacher.getByRole('textbox', { name: `Lane for ${names.blue}` }).fill('03');
    await teacher.getByText('lane taken').first().waitFor();
    await teacher.getByRole('button', { name: 'Save start list' }).click();
    await toast(teacher, 'Two athletes are in the same lane of the same heat.');
    expect(live('sports_entries').every((e) => e.data.lane == null)).toBe(true);

    await teacher.getByRole('button', { name: 'Spread across heats' }).click();
    await teacher.getByRole('button', { name: 'Save start list' }).click();
    await toast(teacher, 'Start list saved.');
    await waitUntil(() => live('sports_entries').every((e) => e.data.lane != null), PAGE_WAIT_MS, 'the saved lanes');
    const placed = live('sports_entries').map((e) => `${String(e.data.heatId)}:${String(e.data.lane)}`);
    expect(new Set(placed).size).toBe(3);
  });
});

describe('results reach everyone', () => {
  it('keeps the watching admin\u2019s unsaved position while the tie, the standings and completion arrive', async () => {
    await navigate(admin, `/admin/sports/${meetId}/results`);
    await admin.getByRole('combobox', { name: 'Event' }).selectOption({ label: `${EVENT} · Open (0/3)` });
    const adminGuest = admin.getByRole('combobox', { name: `Position of ${GUEST}` });
    await adminGuest.selectOption({ label: '4th' });

    await side(teacher, 'Enter results').click();
    await teacher.getByRole('combobox', { name: 'Event' }).selectOption({ label: `${EVENT} · Open (0/3)` });
    for (const [name, place] of [
      [names.red, '1st'],
      [GUEST, '1st'],
      [names.blue, '3rd'],
    ]) {
      await teacher.getByRole('combobox', { name: `Position of ${name}` }).selectOption({ label: place });
    }
    await teacher.getByText('3 of 3 placed. Saving marks the event completed.', { exact: false }).waitFor();
    await teacher.getByRole('button', { name: 'Save results' }).click();
    await toast(teacher, 'Results saved. The standings are updated.');

    await admin
      .getByRole('option', { name: `${EVENT} · Open (3/3)` })
      .waitFor({ state: 'attached', timeout: PAGE_WAIT_MS });
    await admin.getByText('Completed', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await adminGuest.inputValue()).toBe('4');
    // The admin's whole unsaved list stays as it was, until they undo it.
    const adminRed = admin.getByRole('combobox', { name: `Position of ${names.red}` });
    expect(await adminRed.inputValue()).toBe('');
    await admin.getByRole('button', { name: 'Undo' }).click();
    expect(await adminRed.inputValue()).toBe('1');

    await side(admin, 'Overview').click();
    const standings = admin.getByRole('region', { name: 'House standings' });
    await standings.getByRole('row', { name: /Red.*5/ }).waitFor({ timeout: PAGE_WAIT_MS });
    await standings.getByRole('row', { name: /Blue.*2/ }).waitFor();
  });

  it('rescores the standings when the points table changes', async () => {
    const points = admin.getByRole('region', { name: 'Points for each place' });
    await points.getByRole('textbox', { name: '1st' }).fill('9');
    await admin.getByRole('button', { name: 'Save changes' }).click();
    await toast(admin, 'Meet saved.');
    const standings = admin.getByRole('region', { name: 'House standings' });
    await standings.getByRole('row', { name: /Red.*9/ }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(storage().getRecord('sports_meets', meetId)?.data.pointsTable).toEqual([9, 3, 2]);
  });
});
