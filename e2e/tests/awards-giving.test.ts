// The administrator's awards in Chromium through the loopback host, against the stand-in: a demo
// award the stand-in already deleted is removed here with its assignments; a new award ranked by
// punctuality lists its nominees, picks a winner with a runner-up and is given online; given again
// offline by a manual pick and pushed once back online; opened to a vote from the ranked shortlist.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { pressUntilSavedOffline } from '../support/offlineSave';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let db: string;

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  await navigate(page, '/admin/awards');
  await card('Best Behaviour').waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

const TITLE = 'Most Punctual Student';
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const card = (title: string) => page.getByTestId('award-card').filter({ has: page.getByText(title, { exact: true }) });
const dialog = () => page.getByRole('dialog', { name: `Assign “${TITLE}”` });
const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage()
    .listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 })
    .items.map((r) => ({ ...r.data, id: r.id }) as Record<string, any>);
const localAssignments = (awardId: string) =>
  pageSql<{ id: string }>(page, db, 'SELECT id FROM award_assignments WHERE award_id = ?', [awardId]);

describe('awards', () => {
  it('removes a demo award the stand-in already deleted, with its assignments', async () => {
    const demoAward = live('awards').find((a) => a.title === TITLE)!;
    expect((await localAssignments(demoAward.id)).length).toBeGreaterThan(0);
    await card(TITLE).getByRole('button', { name: 'Delete' }).click();
    const confirm = page.getByRole('button', { name: 'Delete Award' });
    await confirm.waitFor();
    // Deleted on the stand-in without telling this page, as another computer would have: only once the
    // question is up, so that a pull still running from the sign-in cannot take the card away first.
    const stored = storage().getRecord('awards', demoAward.id)!;
    storage().putRecord({ ...stored, deleted: true, updatedMs: storage().stamp() });
    await confirm.click();
    await notice('Award removed');
    await card(TITLE).waitFor({ state: 'detached' });
    expect(await localAssignments(demoAward.id)).toEqual([]);
  });

  it('creates an award ranked by punctuality and gives it to the automatic pick', async () => {
    await page.getByRole('button', { name: 'New Award' }).click();
    const form = page.getByRole('form', { name: 'New Award' });
    await form.getByPlaceholder('e.g. Most Punctual Student').fill(TITLE);
    await form.getByPlaceholder('What this award recognises').fill('Always in class before the bell.');
    await form.getByPlaceholder('e.g. Character Awards').fill('Character Awards');
    await form.getByPlaceholder('e.g. Punctuality, Attendance, Subject Average').fill('Punctuality');
    await form.getByRole('button', { name: 'Create Award' }).click();
    await notice('Award created');
    await card(TITLE).getByText('Punctuality', { exact: true }).waitFor();

    // The ranking reads the attendance the first sync brings.
    const onServer = live('attendance').length;
    await advanceUntil(
      page,
      async () => (await pageSql<{ n: number }>(page, db, 'SELECT COUNT(*) AS n FROM attendance'))[0].n >= onServer,
      'the attendance pull',
    );
    await card(TITLE).getByRole('button', { name: 'Assign', exact: true }).click();
    const ranked = dialog().getByRole('list', { name: 'Recommended nominees' }).getByRole('button');
    await ranked.first().waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(() => ranked.first().textContent()).toMatch(/#1.*\d+(\.\d)?% on-time rate over \d+ records/);
    // The demo's best records may tie: the first nominee is made punctual every day, so one leads.
    const first = (await ranked.first().textContent())!;
    const leaderId = live('students').find((s) => first.includes(`${s.firstName} ${s.lastName}`))!.id;
    await pageSql(
      page,
      db,
      "UPDATE attendance SET status = 'PRESENT', late = 0 WHERE student_id = ?",
      [leaderId],
      true,
    );

    await dialog()
      .getByRole('button', { name: /Auto-pick winner/ })
      .click();
    await dialog()
      .getByText(/^Runner-up: .+ — .+% on-time rate over \d+ records$/)
      .waitFor({ timeout: PAGE_WAIT_MS });
    const assign = dialog().getByRole('button', { name: /^Assign to / });
    await assign.click();
    await notice('Award assigned');
    await card(TITLE).getByText('1 awarded', { exact: true }).waitFor();
    const award = live('awards').find((a) => a.title === TITLE)!;
    expect(live('award_assignments').filter((a) => a.award === award.id)).toMatchObject([
      { awardee: { id: leaderId, model: 'Student' } },
    ]);
  });

  it('gives the award offline by a manual pick, pushed under a server id once back online', async () => {
    await rig.faults({ serverDown: true });
    try {
      await advanceUntil(page, () => page.getByRole('button', { name: 'Offline', exact: true }).isVisible(), 'offline');
      await card(TITLE).getByRole('button', { name: 'Assign', exact: true }).click();
      await dialog()
        .getByRole('button', { name: /Manual pick/ })
        .click();
      await dialog().getByRole('searchbox', { name: 'Search people' }).fill('a');
      const found = dialog().getByRole('list', { name: 'People found' }).getByRole('button');
      await found.first().waitFor({ timeout: PAGE_WAIT_MS });
      await found.nth(1).click();
      await pressUntilSavedOffline(
        page,
        dialog().getByRole('button', { name: /^Assign to / }),
        'Assigned offline — will sync when online',
      );
      await card(TITLE).getByText('2 awarded', { exact: true }).waitFor();
      await card(TITLE).getByTestId('award-assignment').getByTitle('Pending sync').waitFor();
    } finally {
      await rig.faults({ serverDown: false });
    }
    const award = live('awards').find((a) => a.title === TITLE)!;
    await advanceUntil(
      page,
      async () => live('award_assignments').filter((a) => a.award === award.id).length === 2,
      'the push',
    );
    expect(live('award_assignments').every((a) => !String(a.id).startsWith('local_'))).toBe(true);
  });

  it('opens a vote from the ranked shortlist', async () => {
    await advanceUntil(page, () => page.getByRole('button', { name: 'Sync now', exact: true }).isVisible(), 'online');
    await card(TITLE).getByRole('button', { name: 'Assign', exact: true }).click();
    await dialog()
      .getByRole('button', { name: /Voting \/ poll/ })
      .click();
    await dialog().getByText('Ballot (5 nominees)', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const open = dialog().getByRole('button', { name: 'Open Vote Session' });
    expect(await open.isDisabled()).toBe(true);
    await dialog().getByLabel('Voting opens *').fill('2030-01-10T08:00');
    await open.click();
    await notice('Vote session opened');
    const award = live('awards').find((a) => a.title === TITLE)!;
    expect(live('vote_sessions').find((v) => v.voteSessionModel?.id === award.id)).toMatchObject({
      title: `${TITLE} — Vote`,
      status: 'PENDING',
      nominees: expect.arrayContaining([expect.objectContaining({ voteCount: 0 })]),
    });
    expect(live('vote_sessions').find((v) => v.voteSessionModel?.id === award.id)?.nominees).toHaveLength(5);
  });
});
