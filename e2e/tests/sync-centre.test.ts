// The offline road in Chromium through the loopback host, against the stand-in
// school server. User A (the administrator in the app) edits subjects while the
// page is offline; user B edits and deletes the same records straight through
// the stand-in's GraphQL. When A reconnects, the push brings back a conflict, a
// record deleted elsewhere and a refused change, and A settles each of them in
// the Sync Centre; a push whose answer is lost is retried from there.
//
// The app has no subject screen yet, so A's offline edits are written the way
// the offline save writes them: the row marked dirty and an update queued in
// the change log with the row's last server time as its base.
import { randomUUID } from 'node:crypto';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { advanceUntil, navigate, pageSql, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const SHOTS = join(import.meta.dirname, '..', 'test-results', 'sync-centre');
const MISSING_ID = 'f'.repeat(24);

let rig: SchoolRig;
let context: BrowserContext;
let page: Page;
let schoolId: string;
let tokenB: string;

interface SubjectRow {
  id: string;
  name: string;
  type: string;
  category: string;
  updated_at: string;
}

/** A GraphQL request of user B, straight to the stand-in. */
const graphqlB = <T>(query: string, variables: Record<string, unknown>) => rig.graphql<T>(query, variables, tokenB);

async function pushAsB(change: Record<string, unknown>) {
  const data = await graphqlB<{ syncSubject: { syncedIds: string[]; conflicts: unknown[] } }>(
    `mutation SyncSubject($input: SyncMutationInput!) { syncSubject(input: $input) { syncedIds conflicts { id kind } } }`,
    {
      input: {
        storeName: 'subjects',
        auth: { id: schoolId, type: 'admin' },
        changes: [{ changeId: randomUUID(), ...change }],
      },
    },
  );
  expect(data.syncSubject.conflicts).toEqual([]);
}

/** The stand-in's class timetables without the lessons of one subject. */
function leaveOffTimetables(subjectId: string) {
  const storage = rig.server.services.storage;
  for (const record of storage.listLive({ collection: 'timetables', schoolId, where: [], offset: 0, limit: 100 })
    .items) {
    const week = record.data.constraints as Array<{ periods: Array<{ events: Array<{ subject?: { id: string } }> }> }>;
    for (const period of week.flatMap((day) => day.periods)) {
      period.events = period.events.filter((event) => event.subject?.id !== subjectId);
    }
    storage.putRecord({ ...record, data: { ...record.data, constraints: week } });
  }
}

const database = () => `sqlite:mirevald-admin-${schoolId}.db`;

/** SQL on A's database through the page's own bridge. */
const sql = <T>(query: string, values: unknown[] = [], write = false) =>
  pageSql<T>(page, database(), query, values, write);

async function subject(name: string): Promise<SubjectRow> {
  const [row] = await sql<SubjectRow>('SELECT id, name, type, category, updated_at FROM subjects WHERE name = ?', [
    name,
  ]);
  expect(row, `subject ${name} in A's database`).toBeTruthy();
  return row;
}

/** An edit saved on A's computer while offline: the row dirty and an update queued. */
async function editOffline(row: Pick<SubjectRow, 'id' | 'updated_at'>, record: Record<string, unknown>) {
  const now = new Date().toISOString();
  await sql(
    'UPDATE subjects SET name = ?, category = ?, is_dirty = 1, updated_at = ? WHERE id = ?',
    [record.name, record.category, now, row.id],
    true,
  );
  await sql(
    `INSERT INTO sync_log (id, store_name, record_id, operation, payload, base_version, base_updated_at, status, created_at)
     VALUES (?, 'subjects', ?, 'update', ?, NULL, ?, 'pending', ?)`,
    [randomUUID(), row.id, JSON.stringify({ id: row.id, ...record }), row.updated_at, now],
    true,
  );
}

const serverSubject = (id: string) => rig.server.services.storage.getRecord('subjects', id);
const serverSubjectsNamed = (name: string) =>
  (
    rig.server.services.storage.db.prepare("SELECT id FROM records WHERE collection = 'subjects'").all() as Array<{
      id: string;
    }>
  )
    .map(({ id }) => rig.server.services.storage.getRecord('subjects', id))
    .filter((record) => record && !record.deleted && record.data.name === name);

const lead = () => page.locator('p', { hasText: 'Everything you save is kept on this computer first' });
/** Whether the lead paragraph reads `pattern` now. */
const leadReads = (pattern: RegExp) => async () => pattern.test((await lead().textContent()) ?? '');
const shot = (name: string) => page.screenshot({ path: join(SHOTS, `${name}.png`), fullPage: true });

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  rig = await startSchoolRig();
  ({ context, page } = await rig.openApp({ clock: true, as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  // The end of the first run (a store the stand-in serves badly may keep it from counting as a full sync).
  await waitUntil(
    async () => (await sql("SELECT value FROM _meta WHERE key = 'lastOnlineCheck'")).length > 0,
    LONG_WAIT_MS,
    'the first sync run',
  );

  // B signs in on its own, apart from A's page.
  tokenB = await rig.tokenOf('admin');
}, 420_000);

afterAll(async () => {
  await context?.close();
  await rig?.stop();
});

describe('the Sync Centre settles what the sync could not', () => {
  let maths: SubjectRow;
  let civics: SubjectRow;

  it('shows the offline state, then the three changes that need the user after reconnecting', async () => {
    // Inside the page, as a link would: a reload would drop the unlocked database.
    await navigate(page, '/admin/sync');
    await page.getByRole('heading', { name: 'Sync Centre' }).waitFor();
    await expect.poll(() => lead().textContent(), { timeout: PAGE_WAIT_MS }).toMatch(/^(All synced · |Not synced yet)/);
    // The first pull may still be on its way on a busy machine: the subjects are read once it has brought them.
    await expect
      .poll(async () => (await sql('SELECT 1 FROM subjects WHERE name = ?', ['Civic Education'])).length, {
        timeout: PAGE_WAIT_MS,
      })
      .toBe(1);

    maths = await subject('Mathematics');
    civics = await subject('Civic Education');
    await rig.faults({ probesDown: true });
    await advanceUntil(page, leadReads(/^Offline · all work saved here\. Last synced /), 'the offline state');

    await editOffline(maths, { name: 'Mathematics (A)', type: maths.type, category: 'ELECTIVE' });
    await editOffline(civics, { name: 'Civics (A)', type: civics.type, category: civics.category });
    await editOffline(
      { id: MISSING_ID, updated_at: maths.updated_at },
      { name: 'Ghost subject', type: 'GENERAL', category: 'CORE' },
    );
    await advanceUntil(page, leadReads(/^Offline · 3 changes saved here\./), 'the three changes counted');

    // Meanwhile B, online, edits Mathematics and deletes Civic Education (a subject no grade or paper
    // uses, and taken off the demo's class timetables here: the stand-in refuses to remove one in use).
    leaveOffTimetables(civics.id);
    await pushAsB({
      id: maths.id,
      operation: 'update',
      baseUpdatedAt: maths.updated_at,
      data: { name: 'Mathematics (B)', type: 'TECHNICAL' },
    });
    await pushAsB({ id: civics.id, operation: 'delete', baseUpdatedAt: civics.updated_at });

    await rig.faults({ probesDown: false });
    await advanceUntil(
      page,
      leadReads(/^3 changes need you\. Open to see what happened/),
      'the three changes that need the user',
    );
    await page.getByRole('tab', { name: /Needs you/ }).click();
    await page.getByText('Changed elsewhere').waitFor();
    await shot('1-needs-you');
  });

  it('shows both sides field by field and sends the merged record', async () => {
    await page.getByRole('button', { name: /Edited: Mathematics \(A\)/ }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('Someone else changed this record before your change arrived').waitFor();
    const cells = async (label: string) =>
      dialog
        .locator('tr', { has: page.locator('td', { hasText: new RegExp(`^${label}$`) }) })
        .locator('td')
        .allTextContents();
    expect((await cells('Name')).slice(0, 3)).toEqual(['Name', 'Mathematics (A)', 'Mathematics (B)']);
    expect((await cells('Type')).slice(0, 3)).toEqual(['Type', maths.type, 'TECHNICAL']);
    expect((await cells('Category')).slice(0, 3)).toEqual(['Category', 'ELECTIVE', maths.category]);

    await dialog.getByRole('group', { name: 'Keep for Type' }).getByRole('button', { name: "Server's" }).click();
    await shot('2-conflict-choices');
    await dialog.getByRole('button', { name: 'Keep my choices' }).click();
    await page.getByText('Sent again.', { exact: true }).first().waitFor();

    await expect
      .poll(() => serverSubject(maths.id)?.data, { timeout: PAGE_WAIT_MS })
      .toMatchObject({ name: 'Mathematics (A)', type: 'TECHNICAL', category: 'ELECTIVE' });
    await expect.poll(() => lead().textContent(), { timeout: PAGE_WAIT_MS }).toMatch(/^2 changes need you\./);
  });

  it('restores a change to a record deleted elsewhere as a new record', async () => {
    await page.getByRole('button', { name: /Edited: Civics \(A\)/ }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('This record was deleted on another computer.').waitFor();
    await shot('3-deleted-elsewhere');
    await dialog.getByRole('button', { name: 'Restore as a new record' }).click();
    await page.getByText('Restored as a new record.', { exact: true }).first().waitFor();

    await expect
      .poll(() => serverSubjectsNamed('Civics (A)').map((record) => record!.id), { timeout: PAGE_WAIT_MS })
      .toHaveLength(1);
    expect(serverSubjectsNamed('Civics (A)')[0]!.id).not.toBe(civics.id);
    expect(serverSubject(civics.id)?.deleted).toBe(true);
    await expect
      .poll(() => lead().textContent(), { timeout: PAGE_WAIT_MS })
      .toMatch(/^1 change needs you\. Open to see what happened/);
  });

  it('discards a refused change after confirmation', async () => {
    await page.getByRole('button', { name: /Edited: Ghost subject/ }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('The server refused this change: This record does not exist on the server.').waitFor();
    await shot('4-refused');
    await dialog.getByRole('button', { name: 'Discard my change' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Discard change' }).click();
    await page.getByText("Change discarded. The server's version is kept.", { exact: true }).first().waitFor();
    await expect.poll(() => lead().textContent(), { timeout: PAGE_WAIT_MS }).not.toMatch(/needs? you/);
    expect(await sql('SELECT id FROM sync_log WHERE record_id = ? AND status = ?', [MISSING_ID, 'failed'])).toEqual([]);
  });

  it('retries a change whose push answer was lost', async () => {
    const science = await subject('Basic Science');
    await rig.faults({ dropPushCount: 1000 });
    await editOffline(science, { name: 'Basic Science (A)', type: science.type, category: science.category });
    const syncNow = page.getByRole('button', { name: 'Sync now' });
    await advanceUntil(
      page,
      async () => (await syncNow.count()) === 1 && syncNow.isEnabled(),
      'the sync under way to end',
    );
    await syncNow.click();
    await page.getByRole('tab', { name: /Waiting to send/ }).click();
    const row = page.getByRole('button', { name: /Edited: Basic Science \(A\)/ });
    // Each lost answer is tried again after a wait on the page's clock.
    await advanceUntil(
      page,
      () => row.getByText(/Didn't go through \(tried \d+×\)/).isVisible(),
      'the push to be given up',
    );
    await rig.faults({ dropPushCount: 0 });

    await row.click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText(/^This change keeps failing to send: /).waitFor();
    await shot('5-keeps-failing');
    await dialog.getByRole('button', { name: 'Retry now' }).click();
    await page.getByText('Trying again now.', { exact: true }).first().waitFor();
    await expect.poll(() => serverSubject(science.id)?.data.name, { timeout: PAGE_WAIT_MS }).toBe('Basic Science (A)');
    await page.getByRole('tab', { name: 'Sent' }).click();
    await page.getByText('Edited: Basic Science (A)').waitFor();
    await shot('6-sent');
  });
});
