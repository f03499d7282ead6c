import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { DemoSchool } from '../../../seed/demo.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { recordMovement } from '../movements.js';

let h: Harness;
let demo: DemoSchool;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };
let staff: { token: string; id: string };

const REQUEST =
  'id kind status reason leaveAt returnBy staffId staffName staffType movementLogId movementEvent reviewNote reviewedByName canReview';
const ASK = `mutation($input: RequestMovementPermissionInput!) { requestMovementPermission(input: $input) { ${REQUEST} } }`;
const REASON = `mutation($logId: ID!, $reason: String!, $requestApproval: Boolean) {
  setMovementReason(logId: $logId, reason: $reason, requestApproval: $requestApproval) { id excuseReason approvalRequest { ${REQUEST} } }
}`;
const CANCEL = `mutation($id: ID!) { cancelMovementRequest(id: $id) { ${REQUEST} } }`;
const REVIEW = `mutation($id: ID!, $approve: Boolean!, $note: String) { reviewMovementRequest(id: $id, approve: $approve, note: $note) { ${REQUEST} } }`;
const SCHOOL_REQUESTS = `query($status: MovementRequest_Status_Enum) { schoolMovementRequests(status: $status, limit: 200) { total hasMore items { ${REQUEST} } } }`;
const MINE = `query { myMovementRequests(limit: 100) { ${REQUEST} } }`;
const MY_LOG = `query { getStaffMovementLogs(input: { limit: 100, page: 1, sortOrder: "DESC" }) { total items { id eventType excuseReason approvalRequest { id status } } } }`;
const SCHOOL_LOG = `query($school: ID) { getSchoolMovementLogs(input: { school: $school, limit: 200 }) { total items { id staff { id staffType } } } }`;
const GRANT = `mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }`;

type Answer = {
  data?: Record<string, any> | null;
  errors?: Array<{ message: string; extensions?: { code?: string } }>;
};

const ask = (who: { token: string }, input: object) =>
  h.gql(
    ASK,
    { input: { leaveAt: '2030-03-04T10:00:00.000Z', reason: 'Hospital', ...input } },
    who.token,
  ) as Promise<Answer>;

beforeAll(async () => {
  h = await startHarness();
  demo = h.server.demo!;
  [admin, teacher1, teacher2, staff] = await Promise.all([
    h.signIn('admin'),
    h.signIn('teacher1'),
    h.signIn('teacher2'),
    h.signIn('staff'),
  ]);
});
afterAll(async () => {
  await h.close();
});

describe('asking to leave', () => {
  it.each<[string, object, string]>([
    ['back by equal to leaving', { returnBy: '2030-03-04T10:00:00.000Z' }, "The time you'll be back must be after"],
    ['a blank reason', { reason: '   ' }, 'A reason is required.'],
    ['a reason over 1,000 characters', { reason: 'x'.repeat(1001) }, 'at most 1,000 characters'],
    ['no leaving time', { leaveAt: 'soon' }, 'Leaving at must be a date and time.'],
  ])('%s is refused', async (_case, input, message) => {
    const answer = await ask(staff, input);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(answer.errors![0].message).toContain(message);
  });

  it('an administrator has no movements to ask about', async () => {
    expect(codeOf(await ask(admin, {}))).toBe('FORBIDDEN');
  });
});

describe('reviewing', () => {
  it('the asker cannot review; the administrator can; another person cannot withdraw it', async () => {
    const asked = await ask(teacher1, { returnBy: '2030-03-04T12:00:00.000Z' });
    const request = asked.data!.requestMovementPermission;
    expect(request).toMatchObject({ kind: 'PLANNED', status: 'PENDING', staffId: teacher1.id, canReview: false });

    const adminView = (await h.gql(SCHOOL_REQUESTS, { status: 'PENDING' }, admin.token)) as Answer;
    const listed = adminView.data!.schoolMovementRequests.items.find((r: { id: string }) => r.id === request.id);
    expect(listed).toMatchObject({ canReview: true, staffType: 'TEACHER' });

    const withdraw = (await h.gql(CANCEL, { id: request.id }, teacher2.token)) as Answer;
    expect(codeOf(withdraw)).toBe('FORBIDDEN');

    const blankDecline = (await h.gql(REVIEW, { id: request.id, approve: false, note: '  ' }, admin.token)) as Answer;
    expect(codeOf(blankDecline)).toBe('BAD_USER_INPUT');

    const approved = (await h.gql(REVIEW, { id: request.id, approve: true }, admin.token)) as Answer;
    expect(approved.data!.reviewMovementRequest).toMatchObject({
      status: 'APPROVED',
      reviewNote: null,
      reviewedByName: 'Admin',
    });

    const again = (await h.gql(REVIEW, { id: request.id, approve: false, note: 'No' }, admin.token)) as Answer;
    expect(codeOf(again)).toBe('BAD_USER_INPUT');
  });

  it('a reviewer needs the key, and a holder of it never answers their own request', async () => {
    const asked = (await ask(teacher1, {})).data!.requestMovementPermission;
    const withoutKey = (await h.gql(REVIEW, { id: asked.id, approve: true }, staff.token)) as Answer;
    expect(codeOf(withoutKey)).toBe('FORBIDDEN');
    expect(codeOf((await h.gql(SCHOOL_REQUESTS, {}, staff.token)) as Answer)).toBe('FORBIDDEN');

    await h.gql(GRANT, { staffId: teacher1.id, permissions: ['MONITOR_ATTENDANCE'] }, admin.token);
    const own = (await h.gql(REVIEW, { id: asked.id, approve: true }, teacher1.token)) as Answer;
    expect(codeOf(own)).toBe('FORBIDDEN');

    const staffAsked = (await ask(staff, { reason: 'Bank' })).data!.requestMovementPermission;
    const list = (await h.gql(SCHOOL_REQUESTS, { status: 'PENDING' }, teacher1.token)) as Answer;
    const flags = Object.fromEntries(
      list.data!.schoolMovementRequests.items.map((r: { id: string; canReview: boolean }) => [r.id, r.canReview]),
    );
    expect(flags[asked.id]).toBe(false);
    expect(flags[staffAsked.id]).toBe(true);

    const declined = (await h.gql(
      REVIEW,
      { id: staffAsked.id, approve: false, note: 'Busy day' },
      teacher1.token,
    )) as Answer;
    expect(declined.data!.reviewMovementRequest).toMatchObject({ status: 'DECLINED', reviewNote: 'Busy day' });
    expect(declined.data!.reviewMovementRequest.reviewedByName).not.toBe('Admin');
    await h.gql(GRANT, { staffId: teacher1.id, permissions: [] }, admin.token);
  });

  it('a withdrawn request stays withdrawn and leaves the waiting list', async () => {
    const asked = (await ask(staff, {})).data!.requestMovementPermission;
    const withdrawn = (await h.gql(CANCEL, { id: asked.id }, staff.token)) as Answer;
    expect(withdrawn.data!.cancelMovementRequest.status).toBe('CANCELLED');
    expect(codeOf((await h.gql(CANCEL, { id: asked.id }, staff.token)) as Answer)).toBe('BAD_USER_INPUT');
    const mine = (await h.gql(MINE, {}, staff.token)) as Answer;
    expect(mine.data!.myMovementRequests.find((r: { id: string }) => r.id === asked.id).status).toBe('CANCELLED');
  });
});

describe('a reason for a recorded movement', () => {
  it('links one waiting request, and a second save only updates its reason', async () => {
    const entry = recordMovement(h.server.services.storage, demo.schoolId, teacher2.id, {
      eventType: 'EARLY_EXIT',
      timestamp: '2030-03-04T13:05:00.000Z',
      distance: 420,
    });
    const first = (await h.gql(
      REASON,
      { logId: entry.id, reason: ' Bank run ', requestApproval: true },
      teacher2.token,
    )) as Answer;
    const request = first.data!.setMovementReason.approvalRequest;
    expect(first.data!.setMovementReason.excuseReason).toBe('Bank run');
    expect(request).toMatchObject({
      status: 'PENDING',
      movementLogId: entry.id,
      movementEvent: 'EARLY_EXIT',
      reason: 'Bank run',
    });

    const second = (await h.gql(
      REASON,
      { logId: entry.id, reason: 'Bank run for the school', requestApproval: true },
      teacher2.token,
    )) as Answer;
    expect(second.data!.setMovementReason.approvalRequest).toMatchObject({
      id: request.id,
      reason: 'Bank run for the school',
    });

    const mine = (await h.gql(MINE, {}, teacher2.token)) as Answer;
    expect(
      mine.data!.myMovementRequests.filter((r: { movementLogId: string }) => r.movementLogId === entry.id),
    ).toHaveLength(1);
    const log = (await h.gql(MY_LOG, {}, teacher2.token)) as Answer;
    expect(
      log.data!.getStaffMovementLogs.items.find((e: { id: string }) => e.id === entry.id).approvalRequest.status,
    ).toBe('PENDING');
  });

  it("another person's movement is refused, and only reviewers read the school's log", async () => {
    const entry = recordMovement(h.server.services.storage, demo.schoolId, teacher2.id, {
      eventType: 'EXITED',
      timestamp: '2030-03-05T13:05:00.000Z',
    });
    expect(codeOf((await h.gql(REASON, { logId: entry.id, reason: 'Mine' }, teacher1.token)) as Answer)).toBe(
      'FORBIDDEN',
    );
    expect(codeOf((await h.gql(SCHOOL_LOG, {}, staff.token)) as Answer)).toBe('FORBIDDEN');
    expect(codeOf((await h.gql(SCHOOL_LOG, { school: 'another-school' }, admin.token)) as Answer)).toBe('FORBIDDEN');
    const log = (await h.gql(SCHOOL_LOG, { school: demo.schoolId }, admin.token)) as Answer;
    expect(log.data!.getSchoolMovementLogs.items.find((e: { id: string }) => e.id === entry.id).staff).toEqual({
      id: teacher2.id,
      staffType: 'TEACHER',
    });
  });
});

describe('the demo school', () => {
  it('has a month of movements with one request waiting and one declined', async () => {
    const all = (await h.gql(SCHOOL_REQUESTS, {}, admin.token)) as Answer;
    const demoRequests = all.data!.schoolMovementRequests.items.filter((r: { kind: string }) => r.kind === 'RECORDED');
    expect(demoRequests.map((r: { status: string }) => r.status)).toEqual(
      expect.arrayContaining(['PENDING', 'DECLINED']),
    );
    const log = (await h.gql(SCHOOL_LOG, { school: demo.schoolId }, admin.token)) as Answer;
    expect(log.data!.getSchoolMovementLogs.total).toBeGreaterThan(5);
  });
});

describe('the phone-movement test control', () => {
  const post = (body: unknown) =>
    fetch(`${h.server.controlUrl}/__test/staff-movement`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify(body),
    });

  it.each<[string, object]>([
    ['an unknown staff member', { staffId: 'nobody', eventType: 'EXITED', timestamp: '2030-03-04T10:00:00Z' }],
    ['an event type that is not a word', { eventType: "EXITED'; --", timestamp: '2030-03-04T10:00:00Z' }],
    ['a time that is not one', { eventType: 'EXITED', timestamp: 'noon' }],
  ])('refuses %s', async (_case, body) => {
    const res = await post({ staffId: teacher2.id, ...body });
    expect(res.status).toBe(400);
  });

  it('records a movement the staff member then sees', async () => {
    const res = await post({
      staffId: teacher2.id,
      eventType: 'EXITED',
      timestamp: '2030-03-06T09:00:00Z',
      distance: 300,
    });
    const { id } = (await res.json()) as { id: string };
    const log = (await h.gql(MY_LOG, {}, teacher2.token)) as Answer;
    expect(log.data!.getStaffMovementLogs.items.map((e: { id: string }) => e.id)).toContain(id);
  });
});
