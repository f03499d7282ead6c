// The administrator's clubs in Chromium through the loopback host, against the stand-in: a club made
// offline and pushed; the demo Debate Club's roster run online (a join request approved, a member
// added, part of the dues paid, another member's dues waived, an activity logged that the events list
// shows as Extracurricular); the roster locked while offline; and a rename made offline while another
// computer records a payment, after which both stand.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { pressUntilSavedOffline, untilPageOffline } from '../support/offlineSave';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let db: string;

const DEBATE = 'Debate Club';
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const card = (name: string) => page.getByTestId('club-card').filter({ has: page.getByText(name, { exact: true }) });
const member = (name: string) => page.getByTestId('club-member').filter({ hasText: name });
const storage = () => rig.server.services.storage;
const serverClub = (name: string) =>
  storage()
    .listLive({ collection: 'clubs', schoolId, where: [{ paths: ['$.name'], value: name }], offset: 0, limit: 2 })
    .items.map((r) => ({ ...r.data, id: r.id }) as Record<string, any>)[0];
const studentName = (id: string) => {
  const data = storage().getRecord('students', id)!.data;
  return `${String(data.firstName)} ${String(data.lastName)}`;
};
const entryOf = (club: Record<string, any>, studentId: string) =>
  (club.membership as Array<Record<string, any>>).find((e) => e.student.id === studentId)!;
/** Whether the push of a club came back as a conflict for the Sync Centre. */
const clubConflict = async () =>
  (await pageSql(page, db, "SELECT 1 FROM sync_log WHERE store_name = 'clubs' AND failure_kind = 'CONFLICT'")).length >
  0;

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  await navigate(page, '/admin/clubs');
  await card(DEBATE).waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('clubs', () => {
  it('creates a club offline and pushes it once back online', async () => {
    await rig.faults({ probesDown: true });
    try {
      await untilPageOffline(page);
      await page.getByRole('button', { name: 'New Club' }).click();
      const form = page.getByRole('form', { name: 'New Club' });
      await form.getByPlaceholder('e.g. Debate Club').fill('Chess Club');
      await form.getByPlaceholder('Unlimited').fill('-1');
      await form.getByText('Max members must be 0 or more.').waitFor();
      await form.getByPlaceholder('Unlimited').fill('');
      await form.getByPlaceholder('0', { exact: true }).fill('1500');
      await pressUntilSavedOffline(
        page,
        form.getByRole('button', { name: 'Create Club' }),
        'Saved offline — will sync when online',
      );
      await card('Chess Club').getByTitle('Pending sync').waitFor();
      const [local] = await pageSql<{ id: string }>(page, db, 'SELECT id FROM clubs WHERE name = ?', ['Chess Club']);
      expect(local.id).toMatch(/^local_\d+_[0-9a-f]{8}$/);
    } finally {
      await rig.faults({ probesDown: false });
    }
    await advanceUntil(page, async () => !!serverClub('Chess Club'), 'the push of the new club');
    expect(serverClub('Chess Club')).toMatchObject({ duesAmount: 1500, maxMembers: null, membership: [] });
    await advanceUntil(page, async () => !(await card('Chess Club').getByTitle('Pending sync').isVisible()), 'clean');
  });

  it("runs the Debate Club's roster online: a request approved, a member added, dues paid in part and waived", async () => {
    const debate = serverClub(DEBATE);
    const requester = (debate.membership as Array<Record<string, any>>).find((e) => e.status === 'PENDING')!.student.id;
    await card(DEBATE).getByRole('button', { name: 'Manage Roster' }).click();
    await page.getByRole('heading', { name: DEBATE }).waitFor();
    await page.getByText('Pending requests (1)').waitFor();

    await page.getByRole('region', { name: 'Pending requests' }).getByRole('button', { name: 'Approve' }).click();
    await notice('Membership approved');
    await member(studentName(requester)).getByText('UNPAID · 0/5000').waitFor();

    await page.getByRole('button', { name: 'Add Member' }).click();
    const adding = page.getByRole('dialog', { name: 'Add Member' });
    const active = new Set([...(debate.members as Array<{ id: string }>).map((m) => m.id), requester]);
    const newcomer = rig.server.demo!.studentIds.find((id, i) => i > 100 && !active.has(id))!;
    await adding.getByPlaceholder('Search students…').fill(studentName(newcomer));
    await adding.getByRole('button', { name: studentName(newcomer) }).click();
    await notice('Member added');
    await adding.waitFor({ state: 'detached' });

    await member(studentName(requester)).getByRole('button', { name: 'Pay' }).click();
    const paying = page.getByRole('dialog', { name: `Record Dues Payment — ${studentName(requester)}` });
    const amount = paying.getByLabel('Amount paid *');
    await amount.fill('0');
    expect(await paying.getByRole('button', { name: 'Record Payment' }).isDisabled()).toBe(true);
    await amount.fill('2000');
    await paying.getByRole('button', { name: 'Record Payment' }).click();
    await notice('Dues payment recorded');
    await member(studentName(requester)).getByText('PARTIAL · 2000/5000').waitFor();

    await member(studentName(newcomer)).getByRole('button', { name: 'Waive' }).click();
    const waiving = page.getByRole('dialog', { name: `Waive Dues — ${studentName(newcomer)}` });
    await waiving.getByLabel('Notes').fill('Hardship');
    await waiving.getByRole('button', { name: 'Waive Dues' }).click();
    await notice('Dues waived');
    await member(studentName(newcomer))
      .getByText(/^WAIVED · /)
      .waitFor();

    const after = serverClub(DEBATE);
    expect(entryOf(after, requester).currentTermDues).toMatchObject({ amountPaid: 2000, status: 'PARTIAL' });
    expect(entryOf(after, newcomer).currentTermDues).toMatchObject({ status: 'WAIVED', notes: 'Hardship' });
  });

  it('logs an activity, listed under Activities and in the events list as Extracurricular', async () => {
    await page.getByRole('button', { name: 'Log Activity' }).click();
    const logging = page.getByRole('dialog', { name: 'Log Activity' });
    await logging.getByPlaceholder('e.g. Weekly Meeting').fill('Inter-school debate');
    expect(await logging.getByRole('button', { name: 'Log Activity' }).isDisabled()).toBe(true);
    await logging.getByLabel('Description *').fill('Against the neighbouring school, in the hall.');
    await logging.getByLabel('Date *').fill('2030-03-05');
    await logging.getByRole('button', { name: 'Log Activity' }).click();
    await notice('Activity logged');
    await expect
      .poll(() => page.getByTestId('club-activity').first().textContent())
      .toBe('Inter-school debate2030-03-05');

    await navigate(page, '/admin/clubs/membership?clubId=no-such-club');
    await page.getByText('Club not found.', { exact: true }).waitFor();

    await navigate(page, '/admin/events');
    await page.getByRole('combobox', { name: 'Category' }).selectOption('EXTRACURRICULAR');
    await page.getByRole('searchbox', { name: 'Search events' }).fill('Inter-school debate');
    await page.getByTestId('event-card').filter({ hasText: 'Inter-school debate' }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('renames the club offline, with the roster locked, while another computer records a payment: both stand', async () => {
    const debate = serverClub(DEBATE);
    const unpaid = (debate.membership as Array<Record<string, any>>).find(
      (e) => e.status === 'ACTIVE' && e.currentTermDues?.status === 'UNPAID',
    )!.student.id;
    await navigate(page, `/admin/clubs/membership?clubId=${debate.id}`);
    await page.getByRole('heading', { name: DEBATE }).waitFor();
    await rig.faults({ probesDown: true });
    try {
      await untilPageOffline(page);
      await page.getByText(/^You're offline — roster, dues, and officer changes require a connection/).waitFor();
      for (const name of ['Add Member', 'Log Activity'])
        expect(await page.getByRole('button', { name }).isDisabled()).toBe(true);
      expect(await member(studentName(unpaid)).getByRole('button', { name: 'Pay' }).isDisabled()).toBe(true);

      await navigate(page, '/admin/clubs');
      // The roster screen has an "Offline" button of its own: the list must have replaced it first.
      await page.getByRole('button', { name: 'New Club' }).waitFor();
      // The list keeps its own online flag: it finds the connection gone on its own probes.
      await advanceUntil(page, () => page.getByRole('button', { name: 'Offline', exact: true }).isVisible(), 'offline');
      await card(DEBATE).getByRole('button', { name: 'Edit' }).click();
      const form = page.getByRole('form', { name: 'Edit Club' });
      await form.getByPlaceholder('e.g. Debate Club').fill('Debate Society');
      await pressUntilSavedOffline(
        page,
        form.getByRole('button', { name: 'Save Changes' }),
        'Saved offline — will sync when online',
      );
      // Meanwhile the other computer, online, records a payment.
      const token = await rig.tokenOf('admin');
      await rig.graphql(
        `mutation($input: RecordDuesPaymentInput!) { recordDuesPayment(input: $input) { id } }`,
        { input: { club: debate.id, student: unpaid, amountPaid: 1500, method: 'CASH' } },
        token,
      );
    } finally {
      await rig.faults({ probesDown: false });
    }

    // The stale copy may come back as a conflict: then the local choices are kept in the Sync Centre.
    const renamed = () => serverClub('Debate Society');
    await advanceUntil(page, async () => !!renamed() || (await clubConflict()), 'the push of the rename');
    if (!renamed()) {
      await navigate(page, '/admin/sync');
      await page.getByRole('tab', { name: /Needs you/ }).click();
      await page.getByRole('button', { name: /Edited: Debate Society/ }).click();
      await page
        .getByRole('dialog')
        .getByRole('button', { name: /^Keep (mine|my choices)$/ })
        .click();
      await advanceUntil(page, async () => !!renamed(), 'the rename sent again');
    }
    expect(entryOf(renamed(), unpaid).currentTermDues).toMatchObject({ amountPaid: 1500, status: 'PARTIAL' });
  });
});
