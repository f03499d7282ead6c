// Interhouse sports in Chromium through the loopback host, against the stand-in, with the first demo
// teacher on a computer of their own beside the administrator: the administrator creates a meet,
// ticks two houses and creates a third on the spot, uploads a cover and publishes; the teacher, no
// official, sees the meet read-only; the administrator makes the teacher an official and the
// teacher's open screen follows; a house with athletes in the demo meet cannot be taken out; and
// the new meet is deleted.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page, Response } from 'playwright-core';
import { pngFile } from '../support/pictures';
import { navigate, startAdminAndTeacher, type AdminAndTeacherRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let both: AdminAndTeacherRig;
let admin: Page;
let teacher: Page;
let meetId: string;
let teacherName: string;

const NAME = 'Journey Sports Day';
const toast = (page: Page, text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const side = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
const storage = () => both.rig.server.services.storage;
const storedMeet = () => storage().getRecord('sports_meets', meetId);
const inDays = (days: number) => new Date(Date.now() + days * 86_400_000).toISOString().slice(0, 10);

/** The teacher's next reading of the meet, with the access it carries. */
const nextMeetReading = (page: Page) =>
  page.waitForResponse(
    (res: Response) => res.url().endsWith('/graphql') && (res.request().postData() ?? '').includes('GetSportsMeet'),
    { timeout: PAGE_WAIT_MS },
  );

beforeAll(async () => {
  both = await startAdminAndTeacher('teacher');
  ({ admin, teacher } = both);
  const demo = both.rig.server.demo!;
  const account = demo.accounts.find((a) => a.email === 'teacher1@demo.school')!;
  const record = storage().getRecord('teachers', account.id)!.data;
  teacherName = `${String(record.firstName)} ${String(record.lastName)}`;
});

afterAll(() => both?.stop());

describe('setting up a meet', () => {
  it('creates a meet and opens its overview', async () => {
    await navigate(admin, '/admin/sports');
    const form = admin.getByRole('region', { name: 'New meet' });
    await form.waitFor({ timeout: PAGE_WAIT_MS });
    await form.getByRole('textbox', { name: 'Name' }).fill(NAME);
    await form.getByLabel('Starts').fill(inDays(30));
    await form.getByLabel('Venue (optional)').fill('Main field');
    await form.getByRole('button', { name: 'Create meet' }).click();
    await toast(admin, 'Meet created. Choose its houses and add events next.');
    await admin.waitForURL(/\/admin\/sports\/[0-9a-f]{24}\/overview$/, { timeout: PAGE_WAIT_MS });
    meetId = admin.url().split('/').at(-2)!;
    expect(storedMeet()?.data).toMatchObject({ name: NAME, venue: 'Main field', isPublished: false });
  });

  it('ticks two houses and creates a third on the spot', async () => {
    await side(admin, 'Houses').click();
    for (const house of ['Red', 'Blue']) {
      await admin.getByRole('checkbox', { name: `Not in: ${house}` }).click({ timeout: PAGE_WAIT_MS });
      await toast(admin, `${house} added to the meet.`);
      await admin.getByRole('checkbox', { name: `Taking part: ${house}` }).waitFor();
    }
    const add = admin.getByRole('region', { name: 'Add a house' });
    await add.getByRole('textbox', { name: 'Name' }).fill('Purple');
    await add.getByRole('button', { name: 'Colour #A855F7' }).click();
    await add.getByRole('button', { name: 'Add house' }).click();
    await toast(admin, 'House created and added to the meet.');
    await admin.getByRole('checkbox', { name: 'Taking part: Purple' }).waitFor({ timeout: PAGE_WAIT_MS });
    expect((storedMeet()?.data.houseIds as string[]).length).toBe(3);
  });

  it('uploads a cover, saves, and publishes', async () => {
    await side(admin, 'Overview').click();
    const details = admin.getByRole('region', { name: 'Details' });
    const chooser = admin.waitForEvent('filechooser');
    await details.getByRole('button', { name: 'Upload' }).click({ timeout: PAGE_WAIT_MS });
    await (
      await chooser
    ).setFiles({ name: 'cover.png', mimeType: 'image/png', buffer: await pngFile(admin, 360, 200) });
    await details.getByRole('img', { name: 'Cover photo' }).waitFor({ timeout: PAGE_WAIT_MS });
    await admin.getByRole('button', { name: 'Save changes' }).click();
    await toast(admin, 'Meet saved.');
    expect(storedMeet()?.data.coverImage).toMatch(/\/uploads\/sports\//);

    await admin.getByRole('button', { name: 'Publish', exact: true }).click();
    await toast(admin, 'Published. The meet is now in the Explore feed.');
    await admin.getByRole('button', { name: 'Unpublish', exact: true }).waitFor();
    expect(storedMeet()?.data.isPublished).toBe(true);
  });
});

describe('a teacher who is no official', () => {
  it('sees the meet read-only, without settings or officials', async () => {
    await navigate(teacher, `/teacher/sports/${meetId}/overview`);
    await teacher.getByRole('region', { name: 'House standings' }).waitFor({ timeout: PAGE_WAIT_MS });
    await teacher.getByText('Published', { exact: true }).waitFor();
    expect(await teacher.getByRole('button', { name: 'Save changes' }).count()).toBe(0);
    expect(await teacher.getByRole('button', { name: 'Publish', exact: true }).count()).toBe(0);
    expect(await side(teacher, 'Officials').count()).toBe(0);
    await side(teacher, 'Houses').click();
    await teacher.getByText('Taking part', { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
    expect(await teacher.getByRole('checkbox').count()).toBe(0);
    expect(await teacher.getByRole('region', { name: 'Add a house' }).count()).toBe(0);
  });

  it('follows at once when the administrator makes them an official', async () => {
    await navigate(admin, `/admin/sports/${meetId}/officials`);
    const box = admin.getByRole('checkbox', { name: `Not an official: ${teacherName}` });
    await box.waitFor({ timeout: PAGE_WAIT_MS });
    const reading = nextMeetReading(teacher);
    await box.click();
    await toast(admin, `${teacherName.split(' ')[0]} can now run sports meets.`);
    await admin.getByRole('checkbox', { name: `Official: ${teacherName}` }).waitFor();
    const answer = (await (await reading).json()) as { data: { mySportsAccess: { canOperate: boolean } } };
    expect(answer.data.mySportsAccess).toMatchObject({ canSetup: false, canOperate: true });
  });
});

describe('houses and deleting', () => {
  it('keeps a house with athletes in the demo meet, naming it', async () => {
    const demoMeet = storage()
      .listLive({
        collection: 'sports_meets',
        schoolId: both.rig.server.demo!.schoolId,
        where: [],
        offset: 0,
        limit: 50,
      })
      .items.find((m) => m.data.status === 'UPCOMING' && m.data.isPublished && m.id !== meetId)!;
    await navigate(admin, `/admin/sports/${demoMeet.id}/houses`);
    const red = admin.getByRole('checkbox', { name: 'Taking part: Red' });
    await red.click({ timeout: PAGE_WAIT_MS });
    await toast(admin, 'Red has athletes in this meet. Remove them first.');
    expect(await red.isChecked()).toBe(true);
    expect(storage().getRecord('sports_meets', demoMeet.id)?.data.houseIds).toHaveLength(4);
  });

  it('deletes the new meet and returns to the list', async () => {
    await navigate(admin, `/admin/sports/${meetId}`);
    await admin.getByRole('button', { name: 'Delete meet' }).click({ timeout: PAGE_WAIT_MS });
    await admin.getByRole('dialog', { name: 'Delete this meet?' }).getByRole('button', { name: 'Ok' }).click();
    await toast(admin, 'Meet deleted.');
    await admin.waitForURL(/\/admin\/sports$/, { timeout: PAGE_WAIT_MS });
    await admin.getByRole('region', { name: 'New meet' }).waitFor();
    expect(await admin.getByRole('button', { name: NAME }).count()).toBe(0);
    expect(storedMeet()?.deleted).toBe(true);
  });
});
