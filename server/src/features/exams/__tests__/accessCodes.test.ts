import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';

const CREATE_EXAM = `mutation($input: CreateExamInput!) { createExam(input: $input) { id } }`;
const CREATE_TYPE = `mutation($input: CreateExamTypeInput!) { createExamType(input: $input) { id } }`;
const GENERATE = `mutation($input: GenerateExamAccessCodesInput!) { generateExamAccessCodes(input: $input) {
  id code examType { id } exam { id } school { id } maxUses usesCount isActive expiresAt createdAt updatedAt } }`;
const PAPERS = `query { entranceExamPapers { id name } }`;
const CODES = `query($input: ExamAccessCodeQueryInput!) { examAccessCodes(input: $input) { items { id code maxUses usesCount isActive expiresAt } } }`;
const PERMISSIONS = `mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }`;

let h: Harness;
let admin: { token: string; id: string };
let staff: { token: string; id: string };
let internalPaper: string;
let entrancePaper: string;

const storage = () => h.server.services.storage;
const codeCount = () =>
  storage().listLive({ collection: 'exam_access_codes', schoolId: admin.id, where: [], offset: 0, limit: 1_000_000 })
    .total;

async function ok(query: string, variables: Record<string, unknown>, token = admin.token) {
  const answer = await h.gql(query, variables, token);
  expect(answer.errors).toBeUndefined();
  return answer.data;
}

async function paperOf(name: string, examCategory: string): Promise<string> {
  const { createExam } = await ok(CREATE_EXAM, {
    input: {
      name,
      session: h.server.demo!.sessionId,
      term: h.server.demo!.termIds[2],
      examCategory,
      event: { startDate: '2027-01-20T00:00:00.000Z' },
    },
  });
  const { createExamType } = await ok(CREATE_TYPE, { input: { exam: createExam.id, type: `${name} paper` } });
  return createExamType.id;
}

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  staff = await h.signIn('staff');
  internalPaper = await paperOf('Codes Internal', 'INTERNAL');
  entrancePaper = await paperOf('Codes Entrance', 'ENTRANCE');
});
afterAll(() => h.close());

const input = (fields: Record<string, unknown> = {}) => ({
  examTypeId: internalPaper,
  count: 3,
  maxUsesPerCode: 1,
  expiresAt: null,
  ...fields,
});

describe('the administrator’s codes', () => {
  it('makes readable codes, unique in the school, stored for the paper', async () => {
    const { generateExamAccessCodes: codes } = await ok(GENERATE, { input: input({ count: 40, maxUsesPerCode: 2 }) });
    expect(codes).toHaveLength(40);
    expect(new Set(codes.map((c: { code: string }) => c.code)).size).toBe(40);
    for (const code of codes) {
      expect(code.code).toMatch(/^[A-HJKMNP-Z2-9]{8}$/);
      expect(code).toMatchObject({
        examType: { id: internalPaper },
        school: { id: admin.id },
        maxUses: 2,
        usesCount: 0,
        isActive: true,
        expiresAt: null,
      });
      expect(storage().getRecord('exam_access_codes', code.id)!.data.code).toBe(code.code);
    }
  });

  it('keeps an expiry in the future', async () => {
    const expiresAt = new Date(Date.now() + 86_400_000).toISOString();
    const { generateExamAccessCodes: codes } = await ok(GENERATE, { input: input({ count: 1, expiresAt }) });
    expect(codes[0].expiresAt).toBe(expiresAt);
  });

  it.each([
    ['no codes', { count: 0 }, 'Make between 1 and 500 codes at a time.'],
    ['a negative count', { count: -5 }, 'Make between 1 and 500 codes at a time.'],
    ['a billion codes', { count: 1e9 }, 'Make between 1 and 500 codes at a time.'],
    ['part of a code', { count: 2.5 }, 'Make between 1 and 500 codes at a time.'],
    ['no uses', { maxUsesPerCode: 0 }, 'Each code allows between 1 and 1000 uses.'],
    ['an expiry in the past', { expiresAt: '2020-01-01T23:59:59.000Z' }, 'The expiry date has already passed.'],
    ['an unreadable expiry', { expiresAt: 'next week' }, 'The expiry date cannot be read.'],
    ['a paper that is not stored', { examTypeId: 'aaaaaaaaaaaaaaaaaaaaaaaa' }, 'Exam type not found.'],
  ])('refuses %s, making none', async (_, fields, message) => {
    const before = codeCount();
    const answer = await h.gql(GENERATE, { input: input(fields) }, admin.token);
    expect(answer.errors?.[0].message).toBe(message);
    expect(codeCount()).toBe(before);
  });
});

describe('staff at the admissions desk', () => {
  it('without the admissions key may neither list papers nor make codes', async () => {
    await ok(PERMISSIONS, { staffId: staff.id, permissions: [] });
    for (const [query, variables] of [
      [PAPERS, {}],
      [GENERATE, { input: input({ examTypeId: entrancePaper }) }],
      [CODES, { input: { examTypeId: entrancePaper, limit: 500 } }],
    ] as const) {
      const answer = await h.gql(query, variables, staff.token);
      expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    }
  });

  it('with the key lists entrance papers alone, and makes and reads their codes', async () => {
    await ok(PERMISSIONS, { staffId: staff.id, permissions: ['MANAGE_ADMISSIONS'] });
    const { entranceExamPapers } = await ok(PAPERS, {}, staff.token);
    const ids = entranceExamPapers.map((p: { id: string }) => p.id);
    expect(ids).toContain(entrancePaper);
    expect(ids).not.toContain(internalPaper);

    const { generateExamAccessCodes: made } = await ok(
      GENERATE,
      { input: input({ examTypeId: entrancePaper, count: 2 }) },
      staff.token,
    );
    const { examAccessCodes } = await ok(CODES, { input: { examTypeId: entrancePaper, limit: 500 } }, staff.token);
    expect(examAccessCodes.items.map((c: { code: string }) => c.code)).toEqual(
      made.map((c: { code: string }) => c.code),
    );
  });

  it('with the key is refused a paper of an internal exam', async () => {
    const before = codeCount();
    for (const [query, variables] of [
      [GENERATE, { input: input() }],
      [CODES, { input: { examTypeId: internalPaper, limit: 500 } }],
    ] as const) {
      const answer = await h.gql(query, variables, staff.token);
      expect(answer.errors?.[0]).toMatchObject({
        message: 'Staff make and read access codes only for entrance-exam papers.',
        extensions: { code: 'FORBIDDEN' },
      });
    }
    expect(codeCount()).toBe(before);
  });
});
