/**
 * What the demo school's students can win and play in the student app: three challenges (running,
 * coming and ended, one a house team goal), a Double-XP weekend, four badges of the school's own
 * (one giving a student award), five shop prizes with six requests in mixed states, and ten Fact or
 * Fiction statements, three of them teachers' still waiting to be published. Must run after the
 * houses and the awards exist.
 */
import { DAY_MS } from '@qen/contract';
import { BADGE_AWARD_LINKS, SCHOOL_BADGES } from '../features/engagement/badges.js';
import { SCHOOL_CHALLENGES } from '../features/engagement/challenges.js';
import { SCHOOL_FACTS } from '../features/engagement/facts.js';
import { PRIZE_REQUESTS, SHOP_PRIZES, STUDENT_COINS } from '../features/engagement/prizes.js';
import { XP_EVENTS } from '../features/engagement/xpEvents.js';
import { SCHOOL_HOUSES } from '../features/grades/houses.js';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoEngagementRewardsInput {
  schoolId: string;
  adminId: string;
  /** Students on the roll, in section order. */
  studentIds: readonly string[];
  classSectionIds: readonly string[];
  teacherIds: readonly string[];
  today: Date;
}

/** [title, description, cost, stock, most per student, shown in the shop] */
const PRIZES: ReadonlyArray<readonly [string, string, number, number | null, number, boolean]> = [
  ['Lunch with the principal', 'A sit-down lunch in the principal\u2019s office.', 200, 4, 1, true],
  ['Front of the lunch queue', 'Skip the queue for a whole week.', 80, null, 3, true],
  ['School hoodie', 'A hoodie in your house colour.', 600, 10, 1, true],
  ['Library VIP pass', 'Borrow five books at once for a term.', 150, null, 1, true],
  ['Choose the assembly song', 'Pick the song for Friday assembly.', 120, 1, 1, false],
];

/** [prize index, student index, status, days ago] */
const REQUESTS: ReadonlyArray<readonly [number, number, 'PENDING' | 'FULFILLED' | 'CANCELLED', number]> = [
  [0, 4, 'PENDING', 1],
  [0, 18, 'PENDING', 2],
  [1, 31, 'PENDING', 3],
  [3, 9, 'FULFILLED', 6],
  [1, 52, 'FULFILLED', 9],
  [2, 27, 'CANCELLED', 12],
];

/** [statement, true, explanation, level] */
const STATEMENTS: ReadonlyArray<readonly [string, boolean, string, number | null]> = [
  ['Our school library has more than 5,000 books.', true, 'It passed 5,000 books last year.', null],
  ['The school was founded before 1950.', false, 'It opened its doors in 1985.', null],
  ['Our football team won the state cup twice.', true, 'In 2019 and again in 2023.', 3],
  ['The school bell rings at 7:00 a.m.', false, 'The first bell is at 7:45 a.m.', 1],
  ['Every house is named after a colour.', true, '', 0],
  ['The science lab has a real skeleton.', false, 'It is a plastic model called Mr Bones.', 2],
  ['Our school motto is in Latin.', true, 'It means \u201cknowledge is light\u201d.', 4],
  ['The school garden grows tomatoes.', true, 'The JSS 2 students planted them.', 1],
  ['Our oldest classroom block was once a hospital.', false, 'It was built as classrooms.', 3],
  ['Students read over 1,000 books last term.', true, '', null],
];

export function seedDemoEngagementRewards(storage: Storage, put: Put, input: DemoEngagementRewardsInput): void {
  const { schoolId, studentIds, today } = input;
  const midnight = Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), today.getUTCDate());
  const day = (offset: number) => new Date(midnight + offset * DAY_MS).toISOString().slice(0, 10);
  const at = (offset: number) => new Date(today.getTime() + offset * DAY_MS).toISOString();
  const houses = storage
    .listLive({ collection: SCHOOL_HOUSES, schoolId, where: [], offset: 0, limit: 20 })
    .items.map((house) => house.id);

  const challenge = (values: Record<string, unknown>) =>
    put(SCHOOL_CHALLENGES, { isPublished: true, createdBy: input.adminId, description: '', ...values });
  challenge({
    title: 'Book fortnight',
    description: 'Finish three books in two weeks.',
    metric: 'COUNT',
    action: 'BOOK_COMPLETED',
    target: 3,
    reward: 30,
    startDay: day(-3),
    endDay: day(10),
    audience: { type: 'SCHOOL', classSections: [], houses: [] },
    mode: 'INDIVIDUAL',
    completions: 14,
    teamsCompleted: 0,
  });
  challenge({
    title: 'House XP race',
    description: 'Every point counts towards your house.',
    metric: 'XP',
    action: null,
    target: 1000,
    reward: 50,
    startDay: day(5),
    endDay: day(18),
    audience: { type: houses.length >= 2 ? 'HOUSE' : 'SCHOOL', classSections: [], houses: houses.slice(0, 2) },
    mode: 'TEAM',
    completions: 0,
    teamsCompleted: 0,
  });
  challenge({
    title: 'Quiz sprint',
    metric: 'COUNT',
    action: 'SELF_QUIZ_SUBMITTED',
    target: 5,
    reward: 20,
    startDay: day(-30),
    endDay: day(-17),
    audience: { type: 'CLASS', classSections: input.classSectionIds.slice(0, 2), houses: [] },
    mode: 'INDIVIDUAL',
    completions: 23,
    teamsCompleted: 0,
  });

  // The coming weekend (this one when today is Saturday).
  const toSaturday = (6 - new Date(midnight).getUTCDay() + 7) % 7;
  put(XP_EVENTS, {
    title: 'Reading weekend',
    multiplier: 2,
    actions: ['BOOK_COMPLETED', 'READ_ALONG_COMPLETED'],
    startDay: day(toSaturday),
    endDay: day(toSaturday + 1),
    createdBy: input.adminId,
  });

  const studentAward = storage
    .listLive({ collection: 'awards', schoolId, where: [], offset: 0, limit: 100 })
    .items.find((award) => Array.isArray(award.data.applicableTo) && award.data.applicableTo.includes('STUDENT'));
  const badges: ReadonlyArray<readonly [string, string, string, string, number, boolean]> = [
    ['Reading Champion', 'Finished 20 books this year.', 'trophy', 'books', 20, true],
    ['Quiz Master', 'Took 50 self-quizzes.', 'lightbulb-on', 'self_quizzes', 50, false],
    ['Never Late', 'Handed in 30 assignments on time.', 'calendar-check', 'assignments_on_time', 30, false],
    ['Word Wizard', 'Looked up 200 words.', 'school', 'words_looked_up', 200, false],
  ];
  for (const [title, description, icon, metric, target, linked] of badges) {
    put(SCHOOL_BADGES, {
      title,
      description,
      icon,
      metric,
      target,
      award: linked && studentAward ? studentAward.id : null,
      createdBy: input.adminId,
    });
  }
  put(BADGE_AWARD_LINKS, { links: {} }, schoolId);

  const prizeIds = PRIZES.map(([title, description, cost, stock, maxPerStudent, isActive]) =>
    put(SHOP_PRIZES, { title, description, cost, stock, maxPerStudent, isActive, createdBy: input.adminId }),
  );
  const coins = new Map<string, number>();
  for (const [prize, student, status, daysAgo] of REQUESTS) {
    const studentId = studentIds[student % studentIds.length];
    if (!studentId) continue;
    const [title, , cost] = PRIZES[prize];
    put(PRIZE_REQUESTS, {
      prizeId: prizeIds[prize],
      title,
      cost,
      status,
      note: status === 'FULFILLED' ? 'Handed over at break.' : null,
      studentId,
      createdAt: at(-daysAgo),
      handledAt: status === 'PENDING' ? null : at(-daysAgo + 1),
      handledBy: status === 'PENDING' ? null : input.adminId,
    });
    // What each student has left after paying for the request (a cancelled one was paid back).
    coins.set(studentId, (coins.get(studentId) ?? 0) + 40 + student);
  }
  for (const [studentId, left] of coins) put(STUDENT_COINS, { studentId, coins: left }, studentId);

  STATEMENTS.forEach(([statement, isTrue, explanation, level], i) => {
    const byTeacher = i >= STATEMENTS.length - 3 && input.teacherIds.length > 0;
    const teacherId = input.teacherIds[i % input.teacherIds.length];
    put(SCHOOL_FACTS, {
      statement,
      isTrue,
      explanation,
      level,
      isPublished: !byTeacher,
      isPublic: i % 3 !== 0,
      author: byTeacher ? { id: teacherId, role: 'teacher' } : { id: input.adminId, role: 'admin' },
      createdAt: at(-20 + i),
    });
  });
}
