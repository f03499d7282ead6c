// The hostel in Chromium through the loopback host, against the stand-in's demo school: the
// administrator adds a ward and a room of four beds, gives a bed by the student's record id and frees
// it, and adds a photo offline that reaches the stand-in once back online; then a teacher holding
// MANAGE_HOSTEL gives a bed on the desk to a student found by name and frees it after confirming.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { newId } from '../../server/src/storage/ids';
import { pngFile } from '../support/pictures';
import { advanceUntil, navigate, pageSql, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 }).items;
const refOf = (value: unknown) => (value as { id?: string } | null)?.id;
const activeBeds = () => live('room_allocations').filter((a) => a.data.status === 'ACTIVE');
const roomNamed = (roomNumber: string) => live('rooms').find((r) => r.data.roomNumber === roomNumber)!;
const studentName = (id: string) => {
  const d = storage().getRecord('students', id)!.data;
  return { first: String(d.firstName), last: String(d.lastName) };
};

/** Current students without a bed whose full name no other student carries (a name search finds one). */
function freeStudents(): string[] {
  const demo = rig.server.demo!;
  const boarding = new Set(activeBeds().map((a) => refOf(a.data.student)));
  const names = demo.studentIds.map((id) => {
    const { first, last } = studentName(id);
    return `${first} ${last}`;
  });
  return demo.studentIds.filter(
    (id, i) =>
      !boarding.has(id) &&
      !demo.deactivatedIds.includes(id) &&
      names.indexOf(names[i]) === names.lastIndexOf(names[i]) &&
      names.filter((n) => n.includes(studentName(id).last)).length < 10,
  );
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  const teacherId = rig.server.demo!.accounts.find((a) => a.email === 'teacher1@demo.school')!.id;
  await rig.graphql(
    'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
    { staffId: teacherId, permissions: ['MANAGE_HOSTEL'] },
    await rig.tokenOf('admin'),
  );
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  const db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  await advanceUntil(
    page,
    async () => (await pageSql<{ n: number }>(page, db, 'SELECT COUNT(*) AS n FROM rooms'))[0].n >= 8,
    'the hostel to reach this computer',
  );
});
afterAll(() => rig?.stop());

const notice = (on: Page, text: string) =>
  on.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

describe('the administrator', () => {
  const room = () => page.getByRole('listitem', { name: 'Room H1' });

  it('adds a ward and a room of four beds, gives a bed by record id and frees it', async () => {
    await navigate(page, '/admin/assets/hostel');
    const wards = page.getByRole('list', { name: 'Wards' });
    await wards.getByText('Unity House').waitFor({ timeout: PAGE_WAIT_MS });
    await wards.getByText('Male · Warden: Sunday Akpan · 4 rooms').waitFor();

    await page.getByRole('button', { name: 'New ward' }).click();
    const newWard = page.getByRole('dialog', { name: 'New ward' });
    await newWard.getByLabel('Name *').fill('   ');
    expect(await newWard.getByRole('button', { name: 'Create ward' }).isDisabled()).toBe(true);
    await newWard.getByLabel('Name *').fill('Hope House');
    await newWard.getByLabel('Occupancy').selectOption('FEMALE');
    await newWard.getByRole('button', { name: 'Create ward' }).click();
    await notice(page, 'Hope House created');
    await wards.getByRole('button', { name: /Hope House/ }).click();
    await page.getByRole('heading', { name: 'Hope House' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText('No rooms in this ward yet').waitFor();

    await page.getByRole('button', { name: 'Add room' }).click();
    const newRoom = page.getByRole('dialog', { name: 'New room in Hope House' });
    expect(await newRoom.getByRole('button', { name: 'Create room' }).isDisabled()).toBe(true);
    await newRoom.getByLabel('Room number *').fill('H1');
    await newRoom.getByRole('button', { name: 'Create room' }).click();
    await notice(page, 'Room H1 created');
    await room().getByText('0/4 occupied').waitFor({ timeout: PAGE_WAIT_MS });
    expect(roomNamed('H1').data).toMatchObject({ capacity: 4, status: 'AVAILABLE' });

    await room().getByRole('button', { name: 'Allocate' }).click();
    const allocate = page.getByRole('dialog', { name: 'Allocate room H1' });
    await allocate.getByPlaceholder('Student record ID').fill(newId());
    await allocate.getByRole('button', { name: 'Allocate' }).click();
    await notice(page, 'No student of your school has that id.');
    const studentId = freeStudents()[0];
    await allocate.getByPlaceholder('Student record ID').fill(studentId);
    await allocate.getByRole('button', { name: 'Allocate' }).click();
    await notice(page, 'Room allocated');
    await room().getByText('1/4 occupied').waitFor({ timeout: PAGE_WAIT_MS });
    const { first, last } = studentName(studentId);
    await room().getByText(`${first} ${last}`).waitFor();

    await room().getByRole('button', { name: 'Vacate' }).click();
    await notice(page, 'Room vacated');
    await room().getByText('0/4 occupied').waitFor({ timeout: PAGE_WAIT_MS });
    expect(activeBeds().some((a) => refOf(a.data.student) === studentId)).toBe(false);
  });

  it('adds a photo offline, which reaches the stand-in once back online', async () => {
    const upload = new FormData();
    upload.append('folder', 'hostel');
    upload.append('image', new Blob([new Uint8Array(await pngFile(page, 40, 30))], { type: 'image/png' }), 'room.png');
    const stored = await fetch(`${rig.server.url}/image`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${await rig.tokenOf('admin')}` },
      body: upload,
    });
    const { link } = (await stored.json()) as { link: string };

    await room().getByRole('button', { name: 'Add photos' }).click();
    const photos = page.getByRole('dialog', { name: 'Room H1 photos (0)' });
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(
        page,
        () => photos.getByText(/^You're offline — photo changes are saved locally/).isVisible(),
        'the page to go offline',
      );
      await photos.getByRole('button', { name: 'URL' }).click();
      await photos.getByPlaceholder('Image url').fill(link);
      await photos.getByRole('button', { name: 'Add', exact: true }).click();
      await notice(page, "Photo added — offline, will sync when you're back online");
      await page.getByRole('dialog', { name: 'Room H1 photos (1)' }).waitFor();
      expect(roomNamed('H1').data.images).toEqual([]);
    } finally {
      await rig.faults({ probesDown: false });
    }
    await advanceUntil(
      page,
      async () => JSON.stringify(roomNamed('H1').data.images) === JSON.stringify([link]),
      'the offline photo to reach the stand-in',
    );
  });
});

describe('a teacher holding MANAGE_HOSTEL', () => {
  let desk: Page;
  beforeAll(async () => {
    ({ page: desk } = await rig.openApp({ as: 'teacher' }));
    await rig.signInToRoot(desk, 'teacher');
  });

  it('gives a bed to a student found by name and frees it once the vacate is confirmed', async () => {
    await navigate(desk, '/teacher/admin/hostel');
    const row = (name: string) => desk.getByRole('row').filter({ hasText: name });
    await row('Grace House').getByText('13 of 19 taken').waitFor({ timeout: PAGE_WAIT_MS });
    await row('Grace House').getByRole('button', { name: 'Open' }).click();
    await desk.getByRole('heading', { name: 'Hostel: Grace House' }).waitFor();
    await row('G1').getByText('4 of 4 taken').waitFor({ timeout: PAGE_WAIT_MS });
    expect(await row('G1').getByRole('button', { name: 'Give a bed' }).count()).toBe(0);

    const studentId = freeStudents()[1];
    const { first, last } = studentName(studentId);
    await row('G3').getByRole('button', { name: 'Give a bed' }).click();
    const give = desk.getByRole('dialog', { name: 'Give a bed in room G3' });
    await give.getByPlaceholder('Type a name or student ID').fill(last);
    await give.getByRole('button', { name: new RegExp(`^${first} ${last} Student`) }).click();
    await give.getByRole('button', { name: 'Give bed' }).click();
    await notice(desk, 'Bed given');
    await row('G3').getByText('3 of 4 taken').waitFor({ timeout: PAGE_WAIT_MS });
    const bed = () => activeBeds().find((a) => refOf(a.data.student) === studentId);
    expect(refOf(bed()?.data.room)).toBe(roomNamed('G3').id);

    const student = row('G3')
      .getByRole('listitem')
      .filter({ hasText: `${first} ${last}` });
    const confirm = desk.getByRole('alertdialog');
    await student.getByRole('button', { name: 'Vacate' }).click();
    await confirm.getByText(`Take ${first} ${last} out of the room?`).waitFor();
    await confirm.getByRole('button', { name: 'Cancel' }).click();
    await confirm.waitFor({ state: 'detached' });
    expect(bed()).toBeDefined();

    await student.getByRole('button', { name: 'Vacate' }).click();
    await confirm.getByRole('button', { name: 'Vacate' }).click();
    await notice(desk, 'Bed freed');
    await waitUntil(() => bed() === undefined, PAGE_WAIT_MS, 'the bed to be freed');
    await row('G3').getByText('2 of 4 taken').waitFor({ timeout: PAGE_WAIT_MS });
  });
});
