import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { RISK_WEIGHTS } from '../riskModule.js';

const FIELDS = 'id school attendanceWeight gradeWeight disciplinaryWeight engagementWeight updatedAt updatedBy';
const Q = {
  read: `query($schoolId: ID!) { riskWeights(schoolId: $schoolId) { ${FIELDS} } }`,
  update: `mutation($schoolId: ID!, $attendanceWeight: Float!, $gradeWeight: Float!, $disciplinaryWeight: Float!,
    $engagementWeight: Float) {
    updateRiskWeights(schoolId: $schoolId, attendanceWeight: $attendanceWeight, gradeWeight: $gradeWeight,
      disciplinaryWeight: $disciplinaryWeight, engagementWeight: $engagementWeight) { ${FIELDS} } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;

const weights = (
  attendanceWeight: unknown,
  gradeWeight: unknown,
  disciplinaryWeight: unknown,
  engagementWeight?: unknown,
) => ({
  attendanceWeight,
  gradeWeight,
  disciplinaryWeight,
  ...(engagementWeight === undefined ? {} : { engagementWeight }),
});

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
});
afterAll(() => h.close());

describe('risk weights', () => {
  it('answers the demo school its weights, set by the administrator, to any signed-in role', async () => {
    for (const token of [admin.token, teacher.token]) {
      const answer = await h.gql(Q.read, { schoolId }, token);
      expect(answer.errors).toBeUndefined();
      expect(answer.data.riskWeights).toMatchObject({
        id: schoolId,
        school: schoolId,
        attendanceWeight: 40,
        gradeWeight: 40,
        disciplinaryWeight: 20,
        engagementWeight: 0,
        updatedBy: schoolId,
        updatedAt: expect.any(String),
      });
    }
  });

  it('makes the defaults on the first read of a school without weights', async () => {
    const storage = h.server.services.storage;
    const saved = storage.getRecord(RISK_WEIGHTS, schoolId)!;
    storage.putRecord({ ...saved, deleted: true });
    try {
      const answer = await h.gql(Q.read, { schoolId }, teacher.token);
      expect(answer.data.riskWeights).toMatchObject(weights(40, 40, 20, 0));
      expect(storage.getRecord(RISK_WEIGHTS, schoolId)?.deleted).toBe(false);
    } finally {
      storage.putRecord(saved);
    }
  });

  it('saves the administrator’s weights, who from the token, and reads them back', async () => {
    const answer = await h.gql(Q.update, { schoolId, ...weights(30, 30, 20, 20) }, admin.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.updateRiskWeights).toMatchObject({ ...weights(30, 30, 20, 20), updatedBy: admin.id });
    const read = await h.gql(Q.read, { schoolId }, admin.token);
    expect(read.data.riskWeights).toMatchObject(weights(30, 30, 20, 20));

    // Leaving the optional part out switches it off.
    const without = await h.gql(Q.update, { schoolId, ...weights(40, 40, 20) }, admin.token);
    expect(without.data.updateRiskWeights).toMatchObject(weights(40, 40, 20, 0));
  });

  it.each([
    ['a sum of 99', weights(40, 39, 20, 0), 'BAD_USER_INPUT', /sum to 100; these sum to 99/],
    ['a sum of 101', weights(40, 41, 20, 0), 'BAD_USER_INPUT', /sum to 100; these sum to 101/],
    ['61 on a part', weights(61, 19, 20, 0), 'BAD_USER_INPUT', /Attendance must be from 10 to 60/],
    ['a part below its slider', weights(50, 41, 9, 0), 'BAD_USER_INPUT', /Disciplinary history must be from 10 to 60/],
    ['engagement above 40', weights(20, 20, 10, 50), 'BAD_USER_INPUT', /Student-app activity must be from 0 to 40/],
    ['a negative engagement weight', weights(40, 40, 30, -10), 'BAD_USER_INPUT', /from 0 to 40/],
  ])('refuses %s and keeps the saved weights', async (_label, sent, code, message) => {
    const answer = await h.gql(Q.update, { schoolId, ...sent }, admin.token);
    expect(codeOf(answer)).toBe(code);
    expect(answer.errors?.[0].message).toMatch(message);
    expect((await h.gql(Q.read, { schoolId }, admin.token)).data.riskWeights).toMatchObject(weights(40, 40, 20, 0));
  });

  it('refuses a non-number before any change', async () => {
    const answer = await h.gql(Q.update, { schoolId, ...weights('forty', 40, 20, 0) }, admin.token);
    expect(answer.errors?.[0].message).toMatch(/Float/);
  });

  it.each([
    ['a teacher', () => teacher.token, { schoolId: () => schoolId }],
    ['the administrator, for another school', () => admin.token, { schoolId: () => 'another-school' }],
  ])('refuses an update by %s', async (_label, token, args) => {
    const answer = await h.gql(Q.update, { schoolId: args.schoolId(), ...weights(30, 30, 40, 0) }, token());
    expect(codeOf(answer)).toBe('FORBIDDEN');
    expect((await h.gql(Q.read, { schoolId }, admin.token)).data.riskWeights).toMatchObject(weights(40, 40, 20, 0));
  });

  it('refuses a read without a sign-in', async () => {
    const answer = await h.gql(Q.read, { schoolId });
    expect(codeOf(answer)).toBe('UNAUTHENTICATED');
  });
});
