import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { startHarness, type Harness } from '../../../testing/harness.js';

const GENERATE = `mutation($input: GenerateResultPinsInput!) { generateResultPins(input: $input) { pins { serial pin } } }`;

// The checks of this file share one client address, and so its throttle: the cases run in order.
let h: Harness;
let admin: string;

const check = async (body: Record<string, unknown>) => {
  const res = await fetch(`${h.url}/results`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  return { status: res.status, body: (await res.json()) as Record<string, unknown> };
};

async function card(): Promise<{ serial: string; pin: string }> {
  const answer = await h.gql(GENERATE, { input: { count: 1, maxUses: 5 } }, admin);
  expect(answer.errors).toBeUndefined();
  return answer.data.generateResultPins.pins[0];
}

/** The student ID of a demo student with a published result. */
function studentWithResult(): string {
  const storage = h.server.services.storage;
  const row = storage.db
    .prepare(
      `SELECT json_extract(data, '$.studentId') AS student FROM records
       WHERE collection = 'terminal_reports' AND json_extract(data, '$.status') = 'REVIEWED' LIMIT 1`,
    )
    .get() as { student: string };
  return String(storage.getRecord('students', row.student)!.data.studentId);
}

beforeAll(async () => {
  h = await startHarness();
  ({ token: admin } = await h.signIn('admin'));
});

afterAll(() => h?.close());

describe('a valid card answers student IDs alike', () => {
  const unknown = 'NO-SUCH-STUDENT-1';

  it.each([
    ['a card not yet used', false],
    ['a card tied to a student', true],
  ])('%s: an unknown ID and a student the card cannot open get the same answer', async (_name, tied) => {
    const { serial, pin } = await card();
    if (tied) expect((await check({ studentId: studentWithResult(), serial, pin })).status).toBe(200);
    const known = makeRecord(h.server.services.storage, h.server.demo!.schoolId, 'students', {
      studentId: `KNOWN-${serial}`,
    });
    const forKnown = await check({ studentId: known.data.studentId, serial, pin });
    const forUnknown = await check({ studentId: unknown, serial, pin });
    expect(forUnknown).toEqual(forKnown);
    expect(forUnknown.status).toBeGreaterThanOrEqual(400);
  });
});

describe('wrong PINs', () => {
  it('sent together, no more are checked than the card allows', async () => {
    const { serial } = await card();
    const answers = await Promise.all(
      Array.from({ length: 25 }, () => check({ studentId: 'ANY', serial, pin: '000000000000' })),
    );
    const statuses = answers.map((a) => a.status);
    expect(statuses.filter((s) => s === 404).length).toBeLessThanOrEqual(10);
    expect(statuses.filter((s) => s !== 404).every((s) => s === 429)).toBe(true);
  });
});
