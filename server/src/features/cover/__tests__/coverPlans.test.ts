import { utcDayKey } from '@qen/contract';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { DemoSchool } from '../../../seed/demo.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { recordOfLesson } from '../../attendance/index.js';
import { unreadCount } from '../../../shared/feed.js';
import { approvedLessons, live } from '../../../shared/schoolDay.js';
import { overlaps, span } from '../coverShared.js';

let h: Harness;
let demo: DemoSchool;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };

const PLAN = `id status reason teacherName weekday date acceptedByName
  lessons { key period timeStart timeEnd status proposedId chosenId chosenName note options { id overLimit } }
  history { action byName text }`;
const PROPOSE = `mutation($teacher: ID!, $date: String!) { proposeCoverPlan(teacher: $teacher, date: $date) { ${PLAN} } }`;
const BY_ID = `query($id: ID!) { coverPlanById(id: $id) { ${PLAN} } }`;
const SAVE = `mutation($id: ID!, $lessons: [CoverPlanChoiceInput!]!) { saveCoverPlan(id: $id, lessons: $lessons) { ${PLAN} } }`;
const ACCEPT = `mutation($id: ID!, $lessons: [CoverPlanChoiceInput!]) { acceptCoverPlan(id: $id, lessons: $lessons) { ${PLAN} } }`;
const CANCEL = `mutation($id: ID!) { cancelCoverPlan(id: $id) { ${PLAN} } }`;
const OPTIONS = `query($id: ID!) { lessonCoverOptions(periodAttendance: $id) { id } }`;
const MARK = `mutation($input: MarkAttendanceInput!) { markStaffAttendance(input: $input) { id } }`;

interface Lesson {
  key: string;
  period: number;
  timeStart: string | null;
  timeEnd: string | null;
  status: string;
  proposedId: string | null;
  chosenId: string | null;
  chosenName: string | null;
}
interface Plan {
  id: string;
  status: string;
  reason: string;
  lessons: Lesson[];
  history: Array<{ action: string; byName: string | null; text: string | null }>;
}

const storage = () => h.server.services.storage;
/** A Monday some weeks away, clear of the demo school's own plans. */
const monday = (() => {
  const ms = Date.now() + 21 * 86_400_000;
  return utcDayKey(ms - ((new Date(ms).getUTCDay() + 6) % 7) * 86_400_000);
})();

/** Two teachers who both teach at some time on Mondays. */
function teachersTeachingTogether(): [string, string] {
  const lessons = approvedLessons(storage(), demo.schoolId, 'MONDAY');
  for (const a of lessons) {
    const b = lessons.find((l) => l.teacherId !== a.teacherId && overlaps(span(l), span(a)));
    if (b) return [a.teacherId, b.teacherId];
  }
  throw new Error('The demo timetable has no two teachers at once on Mondays.');
}

async function propose(teacher: string, date = monday): Promise<Plan> {
  const res = await h.gql(PROPOSE, { teacher, date }, admin.token);
  expect(res.errors).toBeUndefined();
  return res.data.proposeCoverPlan;
}

beforeAll(async () => {
  h = await startHarness();
  demo = h.server.demo!;
  [admin, teacher1] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
});
afterAll(async () => {
  await h?.close();
});

describe('cover plans', () => {
  it('never gives one teacher two lessons at once, within a plan or across plans', async () => {
    const [a, b] = teachersTeachingTogether();
    const first = await propose(a);
    const second = await propose(b);
    expect(first.lessons.length).toBeGreaterThan(0);
    expect(first.status).toBe('PROPOSED');
    // Proposing again finds the same plan.
    expect((await propose(a)).id).toBe(first.id);

    const booked = [...first.lessons, ...second.lessons].filter((l) => l.chosenId);
    for (const x of booked) {
      for (const y of booked) {
        if (x !== y && overlaps(span(x), span(y))) expect(x.chosenId).not.toBe(y.chosenId);
      }
    }
    // Taking a teacher the first plan holds at that time is refused for the second.
    const pair = second.lessons
      .map((l) => ({ l, held: first.lessons.find((f) => f.chosenId && overlaps(span(f), span(l))) }))
      .find((p) => p.held);
    expect(pair).toBeDefined();
    const clash = await h.gql(
      SAVE,
      { id: second.id, lessons: [{ key: pair!.l.key, teacher: pair!.held!.chosenId }] },
      admin.token,
    );
    expect(codeOf(clash)).toBe('CONFLICT');
    // A teacher's own lesson then is refused too.
    const own = await h.gql(SAVE, { id: second.id, lessons: [{ key: pair!.l.key, teacher: a }] }, admin.token);
    expect(codeOf(own)).toBe('CONFLICT');

    // Clearing and leaving without cover are saved with a history line.
    const [one, two] = second.lessons;
    const saved: Plan = (
      await h.gql(
        SAVE,
        {
          id: second.id,
          lessons: [{ key: one.key, teacher: null }, ...(two ? [{ key: two.key, noCover: true, note: ' Quiz ' }] : [])],
        },
        admin.token,
      )
    ).data.saveCoverPlan;
    expect(saved.lessons[0]).toMatchObject({ chosenId: null, status: 'OPEN' });
    if (two) expect(saved.lessons[1]).toMatchObject({ chosenId: null, status: 'NO_COVER', note: 'Quiz' });
    expect(saved.history.at(-1)).toMatchObject({ action: 'CHANGED', byName: 'Administrator' });
  });

  it('accepts with covers given and teachers told, then cancels, taking the covers back and telling them', async () => {
    const teacher = demo.teacherIds.find((id) =>
      approvedLessons(storage(), demo.schoolId, 'TUESDAY').some((l) => l.teacherId === id),
    )!;
    const date = utcDayKey(Date.parse(`${monday}T00:00:00Z`) + 86_400_000);
    const plan = await propose(teacher, date);
    const item = () =>
      live(storage(), 'ops_items', demo.schoolId).find((r) => r.data.key === `COVER_PLAN:${plan.id}`)!.data;
    expect(item().status).toBe('OPEN');
    const covers = plan.lessons.filter((l) => l.chosenId).map((l) => l.chosenId!);
    expect(covers.length).toBeGreaterThan(0);
    const before = new Map(covers.map((id) => [id, unreadCount(storage(), id)]));

    const accepted: Plan = (await h.gql(ACCEPT, { id: plan.id, lessons: null }, admin.token)).data.acceptCoverPlan;
    expect(accepted.status).toBe('ACCEPTED');
    expect(accepted.lessons.filter((l) => l.chosenId).every((l) => l.status === 'COVERED')).toBe(true);
    const coveredRecords = () =>
      live(storage(), 'period_attendance', demo.schoolId).filter(
        (r) => (r.data.cover as { planId?: string } | null)?.planId === plan.id,
      );
    expect(coveredRecords()).toHaveLength(covers.length);
    for (const id of new Set(covers)) expect(unreadCount(storage(), id)).toBe(before.get(id)! + 1);
    expect(item().status).toBe('RESOLVED');
    expect(codeOf(await h.gql(SAVE, { id: plan.id, lessons: [] }, admin.token))).toBe('BAD_USER_INPUT');

    const cancelled: Plan = (await h.gql(CANCEL, { id: plan.id }, admin.token)).data.cancelCoverPlan;
    expect(cancelled.status).toBe('CANCELLED');
    expect(coveredRecords()).toHaveLength(0);
    for (const id of new Set(covers)) expect(unreadCount(storage(), id)).toBe(before.get(id)! + 2);
    expect(cancelled.history.map((l) => l.action)).toEqual(['PROPOSED', 'ACCEPTED', 'CANCELLED']);
    expect(codeOf(await h.gql(ACCEPT, { id: plan.id }, admin.token))).toBe('BAD_USER_INPUT');
    expect(codeOf(await h.gql(CANCEL, { id: plan.id }, admin.token))).toBe('BAD_USER_INPUT');
    // A new proposal for the day makes a fresh plan.
    expect((await propose(teacher, date)).id).not.toBe(plan.id);
  });

  it('offers the teacher a plan proposes for a lesson when that same lesson is covered on its own', async () => {
    const teacher = demo.teacherIds[2];
    const plan = await propose(teacher);
    const lesson = plan.lessons.find((l) => l.proposedId)!;
    const timetabled = approvedLessons(storage(), demo.schoolId, 'MONDAY').find(
      (l) => l.teacherId === teacher && `${l.classSectionId}:${l.period}` === lesson.key,
    )!;
    const record = storage().saveDocument(
      'period_attendance',
      'plan-lesson-record',
      demo.schoolId,
      recordOfLesson(demo.schoolId, null, monday, timetabled),
    );
    const options = (await h.gql(OPTIONS, { id: record.id }, admin.token)).data.lessonCoverOptions;
    expect(options.map((o: { id: string }) => o.id)).toContain(lesson.proposedId);
  });

  it('makes the plan when the staff register marks a teacher away', async () => {
    const teacher = demo.teacherIds.find((id) =>
      approvedLessons(storage(), demo.schoolId, 'WEDNESDAY').some((l) => l.teacherId === id),
    )!;
    // A Wednesday already past: the register takes no day after today.
    const now = Date.now() - 7 * 86_400_000;
    const wednesday = utcDayKey(now - ((new Date(now).getUTCDay() + 4) % 7) * 86_400_000);
    const marked = await h.gql(
      MARK,
      { input: { staffId: teacher, status: 'ABSENT', date: `${wednesday}T00:00:00.000Z` } },
      admin.token,
    );
    expect(marked.errors).toBeUndefined();
    const plan = await propose(teacher, wednesday);
    expect(plan.reason).toBe('STAFF_ATTENDANCE');
    expect(plan.history).toHaveLength(1);
  });

  it.each([
    [
      'a date not written year-month-day',
      () => h.gql(PROPOSE, { teacher: demo.teacherIds[0], date: '14/03/2025' }, admin.token),
      'BAD_USER_INPUT',
    ],
    [
      'a day that does not exist',
      () => h.gql(PROPOSE, { teacher: demo.teacherIds[0], date: '2025-02-30' }, admin.token),
      'BAD_USER_INPUT',
    ],
    [
      'an unknown teacher',
      () => h.gql(PROPOSE, { teacher: demo.studentIds[0], date: monday }, admin.token),
      'NOT_FOUND',
    ],
    [
      'a plan by a teacher',
      () => h.gql(PROPOSE, { teacher: demo.teacherIds[0], date: monday }, teacher1.token),
      'FORBIDDEN',
    ],
    ['saving an unknown plan', () => h.gql(SAVE, { id: 'no-such-plan', lessons: [] }, admin.token), 'NOT_FOUND'],
    ['accepting an unknown plan', () => h.gql(ACCEPT, { id: 'no-such-plan' }, admin.token), 'NOT_FOUND'],
  ])('refuses %s', async (_, run, code) => {
    expect(codeOf(await run())).toBe(code);
  });

  it('refuses a lesson key not in the plan and a note too long, and answers no plan for an unknown id', async () => {
    const plan = await propose(demo.teacherIds[1]);
    expect(codeOf(await h.gql(SAVE, { id: plan.id, lessons: [{ key: 'nope:1', teacher: null }] }, admin.token))).toBe(
      'BAD_USER_INPUT',
    );
    if (plan.lessons[0]) {
      const long = await h.gql(
        SAVE,
        { id: plan.id, lessons: [{ key: plan.lessons[0].key, note: 'x'.repeat(301) }] },
        admin.token,
      );
      expect(codeOf(long)).toBe('BAD_USER_INPUT');
    }
    const unknown = await h.gql(BY_ID, { id: 'no-such-plan' }, admin.token);
    expect(unknown.errors).toBeUndefined();
    expect(unknown.data.coverPlanById).toBeNull();
    const missing = await h.gql(SAVE, { id: 'no-such-plan', lessons: [] }, admin.token);
    expect(missing.errors?.[0]?.message).toBe("This cover plan wasn't found.");
  });
});
