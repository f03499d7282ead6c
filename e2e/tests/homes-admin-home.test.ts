// The administrator's home in Chromium through the loopback host, against the stand-in's demo school:
// "At a glance" counted from the synced records, "Coming up" with the nearest exam's banner and its
// timetable, the Control Room card, the shortcut groups and the feed; offline "Coming up" is gone while
// the figures still count, and a payment another client records arrives by sync and lifts "Collected today".
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { DEFAULT_SCHOOL_TIME_ZONE, localMoment } from '../../server/src/shared/schoolDay';
import { newId } from '../../server/src/storage/ids';
import { setBrowserOnline, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const DAY_MS = 86_400_000;
/** A day of the school's calendar (its time zone's date, not UTC's), `days` from today. */
const dayIn = (days: number) => localMoment(Date.now() + days * DAY_MS, DEFAULT_SCHOOL_TIME_ZONE).dateKey;
const put = (collection: string, data: Record<string, unknown>, id = newId()) => {
  rig.server.services.storage.saveDocument(collection, id, schoolId, { schoolId, ...data });
  return id;
};

const glance = () => page.getByRole('region', { name: 'At a glance' });
const comingUp = () => page.getByRole('region', { name: 'Coming up' });
const tileValue = async (label: string) =>
  (await glance().locator(`[data-tile="${label}"] span`).nth(1).textContent()) ?? '';
const naira = (text: string) => Number(text.replace(/[^\d]/g, ''));

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  // Whatever the date, an exam paper first thing tomorrow (still in the next two weeks should the
  // school's midnight pass during the file) and an event for the feed.
  const examId = newId();
  const typeId = newId();
  const paperEvent = put('events', {
    title: 'Mock Mathematics paper',
    description: '',
    type: 'EXAM',
    category: 'ACADEMIC',
    startDate: dayIn(1),
    endDate: dayIn(1),
    startTime: '00:01',
    endTime: '00:59',
    ref: { id: typeId, model: 'ExamType' },
  });
  put('exams', { name: 'Early Mock Examination', typeIds: [typeId], termId: rig.server.demo!.termIds[0] }, examId);
  put('exam_types', { examId, eventId: paperEvent, type: 'Mock Mathematics', timeAllowed: 3000 }, typeId);
  put('events', {
    title: 'Inter-house sports',
    description: 'Heats and finals',
    type: 'SPORTS',
    category: 'GENERAL',
    startDate: dayIn(2),
    endDate: dayIn(2),
  });
  ({ page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe("the administrator's home", () => {
  it('counts the demo school at a glance from this computer’s records', async () => {
    await page.getByRole('heading', { name: 'Welcome to MirevaldTanso' }).waitFor({ timeout: LONG_WAIT_MS });
    await glance()
      .getByText(/from this computer's records/)
      .waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(async () => naira(await tileValue('Students')), { timeout: LONG_WAIT_MS }).toBeGreaterThan(100);
    await expect
      .poll(async () => naira(await tileValue('Collected this term')), { timeout: PAGE_WAIT_MS })
      .toBeGreaterThan(0);
    expect(await glance().getByRole('group', { name: 'Fees' }).textContent()).toMatch(/ term/);
    expect(await glance().getByTitle('Open Outstanding fees').textContent()).toMatch(/owing · all terms/);
  });

  it('shows what is coming up, with the nearest exam’s timetable', async () => {
    const banner = comingUp().getByRole('button', { name: /⏰ EXAMS/ });
    await banner.waitFor({ timeout: PAGE_WAIT_MS });
    const examName = (await banner.locator('strong').textContent())!;
    await comingUp().getByText('Coming up (next 2 weeks)').waitFor();
    await banner.click();
    const dialog = page.getByRole('dialog', { name: examName });
    await dialog.getByTestId('timetable-paper').first().waitFor({ timeout: PAGE_WAIT_MS });
    await dialog.getByRole('button', { name: 'Close' }).click();
    await dialog.waitFor({ state: 'detached' });
  });

  it('holds the Control Room card, the seven shortcut groups and the feed', async () => {
    await page.getByRole('region', { name: 'Control Room' }).waitFor();
    for (const heading of [
      'Create New',
      'Waiting for You',
      'People & Welfare',
      'Teaching & Learning',
      'Money & Facilities',
      'Student Life',
      'School Office',
    ]) {
      await page.getByRole('region', { name: heading }).waitFor();
    }
    const feed = page.getByRole('region', { name: "What's Happening in QEN Social" });
    await feed.getByRole('button', { name: /Inter-house sports/ }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('drops "Coming up" offline, keeps counting, and picks up a payment recorded elsewhere on reconnecting', async () => {
    const before = naira(await tileValue('Collected today'));
    const token = await rig.tokenOf('admin');
    await rig.graphql(
      `mutation($input: CreatePaymentInput!) { createPayment(input: $input) { id } }`,
      { input: { student: rig.server.demo!.studentIds[0], amount: 12_345, paymentMethod: 'CASH' } },
      token,
    );
    await setBrowserOnline(page, false);
    try {
      await comingUp().waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
      expect(await glance().getByText('Student attendance').count()).toBe(1);
    } finally {
      await setBrowserOnline(page, true);
    }
    await expect
      .poll(async () => naira(await tileValue('Collected today')), { timeout: LONG_WAIT_MS })
      .toBe(before + 12_345);
    await comingUp().waitFor({ timeout: PAGE_WAIT_MS });
  });
});
