import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { Storage } from '../../../storage/db.js';
import { LEARNING_ACTIVITY } from '../learningSection.js';
import { staffSections, type AnalyticsPeriod } from '../staffSections.js';

const SECTION = `key title note tiles { label value hint tone detail }
  bests { label name value tone studentId teacherId staffId }
  charts { type title labels series { label data } }
  details { key title columns { key label align } rows }`;
const ONLINE = `query SchoolAnalyticsOnline($sessionId: ID, $termId: ID, $exclude: [String!]) {
  schoolAnalyticsOnline(sessionId: $sessionId, termId: $termId, exclude: $exclude) { ${SECTION} } }`;
const MINE = `query MyStaffAnalytics($period: AnalyticsPeriod) {
  myStaffAnalytics(period: $period) { periodLabel sections { ${SECTION} } } }`;

type Section = {
  key: string;
  title: string;
  tiles: Array<{ label: string; value: string; detail: string | null }>;
  bests: Array<{ studentId: string | null }>;
  charts: Array<{ labels: string[]; series: Array<{ data: number[] }> }>;
  details: Array<{ key: string; rows: Array<Record<string, unknown>> }>;
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let staff: { token: string; id: string };

const storage = () => h.server.services.storage;
const tileOf = (section: Section | undefined, label: string) => section?.tiles.find((t) => t.label === label)?.value;
const countOf = (collection: string, keep: (data: Record<string, unknown>) => boolean = () => true) =>
  storage()
    .listLive({ collection, schoolId: h.server.demo!.schoolId, where: [], offset: 0, limit: 100_000 })
    .items.filter((r) => keep(r.data)).length;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
});
afterAll(() => h.close());

describe('schoolAnalyticsOnline', () => {
  it('works out the five online sections in page order from the demo school, every tile a detail it names', async () => {
    const answer = await h.gql(ONLINE, { exclude: ['lessons', 'duties', 'lessonNotes'] }, admin.token);
    expect(answer.errors).toBeUndefined();
    const sections = answer.data.schoolAnalyticsOnline as Section[];
    expect(sections.map((s) => s.key)).toEqual(['gate', 'learning', 'points', 'sports', 'family']);
    const byKey = new Map(sections.map((s) => [s.key, s]));
    expect(tileOf(byKey.get('learning'), 'Lessons opened')).toBe(
      countOf(LEARNING_ACTIVITY, (d) => d.kind === 'LESSON').toLocaleString('en-NG'),
    );
    expect(tileOf(byKey.get('gate'), 'Gate scans')).toBe(countOf('gate_scans').toLocaleString('en-NG'));
    expect(tileOf(byKey.get('family'), 'Parents')).toBe(String(countOf('parents')));
    for (const section of sections) {
      const keys = new Set(section.details.map((d) => d.key));
      for (const tile of section.tiles) if (tile.detail) expect(keys).toContain(tile.detail);
      for (const chart of section.charts)
        for (const s of chart.series) expect(s.data).toHaveLength(chart.labels.length);
    }
    // Half the students learn: the table's rows carry the student for the page's links.
    const learners = byKey.get('learning')!.details.find((d) => d.key === 'learners')!.rows;
    expect(learners.length).toBeGreaterThan(40);
    expect(learners.every((r) => typeof r.studentId === 'string')).toBe(true);
    expect(byKey.get('learning')!.charts[0].labels.length).toBeGreaterThan(0);
  });

  it("gives each house the points its meets' own standings give it", async () => {
    const MEETS = `query { sportsMeets { id } }`;
    const MEET = `query($id: ID!) { sportsMeet(id: $id) { standings { totalPoints house { name } } } }`;
    const meets = (await h.gql(MEETS, {}, admin.token)).data.sportsMeets as Array<{ id: string }>;
    const expected = new Map<string, number>();
    for (const { id } of meets) {
      const { standings } = (await h.gql(MEET, { id }, admin.token)).data.sportsMeet;
      for (const row of standings as Array<{ totalPoints: number; house: { name: string } }>) {
        expected.set(row.house.name, (expected.get(row.house.name) ?? 0) + row.totalPoints);
      }
    }
    expect([...expected.values()].some((points) => points > 0)).toBe(true);
    const sections = (await h.gql(ONLINE, {}, admin.token)).data.schoolAnalyticsOnline as Section[];
    const chart = sections.find((s) => s.key === 'sports')!.charts[0];
    const given = new Map(chart.labels.map((label, i) => [label, chart.series[0].data[i]]));
    for (const [house, points] of expected) expect(given.get(house)).toBe(points);
  });

  it('leaves out the keys it is told to, and counts nothing of a term that had none', async () => {
    const demo = h.server.demo!;
    const left = await h.gql(ONLINE, { exclude: ['gate', 'sports'] }, admin.token);
    expect((left.data.schoolAnalyticsOnline as Section[]).map((s) => s.key)).toEqual(['learning', 'points', 'family']);
    const lastYear = storage().getRecord('sessions', demo.previousSessionId)!.data.termIds as string[];
    const old = await h.gql(ONLINE, { sessionId: demo.previousSessionId, termId: lastYear[0] }, admin.token);
    const learning = (old.data.schoolAnalyticsOnline as Section[]).find((s) => s.key === 'learning');
    expect(tileOf(learning, 'Lessons opened')).toBe('0');
    expect(tileOf(learning, 'Average quiz score')).toBe('—');
    // Nothing taken away reads 0, never "-0".
    const points = (old.data.schoolAnalyticsOnline as Section[]).find((s) => s.key === 'points');
    expect(tileOf(points, 'Points taken away')).toBe('0');
  });

  it.each([
    ['a teacher', () => teacher.token, 'FORBIDDEN'],
    ['a staff member', () => staff.token, 'FORBIDDEN'],
    ['no token', () => null, 'UNAUTHENTICATED'],
  ])('refuses %s', async (_, token, code) => {
    expect(codeOf(await h.gql(ONLINE, {}, token()))).toBe(code);
  });

  it.each([
    ['a session', { sessionId: 'not-a-session' }],
    ['a term', { termId: 'not-a-term' }],
  ])('refuses %s that is not the school’s', async (_, variables) => {
    expect(codeOf(await h.gql(ONLINE, variables, admin.token))).toBe('BAD_USER_INPUT');
  });
});

describe('myStaffAnalytics', () => {
  it('gives a teacher their attendance, duties, teaching and led class, about themselves only', async () => {
    const answer = await h.gql(MINE, {}, teacher.token);
    expect(answer.errors).toBeUndefined();
    const { periodLabel, sections } = answer.data.myStaffAnalytics as { periodLabel: string; sections: Section[] };
    expect(periodLabel).toMatch(/^\S.* \d{4}\/\d{4}$/);
    expect(sections.map((s) => s.key)).toEqual(['myAttendance', 'myDuties', 'myTeaching', 'myClass']);
    const all = await h.gql(MINE, { period: 'ALL' }, teacher.token);
    expect(all.data.myStaffAnalytics.periodLabel).toBe('All time');
    const mine = countOf('staff_attendance', (d) => (d.staff as { id?: string })?.id === teacher.id);
    expect(tileOf(all.data.myStaffAnalytics.sections[0], 'Days recorded')).toBe(String(mine));
    // The class teacher's rows name the students, so the page can open them.
    const students = sections[3].details.find((d) => d.key === 'students')!.rows;
    expect(students.length).toBeGreaterThan(0);
    expect(students.every((r) => typeof r.studentId === 'string')).toBe(true);
  });

  it('gives a non-teaching staff member only their attendance and duties', async () => {
    const answer = await h.gql(MINE, { period: 'CURRENT_SESSION' }, staff.token);
    const { periodLabel, sections } = answer.data.myStaffAnalytics as { periodLabel: string; sections: Section[] };
    expect(periodLabel).toMatch(/^\d{4}\/\d{4} session$/);
    expect(sections.map((s) => s.key)).toEqual(['myAttendance', 'myDuties']);
  });

  it('refuses the administrator', async () => {
    expect(codeOf(await h.gql(MINE, {}, admin.token))).toBe('FORBIDDEN');
  });
});

describe("a class teacher's own figures, counted over the registers' indexes", () => {
  const SCHOOL = 'school-x';
  let own: Storage;
  let next = 0;
  /** Keeps a record of the school (or of `schoolId`), deleted when asked, in the order written. */
  const put = (
    collection: string,
    data: Record<string, unknown>,
    options: { id?: string; deleted?: boolean; schoolId?: string } = {},
  ) => {
    next += 1;
    own.putRecord({
      collection,
      id: options.id ?? `${collection}-${String(next).padStart(3, '0')}`,
      schoolId: options.schoolId ?? SCHOOL,
      updatedMs: next,
      deleted: options.deleted ?? false,
      version: null,
      data,
    });
  };
  const mark = (student: Record<string, unknown>, status: string | null, date: string | null, more = {}) =>
    put('attendance', { ...student, ...(status === null ? {} : { status }), ...(date ? { date } : {}), ...more });

  beforeAll(() => {
    own = new Storage(null);
    put('schools', { session: 'sess1' }, { id: SCHOOL });
    put('sessions', { year: 2025, termIds: ['term1', 'term2'], currentTerm: 1 }, { id: 'sess1' });
    put('terms', { name: 'First Term', start: '2025-09-01', end: '2025-12-15' }, { id: 'term1' });
    put('terms', { name: 'Second Term', start: '2026-01-05', end: '2026-04-01' }, { id: 'term2' });
    put('classes', { name: 'JSS 1' }, { id: 'cl1' });
    put('class_sections', { classId: 'cl1', section: 'A' }, { id: 'sec1' });
    put('class_sections', { classId: 'cl1', section: 'B' }, { id: 'sec2' });
    put('teachers', { firstName: 'Ada', classSectionId: 'sec1' }, { id: 't1' });
    put('students', { firstName: 'Bola', lastName: 'Ade', classId: 'sec1' }, { id: 's1' });
    put('students', { firstName: 'Chi', lastName: 'Eze', classId: { id: 'sec1' } }, { id: 's2' });
    put('students', { firstName: 'Dayo', classId: 'sec1' }, { id: 's3' });
    put('students', { firstName: 'Efe', classId: 'sec2' }, { id: 's4' });
    put('students', { firstName: 'Femi', classId: 'sec1', status: 'GRADUATED' }, { id: 's5' });

    // Stored first, so "On leave" comes before "Late" among the statuses that tie.
    mark({ student: null, studentId: 's3' }, 'ON_LEAVE', '2026-01-06');
    mark({ student: 's1' }, 'PRESENT', '2026-01-06');
    mark({ student: 's1' }, 'LATE', '2026-01-07');
    mark({ student: 's1' }, 'ABSENT', '2026-01-08');
    mark({ student: 's1' }, 'present', '2026-01-09');
    mark({ student: 's1' }, 'PRESENT', '2026-01-12T10:00:00.000Z');
    mark({ studentId: 's2' }, 'ABSENT', '2026-01-06');
    mark({ studentId: 's2' }, 'ABSENT', '2026-01-07');
    mark({ studentId: 's2' }, 'PRESENT', '2026-01-08', { late: true });
    mark({ student: { id: 's2' } }, 'EXCUSED', '2026-01-09');
    // Of the first term, or of no day: counted over all time only.
    mark({ student: 's1' }, 'ABSENT', '2025-10-01');
    mark({ student: { _id: 's1' } }, 'PRESENT', null);
    // Never counted: not taken, no status, a student that is no reference (no fall-back then),
    // another section, a student no longer on the roll, deleted, another school.
    mark({ student: 's1' }, 'NOT_MARKED', '2026-01-10');
    mark({ student: 's1' }, null, '2026-01-11');
    mark({ student: 5, studentId: 's1' }, 'PRESENT', '2026-01-06');
    mark({ student: 's4' }, 'ABSENT', '2026-01-06');
    mark({ student: 's5' }, 'ABSENT', '2026-01-06');
    put('attendance', { student: 's1', status: 'ABSENT', date: '2026-01-06' }, { deleted: true });
    put('attendance', { student: 's1', status: 'ABSENT', date: '2026-01-06' }, { schoolId: 'school-y' });

    const signIn = (staff: Record<string, unknown>, status: string, date: string, more = {}) =>
      put('staff_attendance', { ...staff, status, date, ...more });
    signIn({ staff: 't1' }, 'PRESENT', '2026-01-08', { signInTime: '2026-01-08T07:55:00.000Z', hoursWorked: 8 });
    signIn({ staff: { id: 't1' } }, 'LATE', '2026-01-06', { hoursWorked: 7.25 });
    signIn({ staffId: 't1' }, 'ABSENT', '2026-01-07');
    signIn({ staff: 't2' }, 'PRESENT', '2026-01-07');
    signIn({ staff: 't1' }, 'PRESENT', '2025-10-02');
    signIn({ staff: 't1' }, 'PRESENT', '2026-01-08', { hoursWorked: 1 });
    put('staff_attendance', { staff: 't1', status: 'PRESENT', date: '2026-01-09' }, { deleted: true });
  });
  afterAll(() => own.db.close());

  const sectionsOf = (period: AnalyticsPeriod) =>
    staffSections(own, { userId: 't1', role: 'teacher', schoolId: SCHOOL }, period).sections as unknown as Section[];
  const figuresOf = (section: Section) => ({
    tiles: section.tiles.map((t) => t.value),
    bests: section.bests,
    chart: { labels: section.charts[0].labels, data: section.charts[0].series[0].data },
    details: Object.fromEntries(section.details.map((d) => [d.key, d.rows])),
  });
  const row = (student: string, studentId: string, marked: number, absent: number, late: number, present: string) => ({
    student,
    marked,
    absent,
    late,
    present,
    studentId,
  });

  it.each([
    [
      'CURRENT_TERM' as const,
      {
        tiles: ['3', '50%', '5', '2'],
        bests: [
          { label: 'Most absent student', name: 'Chi Eze', value: '3 days absent', tone: 'worst', studentId: 's2' },
        ],
        chart: { labels: ['Present', 'Absent', 'On leave', 'Late', 'Excused'], data: [4, 3, 1, 1, 1] },
        details: {
          students: [
            row('Bola Ade', 's1', 5, 1, 1, '80%'),
            row('Chi Eze', 's2', 4, 3, 1, '25%'),
            row('Dayo', 's3', 1, 1, 0, '0%'),
          ],
          absent: [
            { student: 'Chi Eze', absent: 3, studentId: 's2' },
            { student: 'Bola Ade', absent: 1, studentId: 's1' },
            { student: 'Dayo', absent: 1, studentId: 's3' },
          ],
        },
      },
    ],
    [
      'ALL' as const,
      {
        tiles: ['3', '50%', '6', '2'],
        bests: [
          { label: 'Most absent student', name: 'Chi Eze', value: '3 days absent', tone: 'worst', studentId: 's2' },
        ],
        chart: { labels: ['Present', 'Absent', 'On leave', 'Late', 'Excused'], data: [5, 4, 1, 1, 1] },
        details: {
          students: [
            row('Bola Ade', 's1', 7, 2, 1, '71.4%'),
            row('Chi Eze', 's2', 4, 3, 1, '25%'),
            row('Dayo', 's3', 1, 1, 0, '0%'),
          ],
          absent: [
            { student: 'Chi Eze', absent: 3, studentId: 's2' },
            { student: 'Bola Ade', absent: 2, studentId: 's1' },
            { student: 'Dayo', absent: 1, studentId: 's3' },
          ],
        },
      },
    ],
  ])("counts the led class's register for %s", (period, expected) => {
    const led = sectionsOf(period).find((s) => s.key === 'myClass')!;
    expect(led.title).toBe('My class: JSS 1 A');
    expect(figuresOf(led)).toEqual(expected);
  });

  it.each([
    ['CURRENT_TERM' as const, ['2026-01-06', '2026-01-07', '2026-01-08', '2026-01-08'], ['4', '75%', '1', '1', '16']],
    [
      'ALL' as const,
      ['2025-10-02', '2026-01-06', '2026-01-07', '2026-01-08', '2026-01-08'],
      ['5', '80%', '1', '1', '16'],
    ],
  ])("lists the member's own sign-ins for %s, a day's in the order stored", (period, days, tiles) => {
    const mine = figuresOf(sectionsOf(period).find((s) => s.key === 'myAttendance')!);
    expect(mine.tiles).toEqual(tiles);
    const rows = mine.details.days as Array<Record<string, unknown>>;
    expect(rows.map((r) => r.date)).toEqual(days);
    expect(rows.filter((r) => r.date === '2026-01-08').map((r) => [r.signedIn, r.hours])).toEqual([
      ['07:55', 8],
      ['—', 1],
    ]);
    expect(mine.details.late).toEqual([
      { date: '2026-01-06', status: 'Late', signedIn: '—', signedOut: '—', hours: 7.3 },
    ]);
  });
});
