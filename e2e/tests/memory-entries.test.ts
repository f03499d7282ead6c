// School Memory in Chromium through the loopback host, against the stand-in: a teacher writes an
// entry with rich text and tags and sees a stored body holding a script shown inert; the
// administrator pins the entry and keeps another to admin and leads, which the teacher then cannot
// find; a recurring problem gets what was tried; an entry is removed from its window.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { navigate, signOutTeacher, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
// The loopback host serves one page: the teacher's steps come first, then the administrator's.
let page: Page;
let schoolId: string;

const TITLE = 'Projector cables live in the staff room';
const SCRIPTED = 'Registers are marked by 8:15 every school day';

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  // Written past the server's own clean-up, as an older record might hold it, before the list
  // first loads it.
  const seeded = stored().find((e) => e.title === SCRIPTED)!;
  rig.server.services.storage.saveDocument('memory_entries', seeded.id, schoolId, {
    ...seeded,
    body: '<p>Kept here</p><script>window.__memoryRan = 1</script><img src="x" onerror="window.__memoryRan = 2">',
  });
  ({ page } = await rig.openApp({ as: 'teacher' }));
  await rig.signInToRoot(page, 'teacher');
  await navigate(page, '/teacher/memory');
});

afterAll(() => rig?.stop());

const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const card = (within: Page | Locator, title: string) => within.getByRole('button', { name: new RegExp(title) });
const windowOf = (title: string) => page.getByRole('dialog', { name: title });
const search = () => page.getByRole('searchbox', { name: 'Search titles, text and tags' });
const stored = () =>
  rig.server.services.storage
    .listLive({ collection: 'memory_entries', schoolId, where: [], offset: 0, limit: 1000 })
    .items.map((r) => r.data as Record<string, any>);

async function openEntry(title: string) {
  await search().fill(title);
  await card(page, title).first().click();
  await windowOf(title).waitFor();
  return windowOf(title);
}

describe('a teacher', () => {
  it('writes an entry with rich text and tags', async () => {
    await page.getByRole('button', { name: 'Write an entry' }).click({ timeout: PAGE_WAIT_MS });
    const editor = page.getByRole('dialog', { name: 'Save to School Memory' });
    await editor.getByRole('combobox', { name: 'What kind of entry' }).selectOption('LESSON_LEARNED');
    await editor.getByRole('textbox', { name: 'Title' }).fill(TITLE);
    await editor.getByRole('textbox', { name: 'What happened, what was decided or learned' }).click();
    await page.keyboard.press('Control+b');
    await page.keyboard.type('Never');
    await page.keyboard.press('Control+b');
    await page.keyboard.type(' lend them out of the building.');
    await editor.getByRole('textbox', { name: 'Tags' }).fill(' projector , ,ict ');
    await editor.getByRole('button', { name: 'Save' }).click();
    await toast('Saved to School Memory');
    await card(page, TITLE).waitFor();
    const entry = stored().find((e) => e.title === TITLE)!;
    expect(entry).toMatchObject({ tags: ['projector', 'ict'], kind: 'LESSON_LEARNED', visibility: 'ALL_STAFF' });
    expect(entry.body).toContain('<strong>Never</strong>');
  });

  it('sees a stored body holding a script shown inert', async () => {
    const entryWindow = await openEntry(SCRIPTED);
    await entryWindow.getByText('Kept here', { exact: true }).waitFor();
    expect(await entryWindow.locator('script, [onerror]').count()).toBe(0);
    expect(await page.evaluate(() => (window as unknown as { __memoryRan?: number }).__memoryRan)).toBeUndefined();
    await entryWindow.getByRole('button', { name: 'Close' }).click();
  });
});

describe('the administrator', () => {
  beforeAll(async () => {
    await signOutTeacher(page);
    await rig.signInToRoot(page, 'admin');
    await navigate(page, '/admin/memory');
  });

  it('pins the entry: read first, and not again below', async () => {
    const entryWindow = await openEntry(TITLE);
    await entryWindow.getByRole('button', { name: 'Pin: read this first' }).click();
    await toast('Pinned');
    await entryWindow.getByRole('button', { name: 'Close' }).click();
    await search().fill('');
    await card(page.getByRole('region', { name: 'Read this first' }), TITLE).waitFor();
    expect(await card(page.getByRole('region', { name: 'Everything else' }), TITLE).count()).toBe(0);
    expect(await card(page, TITLE).count()).toBe(1);
  });

  it('keeps an entry to admin and leads, which the teacher then cannot find', async () => {
    const title = 'Reading club raised JSS 1 comprehension scores';
    const entryWindow = await openEntry(title);
    await entryWindow.getByRole('button', { name: 'Keep to admin and leads' }).click();
    await toast('Saved');
    await entryWindow.getByRole('button', { name: 'Show to all staff' }).waitFor();
    await entryWindow.getByRole('button', { name: 'Close' }).click();
    const found = await rig.graphql<{ memoryEntries: unknown[] }>(
      'query($search: String) { memoryEntries(search: $search) { id } }',
      { search: 'Reading club' },
      await rig.tokenOf('teacher'),
    );
    expect(found.memoryEntries).toEqual([]);
  });

  it('adds what was tried to a recurring problem, and the thread reloads', async () => {
    await page.getByRole('tab', { name: 'Recurring problems (2)' }).click();
    await card(page, 'Late registers in JSS 2 A').click();
    await page.getByRole('button', { name: 'Add what was tried' }).click();
    const editor = page.getByRole('dialog', { name: 'Save to School Memory' });
    expect(await editor.getByRole('textbox', { name: 'Title' }).inputValue()).toBe(
      'Tried for: Late registers in JSS 2 A',
    );
    await editor.getByRole('textbox', { name: 'How it turned out' }).fill('In by 8:05 all week.');
    await editor.getByRole('button', { name: 'Save' }).click();
    await toast('Saved to School Memory');
    await page.getByText('How it turned out: In by 8:05 all week.', { exact: true }).waitFor();
    expect(stored().find((e) => e.result === 'In by 8:05 all week.')).toMatchObject({
      kind: 'INTERVENTION',
      threadKey: 'late-registers-jss2a',
    });
  });

  it('removes an entry from its window, which closes, and the list reloads', async () => {
    await page.getByRole('tab', { name: 'Entries' }).click();
    const entryWindow = await openEntry(TITLE);
    await entryWindow.getByRole('button', { name: 'Remove' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Remove' }).click();
    await toast('Removed');
    await entryWindow.waitFor({ state: 'detached' });
    await page.getByText('Nothing matches.', { exact: true }).waitFor();
    expect(stored().some((e) => e.title === TITLE)).toBe(false);
  });
});
