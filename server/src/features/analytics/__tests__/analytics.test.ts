import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { LEARNING_ACTIVITY } from '../learningSection.js';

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
