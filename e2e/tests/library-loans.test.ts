// The library in Chromium through the loopback host, against the stand-in's demo library: the
// administrator adds a book offline and it is pushed, lends a copy to a student found by search,
// takes another book back as lost, is kept from cutting a title's copies below those on loan or
// deleting it, and reads its loans; a teacher holding MANAGE_LIBRARY lends and takes back a book at
// the desk, whose lists show the query's error once the stand-in is gone.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { pressUntilSavedOffline } from '../support/offlineSave';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let db: string;

const ADDED = 'Songs of Enchantment';
const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 }).items;
const serverBook = (title: string) => live('library_books').find((b) => b.data.title === title);
const studentName = (n: number) => {
  const data = storage().getRecord('students', rig.server.demo!.studentIds[n])!.data;
  return { first: String(data.firstName), last: String(data.lastName) };
};
const notice = (on: Page, text: string) =>
  on.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const card = (title: string) => page.getByRole('listitem', { name: title, exact: true });

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  await advanceUntil(
    page,
    async () =>
      (await pageSql<{ n: number }>(page, db, 'SELECT COUNT(*) AS n FROM book_loans'))[0].n >=
      live('book_loans').length,
    'the library to reach this computer',
  );
});
afterAll(() => rig?.stop());

describe('the administrator’s catalogue', () => {
  it('adds a book offline, which the stand-in holds after the push', async () => {
    await navigate(page, '/admin/assets/library');
    await card('Things Fall Apart').waitFor({ timeout: PAGE_WAIT_MS });
    await rig.faults({ probesDown: true, serverDown: true });
    try {
      await advanceUntil(
        page,
        () => page.getByRole('button', { name: 'Return' }).first().isDisabled(),
        'the catalogue to go offline',
      );
      await page.getByRole('button', { name: 'Add book' }).click();
      const dialog = page.getByRole('dialog', { name: 'Add a book' });
      await dialog.getByLabel('Title *').fill(ADDED);
      await dialog.getByLabel('Author').fill('Ben Okri');
      await dialog.getByLabel('Copies').fill('3');
      await pressUntilSavedOffline(
        page,
        dialog.getByRole('button', { name: 'Add book' }),
        `${ADDED} added to the catalog — offline, will sync when you're back online`,
      );
      await dialog.waitFor({ state: 'detached' });
      await card(ADDED).waitFor();
    } finally {
      await rig.faults({ probesDown: false, serverDown: false });
    }
    await advanceUntil(page, async () => Boolean(serverBook(ADDED)), 'the push of the new book');
    expect(serverBook(ADDED)!.data).toMatchObject({ author: 'Ben Okri', totalCopies: 3, school: { id: schoolId } });
    const link = card(ADDED).getByRole('link', { name: ADDED });
    await advanceUntil(
      page,
      async () => (await link.getAttribute('href'))?.endsWith(serverBook(ADDED)!.id) ?? false,
      'the book to carry its server id',
    );
  });

  it('lends a copy to a student found by search', async () => {
    const { first, last } = studentName(40);
    const borrow = card(ADDED).getByRole('button', { name: 'Borrow' });
    await advanceUntil(page, () => borrow.isEnabled(), 'the catalogue to be back online');
    await borrow.click();
    const dialog = page.getByRole('dialog', { name: `Borrow "${ADDED}"` });
    await dialog.getByPlaceholder('Search a student by name or ID…').fill(`${last.toLowerCase()} ${first}`);
    await dialog.getByRole('button', { name: new RegExp(`^${first} ${last}`) }).click();
    await dialog.getByRole('button', { name: 'Confirm loan' }).click();
    await notice(page, 'Loan recorded');
    await card(ADDED).getByText('2/3 available').waitFor({ timeout: PAGE_WAIT_MS });
    await card(ADDED).getByText(`${first} ${last}`).waitFor();
  });

  it('takes another book back as lost', async () => {
    const loans = card('Things Fall Apart').getByRole('list', { name: 'Loans of Things Fall Apart' });
    await loans.getByRole('button', { name: 'Return' }).click();
    const dialog = page.getByRole('dialog', { name: 'Return "Things Fall Apart"' });
    await dialog.getByLabel('Condition').selectOption('LOST');
    await dialog.getByRole('button', { name: 'Mark as lost' }).click();
    await notice(page, 'Book marked as lost');
    await loans.waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    const book = serverBook('Things Fall Apart')!;
    expect(
      live('book_loans')
        .filter((l) => (l.data.book as { id: string }).id === book.id)
        .map((l) => l.data.status),
    ).toContain('LOST');
  });

  it('keeps the copies of a book out on loan, refuses its deletion and lists its loans', async () => {
    const maths = serverBook('New General Mathematics for JSS 1')!;
    await navigate(page, `/admin/assets/library/edit/${maths.id}`);
    const copies = page.getByRole('spinbutton', { name: 'Copies' });
    await copies.waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(() => page.getByRole('button', { name: 'Delete' }).isDisabled()).toBe(true);
    await copies.fill('1');
    await page.getByRole('button', { name: 'Save changes' }).click();
    await notice(page, "2 copies are out on loan, so there can't be fewer copies than that.");
    expect(storage().getRecord('library_books', maths.id)!.data.totalCopies).toBe(6);

    await page.getByRole('button', { name: 'Cancel' }).click();
    const loans = page.getByRole('region', { name: 'Loans' });
    await loans.getByText('Loans (2)').waitFor();
    for (const n of [2, 12]) await loans.getByText(`${studentName(n).first} ${studentName(n).last}`).waitFor();
    await loans.getByText('On loan').first().waitFor();
  });
});

describe('the library desk of a teacher holding MANAGE_LIBRARY', () => {
  let desk: Page;

  beforeAll(async () => {
    const teacherId = rig.server.demo!.accounts.find((a) => a.email === 'teacher1@demo.school')!.id;
    await rig.graphql(
      'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
      { staffId: teacherId, permissions: ['MANAGE_LIBRARY'] },
      await rig.tokenOf('admin'),
    );
    ({ page: desk } = await rig.openApp({ as: 'teacher' }));
    await rig.signInToRoot(desk, 'teacher');
  });

  it('lends a book, sees it on loan and takes it back', async () => {
    const { first, last } = studentName(41);
    await navigate(desk, '/teacher/admin/library');
    await desk.getByLabel('Search').fill('enchantment');
    const row = desk.getByRole('row').filter({ hasText: ADDED });
    await row.getByText('2 of 3 in').waitFor({ timeout: PAGE_WAIT_MS });
    await row.getByRole('button', { name: 'Lend' }).click();
    const lend = desk.getByRole('dialog', { name: `Lend "${ADDED}"` });
    // The stand-in's people search looks for the text within one name.
    await lend.getByPlaceholder('Type a name or student ID').fill(last);
    await lend.getByRole('button', { name: new RegExp(`^${first}\\b.*${last}`) }).click();
    await lend.getByRole('button', { name: 'Lend', exact: true }).click();
    await notice(desk, 'Book lent');
    await row.getByText('1 of 3 in').waitFor({ timeout: PAGE_WAIT_MS });

    await desk.getByRole('tab', { name: 'On loan' }).click();
    const loan = desk.getByRole('row').filter({ hasText: `${first} ${last}` });
    await loan.getByText(ADDED).waitFor({ timeout: PAGE_WAIT_MS });
    await loan.getByRole('button', { name: 'Return' }).click();
    const back = desk.getByRole('dialog', { name: `Return "${ADDED}"` });
    await back.getByRole('button', { name: 'Return', exact: true }).click();
    await notice(desk, 'Book returned');
    await loan.waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
  });

  it('shows the query’s error in its tables while the stand-in is gone', async () => {
    await rig.faults({ serverDown: true });
    try {
      await desk.getByRole('tab', { name: 'Overdue' }).click();
      await desk.getByRole('alert').waitFor({ timeout: PAGE_WAIT_MS });
      await expect.poll(() => desk.getByRole('alert').textContent()).not.toBe('');
    } finally {
      await rig.faults({ serverDown: false });
    }
  });
});
