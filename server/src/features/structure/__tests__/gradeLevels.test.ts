import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { automaticGradeLevel, GRADE_LEVEL_CORRECTIONS } from '../gradeLevels.js';

const ROWS = 'schoolGradeLevels { index className gradeLevel automatic corrected }';
const SET = `mutation set($levels: [Int]!) { setSchoolGradeLevels(levels: $levels) { index className gradeLevel automatic corrected } }`;

describe('automaticGradeLevel', () => {
  it.each<[string, number]>([
    ['Primary 4', 4],
    ['Grade 9', 9],
    ['Class 11', 11],
    ['Year 13', 12],
    ['Basic 2', 2],
    ['JSS 1', 7],
    ['JS 3', 9],
    ['Junior Secondary 2', 8],
    ['SSS 3', 12],
    ['SS 1', 10],
    ['Senior Secondary 2', 11],
    ['Form 4', 12],
    ['Nursery 2', 0],
    ['Pre-Nusery', 0],
    ['Kindergarten', 0],
    ['Upper Kindergarten (UKG)', 0],
    ['Reception', 0],
    ['Pre-School', 0],
    ['Pre-Primary 1', 0],
    ['Grade R', 0],
    ['Blue Room', 0],
    ['', 0],
  ])('%j → %i', (name, level) => {
    expect(automaticGradeLevel(name)).toBe(level);
  });
});

describe('grade levels over HTTP', () => {
  let h: Harness;
  let admin: string;

  beforeAll(async () => {
    h = await startHarness();
    admin = (await h.signIn('admin')).token;
  });
  afterAll(() => h.close());
  // Each case starts from the demo's one correction.
  beforeEach(() => {
    const schoolId = h.server.demo!.schoolId;
    h.server.services.storage.saveDocument(GRADE_LEVEL_CORRECTIONS, schoolId, schoolId, { byClass: { 'JSS 1': 6 } });
  });

  it('lists every class level with its automatic level and the demo correction', async () => {
    const answer = await h.gql(`{ ${ROWS} }`, {}, admin);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.schoolGradeLevels).toEqual([
      { index: 0, className: 'JSS 1', gradeLevel: 6, automatic: 7, corrected: true },
      { index: 1, className: 'JSS 2', gradeLevel: 8, automatic: 8, corrected: false },
      { index: 2, className: 'JSS 3', gradeLevel: 9, automatic: 9, corrected: false },
      { index: 3, className: 'SS 1', gradeLevel: 10, automatic: 10, corrected: false },
      { index: 4, className: 'SS 2', gradeLevel: 11, automatic: 11, corrected: false },
      { index: 5, className: 'SS 3', gradeLevel: 12, automatic: 12, corrected: false },
    ]);
  });

  it('stores a chosen level as corrected and null as automatic, and keeps them', async () => {
    const set = await h.gql(SET, { levels: [null, 3, null, null, 0, null] }, admin);
    expect(set.errors).toBeUndefined();
    const expected = [
      [7, false],
      [3, true],
      [9, false],
      [10, false],
      [0, true],
      [12, false],
    ];
    const shape = (rows: Array<{ gradeLevel: number; corrected: boolean }>) =>
      rows.map((row) => [row.gradeLevel, row.corrected]);
    expect(shape(set.data.setSchoolGradeLevels)).toEqual(expected);
    const read = await h.gql(`{ ${ROWS} }`, {}, admin);
    expect(shape(read.data.schoolGradeLevels)).toEqual(expected);
  });

  it.each<[string, unknown[]]>([
    ['too few entries', [null, 3]],
    ['too many entries', [null, null, null, null, null, null, null]],
    ['no entries', []],
    ['a level above 12', [13, null, null, null, null, null]],
    ['a level below 0', [null, -1, null, null, null, null]],
  ])('refuses %s with badInput and stores nothing', async (_case, levels) => {
    const answer = await h.gql(SET, { levels }, admin);
    expect(answer.errors?.[0]?.extensions?.code).toBe('BAD_USER_INPUT');
    const read = await h.gql(`{ ${ROWS} }`, {}, admin);
    expect(read.data.schoolGradeLevels.filter((row: { corrected: boolean }) => row.corrected)).toEqual([
      { index: 0, className: 'JSS 1', gradeLevel: 6, automatic: 7, corrected: true },
    ]);
  });

  it('gives each school its own rows', async () => {
    const up = await h.gql('mutation { signup(email: "levels@example.test", password: "levels-pass") { token } }');
    const other = up.data.signup.token as string;
    const empty = await h.gql(`{ ${ROWS} }`, {}, other);
    expect(empty.errors).toBeUndefined();
    expect(empty.data.schoolGradeLevels).toEqual([]);
    expect((await h.gql(SET, { levels: [] }, other)).data.setSchoolGradeLevels).toEqual([]);
    const demo = await h.gql(`{ ${ROWS} }`, {}, admin);
    expect(demo.data.schoolGradeLevels).toHaveLength(6);
  });

  it.each(['teacher1', 'staff'] as const)('refuses a %s token as FORBIDDEN', async (who) => {
    const { token } = await h.signIn(who);
    for (const [query, variables] of [
      [`{ ${ROWS} }`, {}],
      [SET, { levels: [1, 1, 1, 1, 1, 1] }],
    ] as const) {
      const answer = await h.gql(query, variables, token);
      expect(answer.errors?.[0]?.extensions?.code).toBe('FORBIDDEN');
    }
    const read = await h.gql(`{ ${ROWS} }`, {}, admin);
    expect(read.data.schoolGradeLevels[1].corrected).toBe(false);
  });

  it('refuses a caller without a token', async () => {
    const answer = await h.gql(`{ ${ROWS} }`);
    expect(answer.errors?.[0]?.extensions?.code).toBe('UNAUTHENTICATED');
  });
});
