import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, waitFor, type Harness } from '../../../testing/harness.js';
import type { DemoSchool } from '../../../seed/demo.js';
import { newId } from '../../../storage/ids.js';

let h: Harness;
let demo: DemoSchool;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };

const SCHOOL_DAY = `{ schoolDayToday { date day isSchoolDay reason label timeZone } }`;
const MATERIALIZE = `mutation($d: DateTime!) { materializeDayAttendance(date: $d) { date created existing skippedWeekend outsideTerm } }`;
const LIST = `query($input: PeriodAttendanceQueryInput!) { periodAttendances(input: $input) { total items { id day period date status late checkInAt checkInBy timeStart teacher { id } classSection { id section } subject { id name } } } }`;
const CHECK_IN = `mutation($id: ID!) { checkInToPeriod(input: { periodAttendance: $id }) { id status late checkInAt } }`;
const MARK = `mutation($input: MarkPeriodAttendanceInput!) { markPeriodAttendance(input: $input) { id status checkInBy teacher { id } } }`;
const FOLLOW = `subscription($t: ID!) { periodAttendanceUpdated(teacherId: $t) { id status teacher { id } } }`;
const SCHEDULE = `query($t: ID) { teacherSchedule(teacherId: $t) { totalPeriods teacher { id } term { id } days { day periods { period timeStart timeEnd durationHours className classSection { id } subject { name } } } } }`;
const WORKLOAD = `query($t: ID) { teacherWorkload(teacherId: $t) { totalPeriods totalHours byDay { day hours } } }`;
const RATE = `query($term: ID) { teacherAttendanceRate(term: $term) { present absent excused cancelled scheduled rate } }`;
const SUMMARY = `{ schoolWorkloadSummary { term { id } teachers { teacher { id } totalPeriods } stats { teacherCount maxPeriods minPeriods } } }`;

const code = (answer: { errors?: Array<{ extensions?: { code?: string } }> }) => answer.errors?.[0]?.extensions?.code;
const DAYS = ['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY', 'SATURDAY'];
/** Lagos is an hour ahead of UTC all year. */
const lagos = (dateKey: string, clock: string) => Date.parse(`${dateKey}T${clock}:00+01:00`);
const midnight = (dateKey: string) => `${dateKey}T00:00:00.000Z`;

/**
 * The date of a weekday in the n-th whole week of last school year's first term: lesson records
 * can be made for any term's days, and the demo school's history is all in this year's.
 */
function termDay(weekday: string, week: number): string {
  const term = h.server.services.storage.getRecord('terms', pastTermId())!;
  const start = new Date(`${String(term.data.start).slice(0, 10)}T00:00:00Z`);
  const toMonday = (8 - start.getUTCDay()) % 7;
  const at = new Date(start.getTime() + (toMonday + 7 * week + DAYS.indexOf(weekday) - 1) * 86_400_000);
  return at.toISOString().slice(0, 10);
}
const pastTermId = () =>
  (h.server.services.storage.getRecord('sessions', demo.previousSessionId)!.data.termIds as string[])[0];

/** One of teacher1's lessons: its weekday, period and start time. */
let lesson: { day: string; period: number; timeStart: string; classSection: string };

beforeAll(async () => {
  h = await startHarness();
  demo = h.server.demo!;
  [admin, teacher1, teacher2] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
  const schedule = (await h.gql(SCHEDULE, {}, teacher1.token)).data.teacherSchedule;
  const day = schedule.days.find((d: { periods: unknown[] }) => d.periods.length > 0);
  const slot = day.periods[0];
  lesson = { day: day.day, period: slot.period, timeStart: slot.timeStart, classSection: slot.classSection.id };
});
afterAll(() => h.close());

async function teacher1Record(dateKey: string) {
  await h.gql(MATERIALIZE, { d: midnight(dateKey) }, teacher1.token);
  const { items } = (
    await h.gql(LIST, { input: { dateFrom: midnight(dateKey), dateTo: midnight(dateKey) } }, teacher1.token)
  ).data.periodAttendances;
  return items.find(
    (r: { period: number; classSection: { id: string } }) =>
      r.period === lesson.period && r.classSection.id === lesson.classSection,
  );
}

describe("the school's day", () => {
  it.each([
    [
      'a weekday in term',
      () => lagos(termDay('MONDAY', 2), '08:25'),
      { isSchoolDay: true, reason: null, day: 'MONDAY' },
    ],
    ['a Saturday', () => lagos(termDay('SATURDAY', 2), '10:00'), { isSchoolDay: false, reason: 'WEEKEND' }],
    [
      'a weekday of a year with no term',
      () => lagos('2001-01-03', '10:00'),
      { isSchoolDay: false, reason: 'OUTSIDE_TERM' },
    ],
    // 23:30 on Sunday in UTC is already Monday in Lagos.
    [
      'Monday in Lagos, still Sunday in UTC',
      () => Date.parse(`${termDay('SUNDAY', 3)}T23:30:00Z`),
      // The page keeps its lesson clock in the zone the answer names.
      { isSchoolDay: true, day: 'MONDAY', timeZone: 'Africa/Lagos' },
    ],
  ])('%s', async (_name, at, expected) => {
    await h.faults({ clockMs: at() });
    const answer = (await h.gql(SCHOOL_DAY, {}, teacher1.token)).data.schoolDayToday;
    expect(answer).toMatchObject(expected);
  });

  it('is closed by a holiday event through its last day, with its title', async () => {
    const [from, to] = [termDay('TUESDAY', 4), termDay('THURSDAY', 4)];
    h.server.services.storage.saveDocument('events', newId(), demo.schoolId, {
      schoolId: demo.schoolId,
      type: 'HOLIDAY',
      title: 'Founders Week',
      startDate: from,
      endDate: to,
    });
    for (const [dateKey, closed] of [
      [termDay('MONDAY', 4), false],
      [to, true],
      [termDay('FRIDAY', 4), false],
    ] as const) {
      await h.faults({ clockMs: lagos(dateKey, '09:00') });
      const answer = (await h.gql(SCHOOL_DAY, {}, admin.token)).data.schoolDayToday;
      expect(answer).toMatchObject(closed ? { reason: 'HOLIDAY', label: 'Founders Week' } : { isSchoolDay: true });
    }
    const holiday = (await h.gql(MATERIALIZE, { d: midnight(from) }, admin.token)).data.materializeDayAttendance;
    expect(holiday).toMatchObject({ created: 0, existing: 0 });
  });
});

describe("making a day's lesson records", () => {
  it('makes each lesson once, however often it is asked', async () => {
    const dateKey = termDay('WEDNESDAY', 1);
    const first = (await h.gql(MATERIALIZE, { d: midnight(dateKey) }, admin.token)).data.materializeDayAttendance;
    const again = (await h.gql(MATERIALIZE, { d: midnight(dateKey) }, teacher1.token)).data.materializeDayAttendance;
    expect(first.created).toBeGreaterThan(0);
    expect(again).toEqual({ ...first, created: 0, existing: first.created });
    const listed = (
      await h.gql(LIST, { input: { dateFrom: midnight(dateKey), dateTo: midnight(dateKey), limit: 500 } }, admin.token)
    ).data.periodAttendances;
    expect(listed.total).toBe(first.created);
    expect(new Set(listed.items.map((r: { status: string }) => r.status))).toEqual(new Set(['SCHEDULED']));
  });

  it.each([
    ['a Saturday', () => termDay('SATURDAY', 1), { skippedWeekend: true, outsideTerm: false }],
    ['a weekday outside every term', () => '2001-01-03', { skippedWeekend: false, outsideTerm: true }],
  ])('makes nothing on %s', async (_name, dateKey, expected) => {
    const answer = (await h.gql(MATERIALIZE, { d: midnight(dateKey()) }, admin.token)).data.materializeDayAttendance;
    expect(answer).toMatchObject({ ...expected, created: 0, existing: 0 });
  });

  it('refuses a date that is no date', async () => {
    expect(code(await h.gql(MATERIALIZE, { d: 'soon' }, admin.token))).toBe('BAD_USER_INPUT');
  });
});

describe('checking in to a lesson', () => {
  // The demo school's policy: check-in opens 5 minutes before the start, the grace period is 10 minutes.
  const at = (start: string, offset: number) => {
    const [clock, marker] = start.split(' ');
    let [hour, minute] = clock.split(':').map(Number);
    if (marker === 'PM' && hour !== 12) hour += 12;
    const total = hour * 60 + minute + offset;
    return `${String(Math.floor(total / 60)).padStart(2, '0')}:${String(total % 60).padStart(2, '0')}`;
  };

  it.each([
    // Each case on a week of its own, so each finds its record unmarked.
    ['6 minutes early', -6, null, 8],
    ['5 minutes early', -5, false, 9],
    ['at the start', 0, false, 10],
    ['a minute after the start', 1, true, 11],
    ['at the end of the grace period', 10, true, 12],
    ['a minute after the grace period', 11, null, 13],
  ])('%s', async (_name, offset, late, week) => {
    const dateKey = termDay(lesson.day, week);
    const record = await teacher1Record(dateKey);
    await h.faults({ clockMs: lagos(dateKey, at(lesson.timeStart, offset)) });
    const answer = await h.gql(CHECK_IN, { id: record.id }, teacher1.token);
    if (late === null) {
      expect(code(answer)).toBe('FORBIDDEN');
      expect(answer.errors?.[0].message).toMatch(/opens|closed/);
      expect(h.server.services.storage.getRecord('period_attendance', record.id)?.data.status).toBe('SCHEDULED');
    } else {
      expect(answer.data.checkInToPeriod).toMatchObject({ id: record.id, status: 'PRESENT', late });
      expect(h.server.services.storage.getRecord('period_attendance', record.id)?.data).toMatchObject({
        status: 'PRESENT',
        checkInBy: 'Teacher',
      });
    }
  });

  it("refuses another teacher's record and leaves it as it was", async () => {
    const dateKey = termDay(lesson.day, 1);
    const record = await teacher1Record(dateKey);
    await h.faults({ clockMs: lagos(dateKey, at(lesson.timeStart, 0)) });
    expect(code(await h.gql(CHECK_IN, { id: record.id }, teacher2.token))).toBe('FORBIDDEN');
    expect(code(await h.gql(CHECK_IN, { id: record.id }, admin.token))).toBe('FORBIDDEN');
    expect(h.server.services.storage.getRecord('period_attendance', record.id)?.data.status).toBe('SCHEDULED');
  });
});

describe('reading and marking lesson records', () => {
  it("keeps a teacher to their own records and lets the administrator filter the school's", async () => {
    const dateKey = termDay('WEDNESDAY', 1);
    const range = { dateFrom: midnight(dateKey), dateTo: midnight(dateKey), limit: 500 };
    expect(code(await h.gql(LIST, { input: { ...range, teacher: teacher1.id } }, teacher2.token))).toBe('FORBIDDEN');
    const own = (await h.gql(LIST, { input: range }, teacher2.token)).data.periodAttendances.items;
    expect(own.every((r: { teacher: { id: string } }) => r.teacher.id === teacher2.id)).toBe(true);
    const all = (await h.gql(LIST, { input: range }, admin.token)).data.periodAttendances.items;
    expect(new Set(all.map((r: { teacher: { id: string } }) => r.teacher.id)).size).toBeGreaterThan(1);
    const filtered = (await h.gql(LIST, { input: { ...range, teacher: teacher1.id } }, admin.token)).data
      .periodAttendances.items;
    expect(filtered.length).toBeGreaterThan(0);
    expect(filtered.every((r: { teacher: { id: string } }) => r.teacher.id === teacher1.id)).toBe(true);
  });

  it('marks a lesson, making its record when the day was never made, for the administrator only', async () => {
    const dateKey = termDay(lesson.day, 6);
    const input = {
      teacher: teacher1.id,
      classSection: lesson.classSection,
      day: lesson.day,
      period: lesson.period,
      date: midnight(dateKey),
      status: 'ABSENT',
      checkInByModel: 'School',
    };
    expect(code(await h.gql(MARK, { input }, teacher1.token))).toBe('FORBIDDEN');
    expect(code(await h.gql(MARK, { input: { ...input, status: 'MISSED' } }, admin.token))).toBe('BAD_USER_INPUT');
    const marked = (await h.gql(MARK, { input }, admin.token)).data.markPeriodAttendance;
    expect(marked).toMatchObject({ status: 'ABSENT', checkInBy: 'School', teacher: { id: teacher1.id } });
    const made = (await h.gql(MATERIALIZE, { d: midnight(dateKey) }, admin.token)).data.materializeDayAttendance;
    expect(made.existing).toBeGreaterThan(0);
    const again = (await h.gql(MARK, { input: { ...input, status: 'PRESENT' } }, admin.token)).data
      .markPeriodAttendance;
    expect(again).toMatchObject({ id: marked.id, status: 'PRESENT' });
  });

  it('tells a following teacher of each change over the socket, and refuses to follow another teacher', async () => {
    expect(code(await h.ws(FOLLOW, { t: teacher1.id }, teacher2.token))).toBe('FORBIDDEN');
    let update: { data?: { periodAttendanceUpdated: { status: string; teacher: { id: string } } } } | null = null;
    void h.ws(FOLLOW, { t: teacher1.id }, teacher1.token).then((answer) => (update = answer));
    const input = {
      teacher: teacher1.id,
      classSection: lesson.classSection,
      day: lesson.day,
      period: lesson.period,
      date: midnight(termDay(lesson.day, 7)),
      status: 'EXCUSED',
    };
    // The subscription starts on its own time: marking again until it hears one.
    await waitFor(async () => {
      if (!update) await h.gql(MARK, { input }, admin.token);
      return update !== null;
    });
    expect(update!.data?.periodAttendanceUpdated).toMatchObject({ status: 'EXCUSED', teacher: { id: teacher1.id } });
  });
});

describe('schedules and teaching load', () => {
  it("builds a teacher's week from the approved timetables and keeps it to them and the administrator", async () => {
    const own = (await h.gql(SCHEDULE, {}, teacher1.token)).data.teacherSchedule;
    const periods = own.days.flatMap((d: { periods: unknown[] }) => d.periods);
    expect(own.totalPeriods).toBe(periods.length);
    expect(own.teacher.id).toBe(teacher1.id);
    expect(periods[0]).toMatchObject({ durationHours: 0.67, className: expect.any(String) });
    const byAdmin = (await h.gql(SCHEDULE, { t: teacher1.id }, admin.token)).data.teacherSchedule;
    expect(byAdmin).toEqual(own);
    expect(code(await h.gql(SCHEDULE, { t: teacher1.id }, teacher2.token))).toBe('FORBIDDEN');
    const load = (await h.gql(WORKLOAD, {}, teacher1.token)).data.teacherWorkload;
    expect(load.totalPeriods).toBe(own.totalPeriods);
    expect(load.totalHours).toBeCloseTo((own.totalPeriods * 40) / 60, 1);
  });

  it("ranks the school's teachers by periods for the administrator only", async () => {
    expect(code(await h.gql(SUMMARY, {}, teacher1.token))).toBe('FORBIDDEN');
    const summary = (await h.gql(SUMMARY, {}, admin.token)).data.schoolWorkloadSummary;
    const counts = summary.teachers.map((row: { totalPeriods: number }) => row.totalPeriods);
    expect(counts).toEqual([...counts].sort((a: number, b: number) => b - a));
    expect(summary.stats).toMatchObject({
      teacherCount: counts.length,
      maxPeriods: counts[0],
      minPeriods: counts.at(-1),
    });
  });

  it("counts the term's lesson outcomes into the teacher's rate", async () => {
    // By now that term holds the check-ins above (four present) and one lesson marked present twice over.
    const rate = (await h.gql(RATE, { term: pastTermId() }, teacher1.token)).data.teacherAttendanceRate;
    expect(rate).toMatchObject({ present: 5, absent: 0 });
    expect(rate.rate).toBe(1);
    expect(rate.scheduled).toBeGreaterThan(0);
  });

  it("holds the demo school's history: a holiday this term and the first teacher's past lessons", async () => {
    const storage = h.server.services.storage;
    const live = (collection: string) =>
      storage.listLive({ collection, schoolId: demo.schoolId, where: [], offset: 0, limit: 10_000 }).items;
    const term = storage.getRecord(
      'terms',
      demo.termIds[storage.getRecord('sessions', demo.sessionId)!.data.currentTerm as number],
    )!;
    const holiday = live('events').find((e) => e.data.type === 'HOLIDAY' && e.data.termId === term.id)!;
    expect(String(holiday.data.startDate) >= String(term.data.start).slice(0, 10)).toBe(true);
    expect(String(holiday.data.endDate) <= String(term.data.end).slice(0, 10)).toBe(true);
    // This week's records are the Control Room's (an absent teacher's lessons today), not history.
    const today = Date.parse(`${new Date().toISOString().slice(0, 10)}T00:00:00Z`);
    const thisMonday = midnight(
      new Date(today - ((new Date(today).getUTCDay() + 6) % 7) * 86_400_000).toISOString().slice(0, 10),
    );
    // Lessons given a cover teacher by an accepted cover plan are the cover's, not the teacher's history.
    const history = live('period_attendance').filter(
      (r) => r.data.termId === term.id && String(r.data.date) < thisMonday && !r.data.cover,
    );
    expect(new Set(history.map((r) => r.data.teacherId))).toEqual(new Set([teacher1.id]));
    expect(history.filter((r) => r.data.status === 'DISPUTED')).toHaveLength(1);
    expect(history.filter((r) => r.data.date === midnight(String(holiday.data.startDate)))).toEqual([]);
  });
});
