// The CASS entry sheet in Chromium through the loopback host, as the demo Mathematics teacher against
// the stand-in: the sheet opens on the current term's first subject and class with the demo's scores;
// typed marks, A and E are saved and come back after a reload; a published student's row and another
// term are read-only; a fill from assignments marked between two dates fills the grid without saving;
// the PDF and the spreadsheet are saved through the download centre, and the printed page holds the rows.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { currentTerm } from '../../server/src/shared/schoolDay';
import { makeRecord } from '../../server/src/testing/factories';
import { capturePrints, printedPages, printedText } from '../support/printCapture';
import { hostDoor, navigate, reloadAndUnlock, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let termId: string;
let maths: string;
/** JSS 1's students in the sheet's order; the third one's report is published. */
let roster: Array<{ id: string; firstName: string; lastName: string; classId: string }> = [];
/** The student with marks in both assignments. */
let twiceMarked = '';

const storage = () => rig.server.services.storage;
const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const button = (name: string) => page.getByRole('button', { name, exact: true });
const rowOf = (n: number) => page.locator(`tr[data-student="${roster[n].id}"]`);
/** A row's inputs: the three components (First CA, Second CA, Exam), then the comment. */
const cell = (n: number, k: number): Locator => rowOf(n).locator('input').nth(k);
const storedGrade = (student: string, cassIndex: number) => {
  const cassId = (storage().getRecord('terms', termId)!.data.cassIds as string[])[cassIndex];
  return storage()
    .listLive({
      collection: 'grade_records',
      schoolId,
      where: [{ paths: ['$.studentId'], value: student }],
      offset: 0,
      limit: 50,
    })
    .items.map((g) => g.data)
    .find((g) => g.cassId === cassId && g.subjectId === maths);
};

async function openSheet() {
  await navigate(page, '/teacher/cass');
  await rowOf(0).waitFor({ timeout: LONG_WAIT_MS });
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  const s = storage();
  termId = currentTerm(s, schoolId)!.id;
  maths = s.listLive({
    collection: 'subjects',
    schoolId,
    where: [{ paths: ['$.name'], value: 'Mathematics' }],
    offset: 0,
    limit: 1,
  }).items[0].id;
  const sheet = await rig.graphql<{ classCassGrades: { students: typeof roster } }>(
    `query($input: ClassCassGradesQueryInput!) { classCassGrades(input: $input) { students { id firstName lastName } } }`,
    { input: { school: schoolId, class: 0, subject: maths, term: termId } },
    await rig.tokenOf('teacher'),
  );
  roster = sheet.classCassGrades.students.map((st) => ({
    ...st,
    classId: String(s.getRecord('students', st.id)!.data.classId),
  }));
  makeRecord(s, schoolId, 'terminal_reports', {
    studentId: roster[2].id,
    termId,
    classId: roster[2].classId,
    status: 'REVIEWED',
  });
  // Two assignments of JSS 1 A marked on one day, for two of its students.
  const sectionA = rig.server.demo!.classSectionIds[0];
  const [a1, a2] = roster.filter((st, i) => i !== 2 && st.classId === sectionA);
  twiceMarked = a1.id;
  for (const [title, marks] of [
    [
      'Fractions',
      [
        [a1.id, 15, 20],
        [a2.id, 10, 20],
      ],
    ],
    ['Angles', [[a1.id, 19, 20]]],
  ] as const) {
    makeRecord(s, schoolId, 'assignments', {
      title,
      classId: sectionA,
      subjectId: maths,
      termId,
      totalPoints: 20,
      gradeEntries: marks.map(([studentId, score, maxScore]) => ({
        studentId,
        score,
        maxScore,
        gradedAt: '2020-01-10T12:00:00.000Z',
      })),
    });
  }
  ({ page } = await rig.openApp({ as: 'teacher' }));
  await rig.signInToRoot(page, 'teacher');
});

afterAll(() => rig?.stop());

describe('the CASS entry sheet', () => {
  it('opens on the current session and term, the first subject and its first class, with the server’s scores', async () => {
    await openSheet();
    expect(await page.getByRole('combobox', { name: 'Session' }).locator('option:checked').innerText()).toMatch(
      /\d{4}\/\d{4} \(current\)/,
    );
    expect(await page.getByRole('combobox', { name: 'Term' }).locator('option:checked').innerText()).toBe(
      'First Term (current)',
    );
    const stored = Number(storedGrade(roster[0].id, 0)!.percentage);
    expect(await cell(0, 0).inputValue()).toBe(String(Math.round((stored * 20) / 100)));
  });

  it('saves 12.5, A and E, and shows them again after a reload', async () => {
    // Emptied first: typed where 13 already stood, 12.5 would stay as typed until the cell is left.
    await cell(0, 0).fill('');
    await cell(0, 0).fill('12.5');
    expect(await cell(0, 0).inputValue()).toBe('13');
    await cell(1, 1).fill('a');
    await cell(3, 0).fill('e');
    await button('Save').click();
    await toast('Grades saved successfully');
    expect(storedGrade(roster[0].id, 0)).toMatchObject({ percentage: 62.5, cassStatus: null });
    expect(storedGrade(roster[1].id, 1)).toMatchObject({ cassStatus: 'ABSENT' });
    expect(storedGrade(roster[3].id, 0)).toMatchObject({ cassStatus: 'EXCUSED' });

    await reloadAndUnlock(page, 'teacher');
    await openSheet();
    expect([await cell(0, 0).inputValue(), await cell(1, 1).inputValue(), await cell(3, 0).inputValue()]).toEqual([
      '13',
      'ABS',
      'EX',
    ]);
  });

  it('keeps the published student’s row read-only', async () => {
    await rowOf(2).getByText('Report published', { exact: true }).waitFor();
    await page.getByText("1 student's terminal report is published, so their grades can't be changed.").waitFor();
    for (let k = 0; k < 4; k += 1) expect(await cell(2, k).isDisabled()).toBe(true);
    expect(await cell(0, 0).isDisabled()).toBe(false);
  });

  it('fills a component from the marks given between two dates, saving nothing until Save', async () => {
    const a1 = roster.findIndex((st) => st.id === twiceMarked);
    const before = storedGrade(twiceMarked, 1);
    await button('Fill from assignments').click();
    const dialog = page.getByRole('dialog', { name: 'Fill a score from assignments' });
    await dialog.getByRole('combobox').selectOption({ label: 'Second Ca (out of 20)' });
    await dialog.getByText('Marks given between two dates').click();
    await dialog.getByLabel('From', { exact: true }).fill('2020-01-11');
    await dialog.getByLabel('To', { exact: true }).fill('2020-01-10');
    expect(await dialog.getByRole('button', { name: 'Fill scores' }).isDisabled()).toBe(true);
    await dialog.getByLabel('From', { exact: true }).fill('2020-01-10');
    await dialog.getByRole('button', { name: 'Fill scores' }).click();
    await page
      .getByText(
        /^Filled Second Ca for 2 students from 2 assignments\. Check the scores, then Save\. \d+ had no marks to use\.$/,
      )
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });
    // (15/20 + 19/20) / 2 = 85 % of 20 marks; the server keeps what it had.
    expect(await cell(a1, 1).inputValue()).toBe('17');
    expect(storedGrade(twiceMarked, 1)).toEqual(before);
    await button('Reset').click();
    expect(await button('Save').isDisabled()).toBe(true);
  });

  it('saves the PDF and the spreadsheet through the download centre', async () => {
    const fileName = 'Scores Mathematics JSS 1 First Term';
    const pdf = join(rig.host.dataHome, 'scores.pdf');
    await hostDoor(rig.host, 'dialog-answers', [pdf]);
    await button('PDF').click();
    await expect.poll(() => existsSync(pdf), { timeout: PAGE_WAIT_MS }).toBe(true);
    await expect
      .poll(() => execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }), { timeout: PAGE_WAIT_MS })
      .toMatch(/Page size:\s+841\.89 x 595\.28 pts/);
    const text = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' }).replace(/\s+/g, ' ');
    expect(text).toContain('Total (/100)');
    expect(text).toContain(`${roster[0].firstName} ${roster[0].lastName}`);
    expect(String((await hostDoor(rig.host, 'record')).dialogs.at(-1)?.defaultPath)).toMatch(
      new RegExp(`^${fileName} \\d{4}-\\d{4}\\.pdf$`),
    );

    const csv = join(rig.host.dataHome, 'scores.csv');
    await hostDoor(rig.host, 'dialog-answers', [csv]);
    await button('Spreadsheet').click();
    await expect
      .poll(() => existsSync(csv) && readFileSync(csv, 'utf8').length > 0, { timeout: PAGE_WAIT_MS })
      .toBe(true);
    const lines = readFileSync(csv, 'utf8').split('\r\n');
    expect(lines[0]).toBe('\uFEFF"Mirevald Demo College"');
    expect(lines[4]).toBe('SN,Student,Student ID,First CA (/20),Second CA (/20),Exam (/60),Total (/100),Comment');
    expect(lines[5]).toMatch(/^1,[^,]+,[^,]*,13,/);
  });

  it('prints the sheet’s rows from its own frame', async () => {
    await capturePrints(page);
    await button('Print').click();
    const [{ html }] = await printedPages(page);
    const printed = await printedText(rig.browser, html, rig.host.dataHome, { landscape: true, layout: true });
    expect(printed).toContain('Mathematics - JSS 1');
    expect(printed).toMatch(new RegExp(`${roster[0].firstName} ${roster[0].lastName}.*13`, 'i'));
    expect(printed).toMatch(/ABS/);
  });

  it('shows another term read-only, without fill, reset or save', async () => {
    await page.getByRole('combobox', { name: 'Term' }).selectOption({ label: 'Second Term' });
    await page
      .getByText("This isn't the current term, so these grades are read-only.")
      .waitFor({ timeout: PAGE_WAIT_MS });
    for (const name of ['Fill from assignments', 'Reset', 'Save']) expect(await button(name).isDisabled()).toBe(true);
    expect(await cell(0, 0).isDisabled()).toBe(true);
  });
});
