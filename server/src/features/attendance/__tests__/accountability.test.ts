import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { recordLessonExcuse, recordPhoneCheckIn } from '../staffAppWrites.js';

let h: Harness;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };

const gql = (query: string, variables: object, who: { token: string }) =>
  h.gql(query, variables as Record<string, unknown>, who.token);

const TODAY = `query { staffAccountabilityToday { day pendingExcuses { id teacher { id } excuse { status } } } }`;
const EXCUSE = `mutation($id: ID!, $approve: Boolean!, $note: String) {
  reviewPeriodExcuse(periodAttendance: $id, approve: $approve, note: $note) { id status excuse { status } } }`;
const PHONES = `query { staffDeviceRequests { pendingAt staff { id } } }`;
const APPROVE = `mutation($staff: ID!) { approveStaffDeviceChange(staff: $staff) }`;
const REPORT = `query($from: DateTime!, $to: DateTime!) { staffAccountabilityReport(from: $from, to: $to) { rows { staff { id } flags { code } } } }`;
const GRANT = `mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }`;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher1, teacher2] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
  await gql(GRANT, { staffId: teacher2.id, permissions: ['MONITOR_ATTENDANCE'] }, admin);
});
afterAll(() => h.close());

describe('who may look', () => {
  it.each<[string, string, object, 'teacher1' | 'teacher2', string | null]>([
    ['today without the key', TODAY, {}, 'teacher1', 'FORBIDDEN'],
    ['today with the key', TODAY, {}, 'teacher2', null],
    ['the report with the key', REPORT, { from: '2030-03-01', to: '2030-03-31' }, 'teacher2', null],
    ['the phones with the key', PHONES, {}, 'teacher2', 'FORBIDDEN'],
  ])('%s', async (_case, query, variables, who, code) => {
    const answer = await gql(query, variables, who === 'teacher1' ? teacher1 : teacher2);
    expect(codeOf(answer) ?? null).toBe(code);
  });

  it('refuses a report whose start is after its end', async () => {
    const answer = await gql(REPORT, { from: '2030-03-31', to: '2030-03-01' }, admin);
    expect(answer.errors![0]).toMatchObject({ message: 'The start must be on or before the end.' });
  });
});

describe('excuses and phones', () => {
  it('an excuse is answered once, never by the teacher who filed it', async () => {
    const excuses = (await gql(TODAY, {}, admin)).data!.staffAccountabilityToday.pendingExcuses;
    const own = excuses.find((e: { teacher: { id: string } }) => e.teacher.id === teacher1.id);
    // The monitoring teacher's own lesson: file an excuse for it, which they may not answer.
    await gql(GRANT, { staffId: teacher1.id, permissions: ['MONITOR_ATTENDANCE'] }, admin);
    expect(codeOf(await gql(EXCUSE, { id: own.id, approve: true }, teacher1))).toBe('FORBIDDEN');
    await gql(GRANT, { staffId: teacher1.id, permissions: [] }, admin);

    const excused = await gql(EXCUSE, { id: own.id, approve: true, note: 'Get well' }, teacher2);
    expect(excused.data!.reviewPeriodExcuse).toMatchObject({ status: 'EXCUSED', excuse: { status: 'APPROVED' } });
    expect(codeOf(await gql(EXCUSE, { id: own.id, approve: false }, admin))).toBe('BAD_USER_INPUT');
    expect(recordLessonExcuse(h.server.services, { periodAttendanceId: own.id, reason: '  ' })).toEqual({
      error: 'Send a reason.',
    });
  });

  it('a refused new phone waits for the administrator, who approves it', async () => {
    const services = h.server.services;
    expect(recordPhoneCheckIn(services, { staffId: teacher1.id, deviceId: 'old-phone' })).toEqual({ refused: false });
    expect(recordPhoneCheckIn(services, { staffId: teacher1.id, deviceId: 'new-phone' })).toEqual({ refused: true });
    const waiting = (await gql(PHONES, {}, admin)).data!.staffDeviceRequests;
    expect(waiting.map((r: { staff: { id: string } }) => r.staff.id)).toContain(teacher1.id);
    expect((await gql(APPROVE, { staff: teacher1.id }, admin)).data!.approveStaffDeviceChange).toBe(true);
    expect(recordPhoneCheckIn(services, { staffId: teacher1.id, deviceId: 'new-phone' })).toEqual({ refused: false });
    expect(codeOf(await gql(APPROVE, { staff: teacher1.id }, admin))).toBe('NOT_FOUND');
  });
});
