// The administrator's early-warning risk scoring in Chromium through the loopback host, against the
// stand-in: /admin/reports/risk online copies the school's weights and lists the students the local
// views flag, a card opens its breakdown and the student's profile; Settings →
// Early-Warning Weights refuses a total of 99, then saves 30, 30, 20 and 20 for the app, and the list
// reads again with app points from the copied last-active days; offline the list still shows.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import {
  navigate,
  pageSql,
  reloadAndUnlock,
  sessionId,
  startSchoolRig,
  waitUntil,
  type SchoolRig,
} from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let db: string;

const toast = (text: string, type = 'success') =>
  page
    .locator(`[data-sonner-toast][data-type="${type}"]`)
    .filter({ has: page.getByText(text, { exact: true }) })
    .first()
    .waitFor({ timeout: PAGE_WAIT_MS });
const cards = () => page.getByRole('article');
const flaggedPill = () => page.getByText(/^\d+ flagged$/);
const summary = <T>(query: string) => pageSql<T>(page, db, query, [schoolId]);

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  db = `sqlite:mirevald-admin-${await sessionId(page)}.db`;
});

afterAll(() => rig?.stop());

describe('students at risk', () => {
  it('copies the weights and lists the flagged students of the demo school', async () => {
    await navigate(page, '/admin/reports/risk');
    // The heading's text gains "<n> flagged" once the scores are read, which may come before this looks.
    await page.getByRole('heading', { name: /^At-Risk Students/ }).waitFor({ timeout: LONG_WAIT_MS });
    await flaggedPill().waitFor({ timeout: LONG_WAIT_MS });
    const weights = await pageSql<Record<string, unknown>>(page, db, 'SELECT * FROM risk_weights WHERE school_id = ?', [
      schoolId,
    ]);
    expect(weights).toMatchObject([
      { attendance_weight: 40, grade_weight: 40, disciplinary_weight: 20, engagement_weight: 0, is_dirty: 0 },
    ]);

    const bands = await summary<{ risk_band: string; n: number }>(
      `SELECT risk_band, count(*) AS n FROM student_risk_summary WHERE school_id = ? GROUP BY risk_band`,
    );
    const count = (band: string) => bands.find((b) => b.risk_band === band)?.n ?? 0;
    // The demo register's two chronic absentees are flagged from their attendance alone.
    expect(count('MEDIUM')).toBeGreaterThanOrEqual(2);
    const flagged = count('HIGH') + count('MEDIUM');
    await page.getByText(`${flagged} flagged`, { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await cards().count()).toBe(flagged);
    expect(await page.getByText('High risk', { exact: true }).count()).toBe(count('HIGH'));
    expect(await page.getByText('Medium risk', { exact: true }).count()).toBe(count('MEDIUM'));
  });

  it('opens a card’s breakdown and the student’s profile', async () => {
    const [top] = await summary<{ student_id: string; first_name: string; last_name: string }>(
      `SELECT student_id, first_name, last_name FROM student_risk_summary WHERE school_id = ?
       ORDER BY total_risk_score DESC LIMIT 1`,
    );
    const card = page.getByRole('article', { name: `${top.first_name} ${top.last_name}` }).first();
    await card.getByRole('button', { expanded: false }).press('Enter');
    await card
      .getByRole('region', { name: 'Where to focus' })
      .getByRole('listitem')
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });
    const parts = card.getByRole('region', { name: 'Score breakdown' });
    for (const name of ['Attendance points', 'Grades points', 'Discipline points']) {
      await parts.getByRole('meter', { name }).waitFor();
    }
    expect(await parts.getByRole('meter', { name: 'App engagement points' }).count()).toBe(0);
    await card.getByRole('button', { name: 'Open student profile' }).click();
    await page.waitForURL(new RegExp(`/admin/students/${top.student_id}$`), { timeout: PAGE_WAIT_MS });
  });

  it('refuses a total of 99, then saves new weights and scores app activity', async () => {
    await navigate(page, '/admin/settings');
    const panel = page.getByRole('region', { name: 'Early-warning risk weights' });
    const slider = (name: string) => panel.getByRole('slider', { name });
    const save = panel.getByRole('button', { name: 'Save weights' });
    await waitUntil(async () => !(await slider('Attendance').isDisabled()), LONG_WAIT_MS, 'the loaded weights');
    await slider('Attendance').fill('39');
    await panel.getByText('⚠ Total: 99 / 100 — adjust the sliders until this reads 100', { exact: true }).waitFor();
    expect(await save.isDisabled()).toBe(true);

    await slider('Attendance').fill('30');
    await slider('Grade decline').fill('30');
    await slider('Not using the student app (optional, 0 = off)').fill('20');
    await panel.getByText('✓ Total: 100 / 100', { exact: true }).waitFor();
    await save.click();
    await toast('Risk weights updated.');
    expect(rig.server.services.storage.getRecord('risk_weights', schoolId)?.data).toMatchObject({
      attendanceWeight: 30,
      gradeWeight: 30,
      disciplinaryWeight: 20,
      engagementWeight: 20,
      updatedBy: schoolId,
    });

    await navigate(page, '/admin/reports/risk');
    await flaggedPill().waitFor({ timeout: LONG_WAIT_MS });
    // The list scores the app part from the last-active days copied for every student.
    await waitUntil(
      async () =>
        (
          await summary<{ n: number }>(
            'SELECT count(*) AS n FROM student_risk_summary WHERE school_id = ? AND engagement_risk > 0',
          )
        )[0].n > 0,
      LONG_WAIT_MS,
      'app points in the local scores',
    );
    const [{ n: flagged }] = await summary<{ n: number }>(
      `SELECT count(*) AS n FROM student_risk_summary WHERE school_id = ? AND risk_band IN ('HIGH', 'MEDIUM')`,
    );
    await page.getByText(`${flagged} flagged`, { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const card = cards().first();
    await card.getByRole('button', { expanded: false }).click();
    await card.getByRole('meter', { name: 'App engagement points' }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('still lists the flagged students offline, from the local views', async () => {
    const before = await flaggedPill().textContent();
    await rig.faults({ serverDown: true });
    await reloadAndUnlock(page, 'admin');
    await navigate(page, '/admin/reports/risk');
    await page.getByText(before!, { exact: true }).waitFor({ timeout: LONG_WAIT_MS });
    expect(await cards().count()).toBe(Number(before!.split(' ')[0]));
  });
});
