/**
 * Student engagement for the demo school: the student points settings with two rules the school
 * changed, a term of student-app activity for every student on the roll (every fifth never used the
 * app, some have not opened it for over a week), and twenty house point entries this term, two of
 * them taken off. Must run after the houses exist (`demoDiscipline.ts`). Only its own seeded random
 * is used, so the rest of the demo stays as it was.
 */
import { DAY_MS, utcDayKey } from '@qen/contract';
import { STUDENT_APP_ACTIVITY } from '../features/engagement/activity.js';
import { SWITCH_DEFAULTS } from '../features/engagement/pointRules.js';
import { HOUSE_POINT_AWARDS, SCHOOL_HOUSES } from '../features/grades/houses.js';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

/** Reasons for house points, with the amount given (two take points off). */
const HOUSE_POINTS: ReadonlyArray<readonly [string, number]> = [
  ['Won the inter-house quiz', 30],
  ['Cleanest classrooms this week', 15],
  ['Best assembly presentation', 20],
  ['Runners-up in the debate', 10],
  ['Helped set up the science fair', 12],
  ['Litter left on the field after break', -10],
  ['Won the spelling bee', 25],
  ['Most books read in a week', 18],
  ['Tidy uniform inspection', 8],
  ['Won the chess round', 15],
  ['Volunteered at the open day', 20],
  ['Second in the maths relay', 10],
  ['Noise in the library during exams', -8],
  ['Best garden plot', 14],
  ['Won the art competition', 22],
  ['Punctuality award for the week', 10],
  ['Charity drive top collectors', 25],
  ['Third in the drama festival', 6],
  ['Helped younger students with reading', 12],
  ['Won the football friendly', 20],
];

export interface DemoEngagementInput {
  schoolId: string;
  /** The administrator who gave the house points. */
  adminId: string;
  /** Students on the roll, in section order. */
  studentIds: readonly string[];
  termId: string;
  /** The current term's first day, year-month-day. */
  termStart: string;
  today: Date;
  random: () => number;
}

export function seedDemoEngagement(storage: Storage, put: Put, input: DemoEngagementInput): void {
  const { random } = input;
  put(
    'gamification_settings',
    {
      ...SWITCH_DEFAULTS,
      disciplinaryHousePointsEnabled: true,
      rules: {
        BOOK_COMPLETED: { points: 60, dailyCap: null },
        QUIZ_RUSH_PLAYED: { points: 5, dailyCap: 8 },
      },
      updatedAt: input.today.toISOString(),
      updatedBy: input.adminId,
    },
    input.schoolId,
  );

  const end = Date.UTC(input.today.getUTCFullYear(), input.today.getUTCMonth(), input.today.getUTCDate());
  const start = Math.min(Date.parse(`${input.termStart}T00:00:00Z`) || end, end);
  const termDays = Math.max(1, Math.floor((end - start) / DAY_MS) + 1);
  input.studentIds.forEach((studentId, i) => {
    const never = i % 5 === 4;
    // Most used the app this week; about one in four of the rest has drifted off for a while.
    const daysAgo = random() < 0.7 ? Math.floor(random() * 7) : 8 + Math.floor(random() * 20);
    const xp = never ? 0 : 40 + Math.floor(random() * 900);
    put(
      STUDENT_APP_ACTIVITY,
      {
        studentId,
        termId: input.termId,
        lastActiveDay: never ? null : utcDayKey(Math.max(start, end - daysAgo * DAY_MS)),
        xp,
        level: 1 + Math.floor(xp / 150),
        lostStreak: !never && daysAgo > 7 && random() < 0.5,
      },
      studentId,
    );
  });

  const houses = storage
    .listLive({ collection: SCHOOL_HOUSES, schoolId: input.schoolId, where: [], offset: 0, limit: 20 })
    .items.sort((a, b) => String(a.data.name).localeCompare(String(b.data.name)));
  if (!houses.length) return;
  HOUSE_POINTS.forEach(([reason, amount], i) => {
    const day = start + Math.floor((i * termDays) / HOUSE_POINTS.length) * DAY_MS;
    put(HOUSE_POINT_AWARDS, {
      house: houses[i % houses.length].id,
      amount,
      reason,
      source: 'STAFF',
      givenBy: input.adminId,
      // Early afternoon in Lagos, so the day is the same in the school's clock.
      at: new Date(day + (12 + (i % 5)) * 3_600_000).toISOString(),
    });
  });
}
