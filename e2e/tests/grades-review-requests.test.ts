// Grade reviews in Chromium through the loopback host, against the stand-in, on the demo school's
// JSS 2 English composition paper: scripts the exam client hands in arrive marked and waiting for
// review; the English teacher adjusts a score, which locks the grade, and asks to edit it again and
// to delete another; the administrator approves both requests from the question bank's queues,
// deletes a grade without a connection and saves a graded script as a PDF; the teacher, holding
// EDIT_RESULTS, refuses a deletion request at the staff desk.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { advanceUntil, hostDoor, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let teacher: Page;
let admin: Page;
let schoolId: string;
let setId: string;
let paperId: string;
/** Two JSS 2 A students, who sit the paper in the test. */
let sitters: Array<{ id: string; name: string }>;
/** JSS 2 B, whose marked scripts the demo school holds: the last two carry requests. */
let scripts: Array<{ id: string; name: string }>;

const storage = () => rig.server.services.storage;
const notice = (page: Page, text: string) =>
  page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const card = (page: Page, name: string) => page.getByTestId('grade-card').filter({ hasText: name });
const gradeOf = (studentId: string) =>
  storage()
    .listLive({
      collection: 'grade_records',
      schoolId,
      where: [{ paths: ['$.studentId'], value: studentId }],
      offset: 0,
      limit: 50,
    })
    .items.find((g) => g.data.questionId === setId)!;
const stored = (id: string) => storage().getRecord('grade_records', id)!;
const person = (id: string) => {
  const data = storage().getRecord('students', id)!.data;
  const name = `${String(data.firstName)} ${String(data.lastName)}`;
  return { id, name: name.toLowerCase().replace(/(^|\s)\S/g, (c) => c.toUpperCase()) };
};

async function openGrades(page: Page, path: string) {
  await navigate(page, path);
  await page.getByRole('tab', { name: 'Grades' }).click({ timeout: LONG_WAIT_MS });
}

beforeAll(async () => {
  rig = await startSchoolRig();
  const demo = rig.server.demo!;
  schoolId = demo.schoolId;
  const set = storage()
    .listLive({ collection: 'questions', schoolId, where: [], offset: 0, limit: 1000 })
    .items.find((s) => s.data.paper === 'paper 3' && s.data.classNum === 1)!;
  setId = set.id;
  paperId = String(set.data.examTypeId);
  sitters = demo.studentIds.slice(40, 42).map(person);
  scripts = demo.studentIds.slice(60, 72).map(person);
  const teacher2 = demo.accounts.find((a) => a.email === 'teacher2@demo.school')!.id;
  await rig.graphql(
    'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
    { staffId: teacher2, permissions: ['EDIT_RESULTS'] },
    await rig.tokenOf('admin'),
  );
  ({ page: teacher } = await rig.openApp({ as: 'teacher2' }));
  await rig.signInToRoot(teacher, 'teacher2');
});

afterAll(() => rig?.stop());

describe('the English teacher', () => {
  it('sees the scripts the exam client hands in, marked and waiting for review', async () => {
    for (const sitter of sitters) {
      for (const action of ['start', 'submit']) {
        const res = await fetch(`${rig.server.controlUrl}/__test/exam-sitting`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({
            action,
            schoolId,
            examTypeId: paperId,
            studentId: sitter.id,
            answers: {
              Q900a1: "It's raining today.",
              Q900a2: '<p>Traders arrive early; buyers bargain loudly at the stalls.</p>',
            },
          }),
        });
        expect(res.status, await res.clone().text()).toBe(200);
      }
    }
    await openGrades(teacher, `/teacher/questions/${setId}`);
    await expect.poll(() => teacher.getByTestId('grade-card').count(), { timeout: PAGE_WAIT_MS }).toBe(14);
    for (const sitter of sitters) {
      const sat = card(teacher, sitter.name);
      expect(await sat.innerText()).toContain('Needs Review');
      expect(await sat.getByTestId('grade-letter').innerText()).toMatch(/^[A-F]\d?$/);
    }
  });

  it('adjusts a score, which locks the grade, then asks to edit it again', async () => {
    const [first] = scripts;
    await card(teacher, first.name).click();
    await teacher.getByRole('button', { name: 'Edit grade' }).click();
    const essay = teacher.getByTestId('ai-answer').filter({ hasText: 'Composition · Question 1' });
    await essay.getByRole('spinbutton').fill('9');
    await teacher.getByRole('button', { name: 'Save Adjustments' }).click();
    await notice(teacher, 'Grade review saved');
    const grade = stored(gradeOf(first.id).id).data;
    expect(grade).toMatchObject({ reviewStatus: 'EDITED', modificationLock: 'LOCKED' });
    await expect
      .poll(() => teacher.getByTestId('summary-score').innerText())
      .toBe(`${String(grade.teacherTotalScore)} / 12 pts`);

    await teacher.getByRole('button', { name: 'Edit grade' }).click();
    await teacher.getByText('Modification locked', { exact: true }).waitFor();
    expect(await teacher.getByRole('spinbutton').count()).toBe(0);
    await teacher.getByRole('button', { name: 'Request permission to edit' }).click();
    await notice(teacher, 'Modification requested — awaiting admin approval.');
    expect(stored(gradeOf(first.id).id).data.modificationRequestStatus).toBe('PENDING');
  });

  it('asks for another grade to be deleted', async () => {
    await teacher.getByRole('tab', { name: 'Grades' }).click();
    const second = card(teacher, scripts[1].name);
    await second.getByRole('button', { name: /^Request deletion of the grade of/ }).click();
    const prompt = teacher.getByRole('dialog', { name: 'Request deletion?' });
    await prompt.getByRole('button', { name: 'Ok' }).click();
    await notice(teacher, 'Deletion requested — awaiting admin approval.');
    await second.getByText('Deletion pending', { exact: true }).waitFor();
    expect(await second.getByRole('button', { name: /deletion/ }).count()).toBe(0);
    expect(stored(gradeOf(scripts[1].id).id)).toMatchObject({ deleted: false, data: { deletionStatus: 'PENDING' } });
  });

  it('refuses a deletion request in Result Changes, holding EDIT_RESULTS', async () => {
    const last = scripts[11];
    await navigate(teacher, '/teacher/admin/results');
    const row = teacher.getByRole('row').filter({ hasText: last.name });
    await row.getByText('Delete grade', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await row.getByRole('button', { name: 'Refuse' }).click();
    await notice(teacher, 'Request refused');
    await row.waitFor({ state: 'detached' });
    expect(stored(gradeOf(last.id).id).data.deletionStatus).toBe('REJECTED');
  });
});

describe('the administrator', () => {
  beforeAll(async () => {
    // The host serves one page at a time: the teacher's leaves before the administrator's opens.
    await teacher.context().close();
    ({ page: admin } = await rig.openApp({ clock: true, as: 'admin' }));
    await rig.signInToRoot(admin, 'admin');
  });

  it('approves the modification request, and the teacher may edit the grade again', async () => {
    await navigate(admin, '/admin/questions/grade-modification-requests');
    await admin.getByText('2 pending', { exact: true }).waitFor({ timeout: LONG_WAIT_MS });
    const request = admin.getByTestId('grade-request').filter({ hasText: scripts[0].name });
    await request.getByRole('button', { name: 'Approve' }).click();
    await notice(admin, 'Modification approved');
    await request.waitFor({ state: 'detached' });
    const id = gradeOf(scripts[0].id).id;
    expect(stored(id).data).toMatchObject({ modificationLock: 'OPEN', modificationRequestStatus: 'NONE' });
    const edited = await rig.graphql<{ reviewGrade: { modificationLock: string } }>(
      'mutation($input: ReviewGradeInput!) { reviewGrade(input: $input) { modificationLock } }',
      { input: { gradeId: id, adjustments: [{ questionId: 'Q900a2', teacherAdjustedScore: 10 }] } },
      await rig.tokenOf('teacher2'),
    );
    expect(edited.reviewGrade.modificationLock).toBe('LOCKED');
  });

  it('approves the teacher’s deletion: gone here and on the server', async () => {
    await navigate(admin, '/admin/questions/grade-deletion-requests');
    const request = admin.getByTestId('grade-request').filter({ hasText: scripts[1].name });
    await request.getByRole('button', { name: 'Approve' }).click();
    await notice(admin, 'Deletion approved');
    await request.waitFor({ state: 'detached' });
    expect(gradeOf(scripts[1].id)).toBeUndefined();
  });

  it('deletes a grade without a connection, and the deletion reaches the server', async () => {
    const third = scripts[2];
    const id = gradeOf(third.id).id;
    await openGrades(admin, `/admin/questions/${setId}`);
    await card(admin, third.name).waitFor({ timeout: PAGE_WAIT_MS });
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(
        admin,
        () =>
          admin
            .getByText(/^Offline ·/)
            .first()
            .isVisible(),
        'offline',
      );
      await card(admin, third.name)
        .getByRole('button', { name: /^Delete the grade of/ })
        .click();
      await admin.getByRole('dialog', { name: 'Delete Grade?' }).getByRole('button', { name: 'Ok' }).click();
      await notice(admin, "Grade deleted — offline, will sync when you're back online");
      await card(admin, third.name).waitFor({ state: 'detached' });
      expect(stored(id).deleted).toBe(false);
    } finally {
      await rig.faults({ probesDown: false });
    }
    await advanceUntil(admin, async () => stored(id).deleted, 'the deletion to reach the server');
  });

  it('saves a graded script through the download centre', async () => {
    const fourth = scripts[3];
    await card(admin, fourth.name).click();
    await admin.getByRole('button', { name: 'Edit grade' }).waitFor();
    const target = join(rig.host.dataHome, 'graded-script.pdf');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await admin.getByRole('button', { name: 'Generate PDF Report' }).click();
    await expect.poll(() => existsSync(target), { timeout: PAGE_WAIT_MS }).toBe(true);
    const read = () => execFileSync('pdftotext', ['-layout', target, '-'], { encoding: 'utf8' });
    await expect.poll(read, { timeout: PAGE_WAIT_MS }).toContain('Generated by QEN');
    const text = read();
    for (const expected of [`Name: ${fourth.name}`, 'Composition', 'Question 1', 'Correct answer', 'Explanation'])
      expect(text).toContain(expected);
    const record = await hostDoor(rig.host, 'record');
    expect(String(record.dialogs.at(-1)?.defaultPath)).toMatch(
      new RegExp(`English_Language_.+_Performance_${fourth.name.replace(/\s/g, '_')}\\.pdf$`),
    );
  });
});
