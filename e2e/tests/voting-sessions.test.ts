// The administrator's vote sessions in Chromium through the loopback host, against the stand-in: a
// session linked to an award is opened with three nominees; its detail follows the votes cast on the
// school server live, and ignores another session's; a nominee is disqualified with a reason; the
// session is concluded online and its winner's award reaches the awards tab; offline, a session whose
// window closed is concluded and pushed with its award assignment on reconnecting, while one without a
// closing time cannot be.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { pressUntilSavedOffline } from '../support/offlineSave';
import { advanceUntil, navigate, pageSql, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let db: string;

const TITLE = 'Head Girl Election 2026';
const CLOSED = 'Library Prefect Poll';
const OPEN_ENDED = 'Canteen Menu Poll';
const HOUR = 3_600_000;

const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage()
    .listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 })
    .items.map((r) => ({ ...r.data, id: r.id }) as Record<string, any>);
const sessionNamed = (title: string) => live('vote_sessions').find((s) => s.title === title)!;
const awardNamed = (title: string) => live('awards').find((a) => a.title === title)!;
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const card = (title: string) =>
  page.getByTestId('vote-session-card').filter({ has: page.getByText(title, { exact: true }) });
const detail = (title: string) => page.getByRole('dialog', { name: title });
const counts = (title: string) => detail(title).getByTestId('vote-count').allTextContents();

/** A ballot cast on the school server, as a member's vote arrives there. */
async function vote(sessionTitle: string, nomineeIndex: number): Promise<void> {
  const session = sessionNamed(sessionTitle);
  const res = await fetch(`${rig.server.controlUrl}/__test/vote`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ voteSessionId: session.id, nominee: session.nominees[nomineeIndex].nominee.id }),
  });
  expect(res.status).toBe(200);
}

/** A session opened on the stand-in before the page starts, so the first sync brings it. */
async function openOnServer(title: string, end: string | null, award: string | null): Promise<void> {
  const token = await rig.tokenOf('admin');
  const students = rig.server.demo!.studentIds;
  await rig.graphql(
    `mutation($input: CreateVoteSessionInput!) { createVoteSession(input: $input) { id } }`,
    {
      input: {
        title,
        applicableTo: ['STUDENT'],
        decidedBy: 'VOTES',
        voteSessionModel: award ? { id: awardNamed(award).id, model: 'Award' } : null,
        // Its window closed an hour ago, by any clock the page keeps.
        duration: { start: new Date(Date.now() - 3 * HOUR).toISOString(), end },
        nominees: [60, 61].map((i) => ({ nominee: { id: students[i], model: 'Student' } })),
      },
    },
    token,
  );
  await vote(title, 1);
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  await openOnServer(CLOSED, new Date(Date.now() - HOUR).toISOString(), 'Best Presentation');
  await openOnServer(OPEN_ENDED, null, null);
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  await navigate(page, '/admin/awards/voting');
  await card('Class Captain — JSS 2').waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('vote sessions', () => {
  it('opens a session linked to an award with three nominees', async () => {
    await page.getByRole('button', { name: 'New Session' }).click();
    const dialog = page.getByRole('dialog', { name: 'New Vote Session' });
    const open = dialog.getByRole('button', { name: 'Open Vote Session' });
    await dialog.getByPlaceholder('e.g. Head Boy Election 2026').fill(`  ${TITLE} `);
    await dialog.getByLabel('Linked award').selectOption({ label: 'Best Attendance' });
    await dialog.getByLabel('Voting opens *').fill('2026-01-05T08:00');
    const found = dialog.getByRole('list', { name: 'People found' }).getByRole('button');
    await found.nth(2).waitFor({ timeout: PAGE_WAIT_MS });
    for (const n of [0, 1]) await found.nth(n).click();
    // Two nominees are the least a ballot may hold; a blank title keeps it closed as well.
    expect(await open.isEnabled()).toBe(true);
    await found.nth(2).click();
    await dialog.getByText('Ballot (3 nominees, minimum 2)', { exact: true }).waitFor();
    await open.click();
    await notice('Vote session opened');
    await card(TITLE).waitFor();
    expect(sessionNamed(TITLE)).toMatchObject({
      status: 'PENDING',
      voteSessionModel: { id: awardNamed('Best Attendance').id, model: 'Award' },
    });
    expect(sessionNamed(TITLE).nominees).toHaveLength(3);
  });

  it('follows the votes live, and ignores a tally of another session', async () => {
    await card(TITLE).click();
    await detail(TITLE).getByTestId('nominee-row').nth(2).waitFor();
    await page.evaluate(() => ((window as unknown as { notReloaded: boolean }).notReloaded = true));
    // The subscription starts with the detail: vote until its first message shows.
    await waitUntil(
      async () => {
        await vote(TITLE, 0);
        return (await counts(TITLE))[0] !== '0';
      },
      PAGE_WAIT_MS,
      'the first live count',
    );
    await vote(TITLE, 1);
    await vote('Class Captain — JSS 2', 0);
    await vote(TITLE, 0);
    const expected = String(sessionNamed(TITLE).nominees[0].voteCount);
    // Messages come in order: once the last vote of this session shows, the other one's has passed.
    await waitUntil(async () => (await counts(TITLE))[0] === expected, PAGE_WAIT_MS, 'the live counts');
    expect(await counts(TITLE)).toEqual(sessionNamed(TITLE).nominees.map((n: any) => String(n.voteCount)));
    const bars = await detail(TITLE)
      .getByTestId('vote-bar')
      .evaluateAll((els) => els.map((e) => e.style.width));
    expect(bars[0]).toBe('100%');
    expect(bars[2]).toBe('0%');
    expect(await page.evaluate(() => (window as unknown as { notReloaded?: boolean }).notReloaded)).toBe(true);
  });

  it('disqualifies a nominee with a reason', async () => {
    const rows = detail(TITLE).getByTestId('nominee-row');
    await rows
      .nth(2)
      .getByRole('button', { name: /^Disqualify / })
      .click();
    const confirm = detail(TITLE).getByRole('button', { name: 'Disqualify', exact: true });
    expect(await confirm.isDisabled()).toBe(true);
    await detail(TITLE).getByPlaceholder('Required — shown in the session record').fill('Campaigned in class time');
    await confirm.click();
    await notice('Nominee disqualified');
    await rows.nth(2).getByText('Disqualified', { exact: true }).waitFor();
    expect(sessionNamed(TITLE).nominees[2]).toMatchObject({
      isDisqualified: true,
      disqualifiedReason: 'Campaigned in class time',
    });
  });

  it('concludes online, and the winner’s award shows on the awards tab after the sync', async () => {
    const winner = sessionNamed(TITLE).nominees[0].nominee.id;
    await detail(TITLE).getByRole('button', { name: 'Conclude & Declare Winner' }).click();
    await notice('Session concluded — winner declared');
    expect(sessionNamed(TITLE)).toMatchObject({ status: 'CONCLUDED', result: [{ result: { id: winner } }] });
    const award = awardNamed('Best Attendance');
    await waitUntil(
      async () =>
        (
          await pageSql(page, db, 'SELECT id FROM award_assignments WHERE award_id = ? AND awardee LIKE ?', [
            award.id,
            `%${winner}%`,
          ])
        ).length === 1,
      PAGE_WAIT_MS,
      'the winner’s award assignment',
    );
    await page.getByRole('button', { name: 'View Awards' }).click();
    const awardCard = page
      .getByTestId('award-card')
      .filter({ has: page.getByText('Best Attendance', { exact: true }) });
    const given = live('award_assignments').filter((a) => a.award === award.id).length;
    await awardCard.getByText(`${given} awarded`, { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('button', { name: 'Voting' }).click();
    await card(TITLE).getByText('CONCLUDED', { exact: true }).waitFor();
  });

  it('concludes offline a session whose window closed, pushed on reconnecting; not one without a closing time', async () => {
    await advanceUntil(page, () => card(CLOSED).isVisible(), 'the closed session’s pull', PAGE_WAIT_MS);
    await card(OPEN_ENDED).waitFor({ timeout: PAGE_WAIT_MS });
    const award = awardNamed('Best Presentation');
    const winner = sessionNamed(CLOSED).nominees[1].nominee.id;
    await rig.faults({ serverDown: true });
    try {
      await advanceUntil(
        page,
        () => page.getByRole('button', { name: 'Offline', exact: true }).isVisible(),
        'offline',
        PAGE_WAIT_MS,
      );
      await card(OPEN_ENDED).click();
      await detail(OPEN_ENDED)
        .getByText('Offline conclusion is only allowed after the voting window closes', { exact: true })
        .waitFor();
      expect(await detail(OPEN_ENDED).getByRole('button', { name: 'Conclude & Declare Winner' }).isDisabled()).toBe(
        true,
      );
      await card(CLOSED).click();
      await pressUntilSavedOffline(
        page,
        detail(CLOSED).getByRole('button', { name: 'Conclude & Declare Winner' }),
        'Concluded offline — will sync when online',
      );
      await card(CLOSED).getByTitle('Pending sync').waitFor();
      const [session] = await pageSql<{ status: string; dirty: number }>(
        page,
        db,
        'SELECT status, is_dirty AS dirty FROM vote_sessions WHERE title = ?',
        [CLOSED],
      );
      expect(session).toEqual({ status: 'CONCLUDED', dirty: 1 });
      const assignments = await pageSql<{ awardee: string }>(
        page,
        db,
        'SELECT awardee FROM award_assignments WHERE award_id = ? AND is_dirty = 1',
        [award.id],
      );
      expect(assignments.map((a) => JSON.parse(a.awardee).id)).toEqual([winner]);
    } finally {
      await rig.faults({ serverDown: false });
    }
    await advanceUntil(
      page,
      async () =>
        sessionNamed(CLOSED).status === 'CONCLUDED' &&
        live('award_assignments').some((a) => a.award === award.id && a.awardee?.id === winner),
      'the push of the conclusion and its award',
      PAGE_WAIT_MS,
    );
    expect(sessionNamed(CLOSED).nominees.map((n: any) => n.isSelected)).toEqual([false, true]);
    expect(sessionNamed(OPEN_ENDED).status).toBe('PENDING');
  });

  it('cancels the poll opening next week, then deletes it', async () => {
    const NEXT_WEEK = 'Inter-house Sports Captain';
    await advanceUntil(
      page,
      () => page.getByRole('button', { name: 'Sync now', exact: true }).isVisible(),
      'online',
      PAGE_WAIT_MS,
    );
    await card(NEXT_WEEK).click();
    await detail(NEXT_WEEK).getByRole('button', { name: 'Cancel Session' }).click();
    await notice('Session cancelled');
    await card(NEXT_WEEK).getByText('CANCELLED', { exact: true }).waitFor();
    expect(sessionNamed(NEXT_WEEK).status).toBe('CANCELLED');
    const id = sessionNamed(NEXT_WEEK).id;
    await card(NEXT_WEEK).click();
    await detail(NEXT_WEEK).getByRole('button', { name: 'Delete session', exact: true }).click();
    await page.getByRole('button', { name: 'Delete Session', exact: true }).click();
    await notice('Vote session deleted');
    await card(NEXT_WEEK).waitFor({ state: 'detached' });
    expect(storage().getRecord('vote_sessions', id)?.deleted).toBe(true);
  });
});
