// Assignment administration in Chromium through the loopback host, against the stand-in: the
// administrator filters the school's assignments to one teacher's drafts, saves the CSV, prints the
// report, deletes one for good while offline (gone from the stand-in once back), and reads a student's
// tab; a teacher's class page fetches today's work of the class once, shows another day, keeps
// today's work when a slow fetch of another day ends late, and opens one without the teacher's actions.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { capturePrints, printedPages } from '../support/printCapture';
import { saveDocument } from '../../server/src/sync/saveDocument';
import { advanceUntil, hostDoor, navigate, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let admin: Page;

const storage = () => rig.server.services.storage;
const schoolId = () => rig.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 10_000 }).items;
const toast = (page: Page, text: string) =>
  page.locator('[data-sonner-toast]', { hasText: text }).first().waitFor({ timeout: PAGE_WAIT_MS });
const grace = () => live('teachers').find((t) => t.data.email === 'teacher1@demo.school')!;

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page: admin } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(admin, 'admin');
  await navigate(admin, '/admin/assignments');
});

afterAll(() => rig?.stop());

describe('the administrator’s assignments', () => {
  it('filters to one teacher’s drafts, and the result count follows', async () => {
    const all = live('assignments').length;
    await admin
      .getByRole('status')
      .filter({ hasText: `${all} results` })
      .waitFor({ timeout: LONG_WAIT_MS });
    await admin.getByLabel('Status', { exact: true }).selectOption('DRAFT');
    const drafts = live('assignments').filter((a) => a.data.status === 'DRAFT');
    await admin
      .getByRole('status')
      .filter({ hasText: `${drafts.length} results` })
      .waitFor();
    await admin.getByLabel('Teacher', { exact: true }).selectOption(grace().id);
    const own = drafts.filter((a) => a.data.teacherId === grace().id);
    await admin
      .getByRole('status')
      .filter({ hasText: `${own.length} result${own.length === 1 ? '' : 's'}` })
      .waitFor();
    // The count is set with the rows, but the spinner stays up until the load settles.
    await waitUntil(
      async () => (await admin.locator('tbody tr').count()) === own.length,
      PAGE_WAIT_MS,
      'the filtered rows',
    );
  });

  it('saves the CSV of the rows and prints the report', async () => {
    const target = join(rig.host.dataHome, 'assignments.csv');
    const fileName = `assignments_${new Date().toISOString().slice(0, 10)}.csv`;
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await admin.getByRole('button', { name: '↓ CSV' }).click();
    await admin.locator('li[data-status="completed"]', { hasText: fileName }).waitFor({ timeout: PAGE_WAIT_MS });
    const lines = readFileSync(target, 'utf8')
      .replace(/^\uFEFF/, '')
      .split('\n');
    expect(lines[0]).toMatch(/^"Title","Type","Status",/);
    expect(lines.slice(1).every((line) => line.includes('"DRAFT"') && line.includes('"Grace Adebayo"'))).toBe(true);

    await capturePrints(admin);
    await admin.getByRole('button', { name: '↓ PDF' }).click();
    const [print] = await printedPages(admin);
    expect(print.top).toBe(false);
    expect(print.html).toContain('Mirevald Demo College — Assignments Report');
    expect(print.html).toContain('Powered by mirevaldTanso');
  });

  it('deletes one permanently while offline, and the stand-in drops it once back', async () => {
    const title = String(
      live('assignments').find((a) => a.data.teacherId === grace().id && a.data.status === 'DRAFT')!.data.title,
    );
    const id = live('assignments').find((a) => a.data.title === title)!.id;
    await rig.faults({ serverDown: true });
    try {
      await advanceUntil(admin, () => admin.getByText('Offline', { exact: true }).first().isVisible(), 'offline');
      await admin.getByRole('button', { name: `Delete ${title}` }).click();
      await admin
        .getByRole('dialog', { name: 'Permanently Delete?' })
        .getByRole('button', { name: 'Delete Permanently' })
        .click();
      await toast(admin, 'Assignment permanently deleted');
      await admin.getByRole('button', { name: `Delete ${title}` }).waitFor({ state: 'detached' });
    } finally {
      await rig.faults({ serverDown: false });
    }
    await advanceUntil(
      admin,
      async () => storage().getRecord('assignments', id)?.deleted === true,
      'the deletion to reach the stand-in',
    );
  });

  it('lists a student’s published work with its chips', async () => {
    const section = rig.server.demo!.classSectionIds[0];
    const student = live('students').find((s) => s.data.classId === section && s.data.status === 'ACTIVE')!;
    await navigate(admin, `/admin/students/${student.id}/assignments`);
    await admin.getByRole('heading', { name: 'Assignments' }).waitFor({ timeout: LONG_WAIT_MS });
    const published = live('assignments').filter((a) => a.data.classId === section && a.data.status !== 'DRAFT');
    await expect.poll(() => admin.locator('tbody tr').count(), { timeout: PAGE_WAIT_MS }).toBe(published.length);
    expect(await admin.getByText('group project').count()).toBe(0);
    expect(await admin.locator('tbody tr').first().locator('td').nth(4).textContent()).toMatch(
      /Graded|Submitted late|Submitted|Overdue|Not submitted/,
    );
  });
});

describe('a teacher’s class page', () => {
  it('fetches today once, shows another day and opens one without the teacher’s actions', async () => {
    const { page } = await rig.openApp();
    const requests: string[] = [];
    page.on('request', (r) => {
      if (r.postData()?.includes('GetClassAssignments')) requests.push(r.postData()!);
    });
    await rig.signInToRoot(page, 'teacher');
    const section = String(grace().data.classSectionId);
    // Work of another teacher due later today, so the run does not depend on the day the demo was seeded.
    const midnight = new Date().setHours(24, 0, 0, 0);
    const title = 'Class reading circle';
    saveDocument(rig.server.services, {
      collection: 'assignments',
      schoolId: schoolId(),
      data: {
        schoolId: schoolId(),
        teacherId: live('teachers').find((t) => t.id !== grace().id)!.id,
        classId: section,
        title,
        assignmentType: 'ACTIVITY',
        status: 'PUBLISHED',
        dueDate: new Date(Math.round((Date.now() + midnight) / 2)).toISOString(),
        questions: [],
        resources: [],
        submissions: [],
        gradeEntries: [],
      },
    });
    const card = page.getByRole('button', { name: new RegExp(title) });
    await navigate(page, `/teacher/class/${section}/assignments`);
    await card.waitFor({ timeout: LONG_WAIT_MS });
    expect(requests).toHaveLength(1);

    await page.getByRole('button', { name: 'Pick date' }).click();
    const older = live('assignments').find(
      (a) => a.data.classId === section && String(a.data.title).endsWith('weekly exercise'),
    )!;
    const due = new Date(String(older.data.dueDate));
    const day = [due.getFullYear(), due.getMonth() + 1, due.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
    await page.getByLabel('Date', { exact: true }).fill(day);
    await page.getByRole('button', { name: new RegExp(String(older.data.title)) }).waitFor({ timeout: PAGE_WAIT_MS });

    // A slow fetch of an empty day, ending after today was chosen again, leaves today's work listed.
    await rig.faults({ latencyMs: 1_500 });
    try {
      const slowFetch = page.waitForResponse((r) => r.request().postData()?.includes('GetClassAssignments') ?? false, {
        timeout: LONG_WAIT_MS,
      });
      const refresh = page.getByTitle('Fetch latest from server');
      await page.getByLabel('Date', { exact: true }).fill('2099-01-05');
      await waitUntil(async () => !(await refresh.isEnabled()), PAGE_WAIT_MS, 'the empty day to be fetched');
      await page.getByRole('button', { name: 'Today', exact: true }).click();
      await card.waitFor({ timeout: PAGE_WAIT_MS });
      await slowFetch;
      await waitUntil(() => refresh.isEnabled(), PAGE_WAIT_MS, 'the slow fetch to end');
      expect(await card.count()).toBe(1);
    } finally {
      await rig.faults({ latencyMs: 0 });
    }
    await card.click();
    await page.getByRole('tab', { name: 'Grades' }).click();
    expect(await page.getByRole('button', { name: '✎ Edit' }).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Save all grades' }).count()).toBe(0);
  });
});
