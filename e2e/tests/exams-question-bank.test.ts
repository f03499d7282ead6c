// The question bank in Chromium through the loopback host, against the stand-in's demo school: the
// administrator's list with its counts and the drafts strip; approving a selection that holds an
// approved set; the override of a paper with a blocking problem; a disapproval's comment; an
// approval made offline that reaches the server after reconnecting; a teacher's own list; and the
// school details page.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { advanceUntil, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/questions');
  await page.getByRole('heading', { name: 'Questions', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const row = (subject: string, level: string, paper: string) =>
  page.getByTestId('question-row').filter({ hasText: subject }).filter({ hasText: level }).filter({ hasText: paper });

const storage = () => rig.server.services.storage;
/** The demo's results history: approved papers, marked, which the bank lists beside the sets above. */
const markedPapers = () =>
  storage()
    .listLive({ collection: 'questions', schoolId, where: [], offset: 0, limit: 1000 })
    .items.filter((q) => q.data.paper === 'exam paper');
const approvedCount = (ofTheSets: number) => new RegExp(`^${ofTheSets + markedPapers().length}\\s+Approved$`);
const serverSet = (subject: string, classNum: number, paper: string) => {
  const subjectId = storage()
    .listLive({ collection: 'subjects', schoolId, where: [], offset: 0, limit: 100 })
    .items.find((s) => s.data.name === subject)!.id;
  return storage()
    .listLive({ collection: 'questions', schoolId, where: [], offset: 0, limit: 100 })
    .items.find((q) => q.data.subjectId === subjectId && q.data.classNum === classNum && q.data.paper === paper)!;
};
const serverStatus = (subject: string, classNum: number, paper: string) =>
  serverSet(subject, classNum, paper).data.status;

describe('the administrator’s question bank', () => {
  it('shows the demo school’s sets with the counts by status, and the drafts strip', async () => {
    await row('Mathematics', 'JSS 1', 'Paper 1').waitFor({ timeout: PAGE_WAIT_MS });
    // Besides the nine sets being written and reviewed (JSS 1's Mathematics paper and JSS 2's English
    // composition approved and sat), the approved papers the past terms' results were marked on.
    expect(markedPapers().every((q) => q.data.status === 'APPROVED')).toBe(true);
    await expect.poll(() => page.getByTestId('question-row').count()).toBe(9 + markedPapers().length);
    await expect.poll(() => page.getByTestId('count-PENDING').innerText()).toMatch(/^2\s+Pending$/);
    expect(await page.getByTestId('count-APPROVED').innerText()).toMatch(approvedCount(2));
    expect(await page.getByTestId('count-DISAPPROVED').innerText()).toMatch(/^1\s+Disapproved$/);
    await page
      .getByText('Mrs Grace Adebayo is working on a draft: Mathematics · JSS 1 · paper 2', { exact: true })
      .waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('approves a selection holding an approved and a pending set: one approved, one skipped', async () => {
    await row('Mathematics', 'JSS 1', 'Paper 1').getByRole('checkbox').check();
    await row('English Language', 'JSS 1', 'Paper 1').getByRole('checkbox').check();
    await page.getByText('2 questions selected', { exact: true }).waitFor();
    await page.getByRole('button', { name: 'Approve selected', exact: true }).click();
    await notice('1 question approved, 1 skipped');
    expect(serverStatus('English Language', 0, 'paper 1')).toBe('APPROVED');
    await expect.poll(() => page.getByTestId('count-APPROVED').innerText()).toMatch(approvedCount(3));
  });

  it('asks for a reason before approving a paper with a blocking problem', async () => {
    await row('Mathematics', 'JSS 2', 'Paper 1').getByRole('button', { name: 'Approve', exact: true }).click();
    const dialog = page.getByRole('dialog', { name: 'Problems to check first' });
    await dialog.waitFor({ timeout: PAGE_WAIT_MS });
    await dialog.getByText('Question 1: the answer is not one of its options', { exact: true }).waitFor();
    const reason = dialog.getByLabel('Reason for going ahead');
    const go = dialog.getByRole('button', { name: 'Go ahead with this reason' });
    for (const text of ['abcd', '   abcd   ']) {
      await reason.fill(text);
      expect(await go.isDisabled()).toBe(true);
    }
    expect(serverStatus('Mathematics', 1, 'paper 1')).toBe('PENDING');
    await reason.fill('The key was corrected on the printed paper');
    await go.click();
    await notice('Question approved');
    expect(serverStatus('Mathematics', 1, 'paper 1')).toBe('APPROVED');
    const ledger = storage().listLive({
      collection: 'assessment_overrides',
      schoolId,
      where: [],
      offset: 0,
      limit: 10,
    });
    expect(ledger.items.map((r) => r.data.overrideReason)).toEqual(['The key was corrected on the printed paper']);
  });

  it('disapproves with a reason, which becomes the set’s last comment', async () => {
    await row('English Language', 'JSS 2', 'Paper 2').getByRole('button', { name: 'Disapprove', exact: true }).click();
    const dialog = page.getByRole('dialog', { name: 'Disapprove Question' });
    const send = dialog.getByRole('button', { name: 'Disapprove', exact: true });
    expect(await send.isDisabled()).toBe(true);
    await dialog.getByLabel('Enter a reason').fill('   ');
    expect(await send.isDisabled()).toBe(true);
    await dialog.getByLabel('Enter a reason').fill('Question 2 needs a model answer');
    await send.click();
    await notice('Question disapproved');
    const comments = serverSet('English Language', 1, 'paper 2').data.comments as Array<{ comment: string }>;
    expect(comments.at(-1)?.comment).toBe('Question 2 needs a model answer');
  });

  it('stores and queues an approval made offline, which reaches the server after reconnecting', async () => {
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(page, () => page.getByText('Offline', { exact: true }).first().isVisible(), 'offline');
      await row('English Language', 'JSS 1', 'Paper 2').getByRole('button', { name: 'Approve', exact: true }).click();
      await notice("Question approved — offline, will sync when you're back online");
      expect(serverStatus('English Language', 0, 'paper 2')).toBe('SUBMITTED');
      await expect.poll(() => row('English Language', 'JSS 1', 'Paper 2').innerText()).toContain('Approved');
    } finally {
      await rig.faults({ probesDown: false });
    }
    await advanceUntil(page, async () => serverStatus('English Language', 0, 'paper 2') === 'APPROVED', 'the push');
  });

  it('shows the school’s details with its join date', async () => {
    await navigate(page, '/admin/view/details');
    const details = page.getByRole('list', { name: 'School details' });
    await details.getByText('Mirevald Demo College', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const school = storage().getRecord('schools', schoolId)!.data;
    const year = new Date(String(school.dateCreated)).getFullYear();
    const joined = details.locator('li').filter({ hasText: 'Joined:' });
    // The school record reaches the page with the first pull, which the page's clock paces.
    await advanceUntil(
      page,
      async () => /^Joined:\s*[A-Z][a-z]{2,3}, \d{4}$/.test(await joined.innerText()),
      'the date',
    );
    expect(await joined.innerText()).toContain(`, ${year}`);
  });
});

describe('a teacher’s questions', () => {
  it('lists only the teacher’s own sets, with no edit on an approved one', async () => {
    const { page: teacherPage } = await rig.openApp({ as: 'teacher' });
    const teacherId = await rig.signInToRoot(teacherPage, 'teacher');
    await navigate(teacherPage, '/teacher/questions');
    await teacherPage.getByRole('heading', { name: 'My Questions' }).waitFor({ timeout: PAGE_WAIT_MS });
    const cards = teacherPage.getByTestId('question-card');
    // Each card names its subject once the subjects are pulled too.
    await expect
      .poll(async () => (await cards.allInnerTexts()).map((text) => text.split('\n')[2]), { timeout: PAGE_WAIT_MS })
      .toEqual(expect.arrayContaining(['Mathematics · JSS 1', 'Mathematics · JSS 2', 'Mathematics · JSS 1']));
    expect(await cards.count()).toBe(3);
    expect((await cards.allInnerTexts()).some((text) => text.includes('English'))).toBe(false);
    const own = storage()
      .listLive({ collection: 'questions', schoolId, where: [], offset: 0, limit: 100 })
      .items.filter((q) => q.data.teacherId === teacherId);
    expect(own).toHaveLength(3);
    // The page may show the copy kept from an earlier sign-in before the pull brings the
    // administrator's approval of the second set.
    const approved = cards.filter({ hasText: 'Approved' });
    await expect.poll(() => approved.count(), { timeout: PAGE_WAIT_MS }).toBe(2);
    expect(await approved.getByRole('button', { name: '✎ Edit' }).count()).toBe(0);
    await cards.filter({ hasText: 'Draft' }).getByRole('button', { name: '✎ Edit' }).waitFor();
  });
});
