// One exam's page in Chromium through the loopback host, against the stand-in: its context strip;
// the timetable kept in draft while a paper has no date, then published and moved back; the
// results released and held; the edit dialog refusing another exam's name before any call; a
// paper made offline that reaches the server, and one deleted; the access codes of a paper made
// and copied; the paper checks. Then the admissions desk's codes, for a staff member with the key.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { advanceUntil, navigate, setBrowserOnline, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { saveDocument } from '../../server/src/sync/saveDocument';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let context: BrowserContext;
let page: Page;
let schoolId: string;
let examId: string;
let paperA: string;
let paperB: string;
const sentOperations: string[] = [];

const DAY_MS = 86_400_000;
const dayFromNow = (days: number) => new Date(Date.now() + days * DAY_MS).toISOString().slice(0, 10);
const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 }).items;
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const typeCard = (name: string) => page.getByTestId('exam-type-card').filter({ hasText: name });

beforeAll(async () => {
  rig = await startSchoolRig();
  const admin = await rig.tokenOf('admin');
  const demo = rig.server.demo!;
  const term = demo.termIds[2];
  const exam = async (name: string) =>
    (
      await rig.graphql<{ createExam: { id: string } }>(
        `mutation($input: CreateExamInput!) { createExam(input: $input) { id } }`,
        { input: { name, session: demo.sessionId, term, event: { startDate: `${dayFromNow(3)}T00:00:00.000Z` } } },
        admin,
      )
    ).createExam.id;
  examId = await exam('Journey Exam');
  await exam('Other Journey Exam');
  const paper = async (type: string, event: Record<string, string> | null) =>
    (
      await rig.graphql<{ createExamType: { id: string } }>(
        `mutation($input: CreateExamTypeInput!) { createExamType(input: $input) { id } }`,
        { input: { exam: examId, type, timeAllowed: 60, event } },
        admin,
      )
    ).createExamType.id;
  const day = dayFromNow(3);
  paperA = await paper('Paper A', {
    startDate: day,
    endDate: day,
    startTime: `${day}T09:00:00.000Z`,
    endTime: `${day}T10:00:00.000Z`,
  });
  paperB = await paper('Paper B', null);

  ({ context, page } = await rig.openApp({ clock: true }));
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: rig.host.origin });
  page.on('request', (request) => {
    const body = request.postData() ?? '';
    const name = /"operationName":"(\w+)"/.exec(body)?.[1];
    if (name) sentOperations.push(name);
  });
  schoolId = await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/exams');
  await page.getByTestId('exam-card').filter({ hasText: 'Journey Exam' }).first().waitFor({ timeout: LONG_WAIT_MS });
  await navigate(page, `/admin/exams/${examId}`);
  await page.getByRole('heading', { name: 'Journey Exam' }).waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('the exam page', () => {
  it('shows its context strip', async () => {
    const strip = page.getByLabel('Exam context');
    await expect.poll(() => strip.innerText(), { timeout: PAGE_WAIT_MS }).toContain('Types\n2');
    const text = await strip.innerText();
    expect(text).toContain(`Date\n${dayFromNow(3)}`);
    expect(text).toContain('Type\nINTERNAL');
    expect(text).toContain('Term\nThird Term');
  });

  it('keeps the timetable in draft while a paper has no date, then publishes and moves it back', async () => {
    const timetable = page.getByLabel('Exam timetable', { exact: true });
    await timetable.getByText('Paper B has no date yet.').waitFor({ timeout: PAGE_WAIT_MS });
    await timetable.getByText('Draft', { exact: true }).waitFor();
    expect(await page.getByRole('button', { name: 'Publish exam' }).isDisabled()).toBe(true);

    const day = dayFromNow(4);
    const event = saveDocument(rig.server.services, {
      collection: 'events',
      schoolId,
      data: {
        title: 'Paper B',
        description: 'Assessment window for Paper B',
        type: 'EXAM',
        category: 'ACADEMIC',
        startDate: day,
        endDate: day,
        startTime: '09:00',
        endTime: '10:00',
        ref: { id: paperB, model: 'ExamType' },
      },
    });
    const stored = storage().getRecord('exam_types', paperB)!;
    saveDocument(rig.server.services, {
      collection: 'exam_types',
      schoolId,
      id: paperB,
      data: { ...stored.data, eventId: event.id },
    });
    // The panel asks again when the page opens.
    await navigate(page, '/admin/exams');
    await navigate(page, `/admin/exams/${examId}`);
    const publish = page.getByRole('button', { name: 'Publish exam' });
    await expect.poll(() => publish.isEnabled(), { timeout: PAGE_WAIT_MS }).toBe(true);
    await publish.click();
    await page.getByText('Published.', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(storage().getRecord('exams', examId)!.data.isPublished).toBe(true);

    await page.getByRole('button', { name: 'Move back to draft' }).click();
    await page
      .getByRole('alertdialog')
      .getByText(
        'Students, parents and staff were already told about this exam. They will be told the timetable was withdrawn.',
      )
      .waitFor();
    await page.getByRole('button', { name: 'Move to draft' }).click();
    await page.getByRole('button', { name: 'Publish exam' }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(storage().getRecord('exams', examId)!.data.isPublished).toBe(false);
  });

  it('releases the results, then holds them until released', async () => {
    await page.getByRole('button', { name: 'Release results now' }).click();
    await page.getByRole('alertdialog').getByText('Students will see their results as soon as they hand in.').waitFor();
    await page.getByRole('button', { name: 'Release results', exact: true }).click();
    await page.getByText('Results released.', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('button', { name: 'Hold results' }).click();
    await page.getByLabel('Hold until (leave empty to hold until you release them)').waitFor();
    await page.getByRole('button', { name: 'Hold results' }).click();
    await page.getByText('Results held until you release them.', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(storage().getRecord('exams', examId)!.data).toMatchObject({
      resultsReleased: false,
      resultsReleaseOn: null,
    });
  });

  it('refuses to rename the exam to another exam’s name in the term before any call', async () => {
    await page.getByRole('button', { name: '✎ Edit Exam' }).click();
    const dialog = page.getByRole('dialog', { name: 'Edit Assessment' });
    await dialog.getByPlaceholder('e.g. First Term Examination').fill('other journey EXAM');
    sentOperations.length = 0;
    await dialog.getByRole('button', { name: 'Save Changes' }).click();
    await notice('An assessment named "other journey EXAM" already exists in this term.');
    expect(sentOperations).not.toContain('updateExam');
    expect(storage().getRecord('exams', examId)!.data.name).toBe('Journey Exam');
    await dialog.getByRole('button', { name: 'Cancel' }).click();
  });

  it('makes a paper offline, whose card shows its minutes, and which reaches the server', async () => {
    await setBrowserOnline(page, false);
    try {
      await page.getByText('● Offline', { exact: true }).first().waitFor();
      await page.getByRole('button', { name: '+ New Category' }).click();
      const dialog = page.getByRole('dialog', { name: 'New Exam Type' });
      await dialog.getByPlaceholder('e.g. Paper 1, Science, Arts').fill('  paper a ');
      await dialog.getByText('Type name already exists.').waitFor();
      await dialog.getByPlaceholder('e.g. Paper 1, Science, Arts').fill('Offline Paper');
      await dialog.getByPlaceholder('e.g. 90').fill('90');
      await dialog.getByRole('button', { name: 'Create Type' }).click();
      await notice('Saved offline — will sync when online');
      await expect.poll(() => typeCard('Offline Paper').innerText()).toContain('90 min');
    } finally {
      await setBrowserOnline(page, true);
    }
    await advanceUntil(
      page,
      async () => live('exam_types').some((t) => t.data.type === 'Offline Paper'),
      'the paper’s push',
    );
    const pushed = live('exam_types').find((t) => t.data.type === 'Offline Paper')!;
    expect(pushed.data).toMatchObject({ timeAllowed: 5400, isActive: false });
    await advanceUntil(
      page,
      async () => (await typeCard('Offline Paper').getByTitle('Pending server sync').count()) === 0,
      'the mark',
    );
  });

  it('deletes a paper', async () => {
    await typeCard('Offline Paper').getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('dialog', { name: 'Delete Exam Type?' }).getByRole('button', { name: 'Ok' }).click();
    await notice('Type deleted');
    await typeCard('Offline Paper').waitFor({ state: 'detached' });
    expect(live('exam_types').some((t) => t.data.type === 'Offline Paper')).toBe(false);
  });

  it('makes a paper’s access codes and copies them', async () => {
    await typeCard('Paper A').getByRole('button', { name: '🔑 Codes' }).click();
    const dialog = page.getByRole('dialog', { name: 'Exam Codes — Paper A' });
    await dialog.getByText('No codes generated yet for this paper.').waitFor();
    await dialog.getByLabel('How many codes?').fill('3');
    await dialog.getByRole('button', { name: 'Generate Codes' }).click();
    await notice('Generated 3 exam codes');
    await expect.poll(() => dialog.getByTestId('access-code').count()).toBe(3);
    await dialog.getByRole('button', { name: 'Copy All' }).click();
    await notice('Copied all codes');
    const copied = (await page.evaluate(() => navigator.clipboard.readText())).split('\n');
    const stored = live('exam_access_codes')
      .filter((c) => c.data.examTypeId === paperA)
      .map((c) => c.data.code);
    expect(copied.sort()).toEqual([...stored].sort());
    expect(copied).toHaveLength(3);

    await dialog.getByLabel('How many codes?').fill('1');
    await dialog.getByRole('button', { name: 'Generate Codes' }).click();
    await notice('Generated 1 exam code');
    await dialog.getByText('Close', { exact: true }).click();
  });

  it('lists the exam’s question papers and opens a paper’s report', async () => {
    saveDocument(rig.server.services, {
      collection: 'questions',
      schoolId,
      data: {
        examId,
        examTypeId: paperA,
        subjectId: rig.server.demo!.subjectIds[0],
        status: 'PENDING',
        sections: [
          {
            id: 's1',
            questions: [
              {
                id: 'q1',
                questionType: 'MCQ',
                question: '<p>2 + 2?</p>',
                options: ['3', '4'],
                answer: '5',
                points: 1,
                topic: 'Sums',
              },
            ],
          },
        ],
      },
    });
    await page.getByRole('button', { name: 'Check papers' }).click();
    await page.getByRole('heading', { name: 'Check papers' }).waitFor({ timeout: PAGE_WAIT_MS });
    const row = page.getByRole('row').filter({ hasText: 'Mathematics' });
    await row.waitFor({ timeout: PAGE_WAIT_MS });
    await row.getByRole('button', { name: 'Open' }).click();
    await page.getByRole('dialog', { name: 'Check paper: Mathematics' }).waitFor({ timeout: PAGE_WAIT_MS });
  });
});

describe('the admissions desk’s codes', () => {
  const MAKE = `mutation($input: GenerateExamAccessCodesInput!) { generateExamAccessCodes(input: $input) { id } }`;
  const grant = async (permissions: string[], staffId: string) =>
    rig.graphql(
      `mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }`,
      { staffId, permissions },
      await rig.tokenOf('admin'),
    );

  it('lets a staff member with the key make codes for the entrance paper, and refuses the rest', async () => {
    const { page: desk } = await rig.openApp({ as: 'non-teaching-staff' });
    const staffId = await rig.signInToRoot(desk, 'non-teaching-staff');
    const token = await rig.tokenOf('non-teaching-staff');
    const entrance = live('exams').find((e) => e.data.examCategory === 'ENTRANCE')!;
    const entrancePaper = live('exam_types').find((t) => t.data.examId === entrance.id)!;
    const codesOf = () => live('exam_access_codes').filter((c) => c.data.examTypeId === entrancePaper.id).length;

    await grant([], staffId);
    await expect(rig.graphql(MAKE, { input: { examTypeId: entrancePaper.id, count: 1 } }, token)).rejects.toThrow(
      "You don't have permission for this. Ask your school's admin.",
    );

    await grant(['MANAGE_ADMISSIONS'], staffId);
    await expect(rig.graphql(MAKE, { input: { examTypeId: paperA, count: 1 } }, token)).rejects.toThrow(
      'Staff make and read access codes only for entrance-exam papers.',
    );

    const before = codesOf();
    await navigate(desk, '/entrance-codes-test');
    await desk.getByRole('button', { name: 'Make codes' }).waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(() => desk.getByRole('row').count(), { timeout: PAGE_WAIT_MS }).toBe(before + 1);
    await desk.getByLabel('How many codes').fill('5');
    await desk.getByRole('button', { name: 'Make codes' }).click();
    await expect.poll(codesOf, { timeout: PAGE_WAIT_MS }).toBe(before + 5);
    await expect.poll(() => desk.getByRole('row').count(), { timeout: PAGE_WAIT_MS }).toBe(before + 6);
  });
});
