// A paper's live monitor in Chromium through the loopback host, against the stand-in: opened from
// the paper's page, it shows the students the exam client starts as they start; the administrator's
// actions on a sitting (a refused pause, more time, a forced submission), the student's results
// saved as a PDF, sittings deleted from the panel and from elsewhere; the socket dropped and the
// changes still arriving by polling. Then the paper's page: its sittings, its edit, and offline.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { hostDoor, navigate, setBrowserOnline, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let examId: string;
let paperId: string;
/** Three JSS 1 B students, who have not sat the paper. */
let students: Array<{ id: string; name: string }>;

const storage = () => rig.server.services.storage;
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const row = (name: string) => page.getByTestId('monitor-row').filter({ hasText: name });
const mode = () => page.getByTestId('monitor-mode');
/** Minutes left that a row shows, from its "m:ss". */
const minutesLeft = async (name: string) =>
  Number((await row(name).getByTestId('time-left').innerText()).split(':')[0]);

async function control(route: string, body: Record<string, unknown>) {
  const res = await fetch(`${rig.server.controlUrl}/__test/${route}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  expect(res.status, await res.clone().text()).toBe(200);
}

/** What the students' exam client does to a sitting. */
const drive = (action: string, studentId: string, extra: Record<string, unknown> = {}) =>
  control('exam-sitting', { action, schoolId, examTypeId: paperId, studentId, ...extra });

beforeAll(async () => {
  rig = await startSchoolRig();
  const demo = rig.server.demo!;
  schoolId = demo.schoolId;
  const paper = storage()
    .listLive({ collection: 'exam_types', schoolId, where: [], offset: 0, limit: 1000 })
    .items.find((type) => type.data.type === 'Mathematics')!;
  paperId = paper.id;
  examId = String(paper.data.examId);
  students = demo.studentIds.slice(20, 23).map((id) => {
    const data = storage().getRecord('students', id)!.data;
    return { id, name: `${String(data.firstName)} ${String(data.lastName)}` };
  });
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe('the live monitor', () => {
  it('opens from the paper’s page, live', async () => {
    await navigate(page, `/admin/exams/${examId}/${paperId}`);
    await page.getByRole('heading', { name: 'Mathematics' }).waitFor({ timeout: LONG_WAIT_MS });
    await expect.poll(() => page.getByTestId('session-row').count(), { timeout: PAGE_WAIT_MS }).toBe(20);
    await page.getByRole('button', { name: '○ Live Monitor' }).click();
    await page.getByRole('heading', { name: 'Live Monitor — Mathematics' }).waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(() => mode().innerText(), { timeout: PAGE_WAIT_MS }).toBe('● Live');
    await expect
      .poll(() => page.getByTestId('monitor-count').innerText(), { timeout: PAGE_WAIT_MS })
      .toBe('20 students');
  });

  it('shows the students the exam client starts as they start', async () => {
    for (const student of students) await drive('start', student.id);
    for (const student of students) {
      await row(student.name).getByRole('img', { name: 'Active' }).waitFor({ timeout: PAGE_WAIT_MS });
    }
    expect(await page.getByRole('group', { name: 'Active' }).innerText()).toContain('3');
    expect(await mode().innerText()).toBe('● Live');
  });

  it('refuses a pause with the server’s words, adds time, and hands the sitting in', async () => {
    const { name } = students[0];
    await drive('answer', students[0].id, { count: 4 });
    await expect.poll(() => row(name).getByTestId('progress').innerText(), { timeout: PAGE_WAIT_MS }).toMatch(/^4\//);
    await row(name).getByRole('button').first().click();
    await page.getByRole('button', { name: '⏸ Pause' }).click();
    await notice('Pausing is not allowed for this exam.');
    expect(await row(name).getByRole('img', { name: 'Active' }).count()).toBe(1);

    const before = await minutesLeft(name);
    await page.getByRole('button', { name: '+ Extend Time' }).click();
    await notice('Extend time successful');
    await expect.poll(() => minutesLeft(name), { timeout: PAGE_WAIT_MS }).toBeGreaterThanOrEqual(before + 4);

    await page.getByRole('button', { name: '⏹ Force Submit' }).click();
    await notice('Force submit successful');
    await row(name).getByRole('img', { name: 'Submitted' }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('saves the student’s performance as a PDF through the download centre', async () => {
    const { name } = students[0];
    await row(name).getByRole('button', { name: '◔ View Performance' }).click();
    await row(name).getByRole('cell', { name: 'Mathematics' }).waitFor({ timeout: PAGE_WAIT_MS });
    const target = join(rig.host.dataHome, 'performance.pdf');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await row(name).getByRole('button', { name: 'Generate PDF Report' }).click();
    await expect.poll(() => existsSync(target), { timeout: PAGE_WAIT_MS }).toBe(true);
    const read = () => execFileSync('pdftotext', ['-layout', target, '-'], { encoding: 'utf8' });
    await expect.poll(read, { timeout: PAGE_WAIT_MS }).toContain('Student Performance');
    const text = read();
    expect(text).toContain(`${name} — Mathematics`);
    // Four of the six questions answered when the sitting was handed in.
    expect(text).toMatch(/Mathematics\s+Paper 1\s+6\s+\d+\s+66\.67%\s+B/);
    const record = await hostDoor(rig.host, 'record');
    expect(String(record.dialogs.at(-1)?.defaultPath)).toBe(`${name.replace(/\s/g, '_')}_performance.pdf`);
  });

  it('drops a sitting deleted in its panel, and one deleted elsewhere as the room tells it', async () => {
    await row(students[0].name).getByRole('button', { name: '🗑 Delete Session' }).click();
    const prompt = page.getByRole('dialog', { name: 'Delete Exam Session?' });
    await prompt.getByText(`This permanently deletes ${students[0].name}'s exam session`, { exact: false }).waitFor();
    await prompt.getByRole('button', { name: 'Ok' }).click();
    await notice('Session deleted');
    await row(students[0].name).waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });

    await rig.graphql(
      `mutation($input: ExamStudentActionInput!) { deleteStudentExamSession(input: $input) { success } }`,
      { input: { exam: examId, student: students[1].id, examType: paperId } },
      await rig.tokenOf('admin'),
    );
    await row(students[1].name).waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
  });

  it('polls once the socket drops, and the changes still arrive', async () => {
    await control('drop-sockets', {});
    await expect.poll(() => mode().innerText(), { timeout: PAGE_WAIT_MS }).toBe('○ Polling');
    await drive('answer', students[2].id, { count: 2 });
    await page.clock.fastForward(15_000);
    await expect
      .poll(() => row(students[2].name).getByTestId('progress').innerText(), { timeout: PAGE_WAIT_MS })
      .toMatch(/^2\//);
  });
});

describe('the paper’s page', () => {
  it('edits the paper, keeping its minutes as seconds on the server', async () => {
    await navigate(page, `/admin/exams/${examId}/${paperId}`);
    await page.getByRole('heading', { name: 'Mathematics' }).waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(() => page.getByTestId('session-row').count(), { timeout: PAGE_WAIT_MS }).toBe(21);
    await page.getByRole('button', { name: '✎ Edit Type' }).click();
    const dialog = page.getByRole('dialog', { name: 'Edit Exam Type' });
    await dialog.getByPlaceholder('e.g. 90').fill('45');
    await dialog.getByRole('button', { name: 'Save Changes' }).click();
    await notice('Type updated');
    expect(storage().getRecord('exam_types', paperId)!.data.timeAllowed).toBe(2700);
    await expect
      .poll(() => page.getByLabel('Exam type context').innerText(), { timeout: PAGE_WAIT_MS })
      .toContain('45 min');
  });

  it('says offline that the sittings need a connection', async () => {
    await setBrowserOnline(page, false);
    try {
      await page
        .getByText('Student sessions require an internet connection to load.')
        .waitFor({ timeout: PAGE_WAIT_MS });
      await page.getByText('● Offline', { exact: true }).waitFor();
    } finally {
      await setBrowserOnline(page, true);
    }
  });
});
