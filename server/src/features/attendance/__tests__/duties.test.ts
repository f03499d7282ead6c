import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };

const DUTY = 'id date startTime endTime status late assignment staff { id } review { verdict note }';
const CREATE_WEEKLY = `mutation($input: DutyAssignmentInput!) { createDutyAssignment(input: $input) { id weekdays permissions isActive } }`;
const CREATE_ONCE = `mutation($input: CreateStaffDutyInput!) { createStaffDuty(input: $input) { ${DUTY} } }`;
const UPDATE_WEEKLY = `mutation($input: UpdateDutyAssignmentInput!) { updateDutyAssignment(input: $input) { id isActive } }`;
const DUTIES = `query { staffDuties(input: { limit: 500, page: 1, sortOrder: "ASC" }) { total items { ${DUTY} } } }`;
const MINE = `query { myStaffPermissions }`;
const GATE = `query { gateStaff { id onGateDuty } }`;
const REPORT = `mutation($input: SubmitStaffDutyReportInput!) { submitStaffDutyReport(input: $input) { ${DUTY} } }`;
const REVIEW = `mutation($id: ID!, $verdict: DutyReviewVerdict!, $note: String) { reviewStaffDuty(id: $id, verdict: $verdict, note: $note) { ${DUTY} } }`;
const TO_REVIEW = `query { dutiesToReview { id } }`;

const gql = (query: string, variables: object, who: { token: string }) =>
  h.gql(query, variables as Record<string, unknown>, who.token);

/** A Monday; Lagos, the demo school's zone, is an hour ahead of UTC. */
const MONDAY = '2030-03-04';
const lagos = (day: string, clock: string) => Date.parse(`${day}T${clock}:00+01:00`);

const weekly = (input: object = {}) => ({
  staff: teacher1.id,
  title: 'Gate duty',
  weekdays: ['MONDAY', 'WEDNESDAY'],
  startDate: MONDAY,
  endDate: '2030-03-31',
  startTime: '07:00',
  endTime: '08:00',
  supervisor: teacher2.id,
  proof: { location: true, postCode: true, supervisorSignOff: true },
  permissions: ['MANAGE_SECURITY'],
  ...input,
});

async function ownDuties(who: { token: string }, assignment?: string) {
  const items = (await gql(DUTIES, {}, who)).data!.staffDuties.items as Array<Record<string, any>>;
  return assignment ? items.filter((d) => d.assignment === assignment) : items;
}

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher1, teacher2] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
});
afterEach(() => h.faults({ clockMs: null }));
afterAll(() => h.close());

describe('weekly duties', () => {
  it('makes one dated duty per chosen weekday over the month', async () => {
    const made = await gql(CREATE_WEEKLY, { input: weekly() }, admin);
    const id = made.data!.createDutyAssignment.id;
    const dates = (await ownDuties(teacher1, id)).map((d) => d.date.slice(0, 10));
    expect(dates).toEqual([
      '2030-03-04',
      '2030-03-06',
      '2030-03-11',
      '2030-03-13',
      '2030-03-18',
      '2030-03-20',
      '2030-03-25',
      '2030-03-27',
    ]);
  });

  it('lends its keys only while one of its duties runs, and not once stopped', async () => {
    const made = await gql(CREATE_WEEKLY, { input: weekly({ startTime: '10:00', endTime: '11:00' }) }, admin);
    const id = made.data!.createDutyAssignment.id;
    const at = async (clock: string) => {
      await h.faults({ clockMs: lagos(MONDAY, clock) });
      const keys = (await gql(MINE, {}, teacher1)).data!.myStaffPermissions as string[];
      const gate = (await gql(GATE, {}, admin)).data!.gateStaff.find((r: { id: string }) => r.id === teacher1.id);
      return { security: keys.includes('MANAGE_SECURITY'), onGateDuty: gate.onGateDuty };
    };
    expect(await at('09:59')).toEqual({ security: false, onGateDuty: false });
    expect(await at('10:30')).toEqual({ security: true, onGateDuty: true });
    expect(await at('11:00')).toEqual({ security: false, onGateDuty: false });

    await h.faults({ clockMs: lagos(MONDAY, '09:00') });
    await gql(UPDATE_WEEKLY, { input: { id, isActive: false } }, admin);
    expect(await ownDuties(teacher1, id)).toEqual([]);
    expect(await at('10:30')).toEqual({ security: false, onGateDuty: false });
  });

  it.each<[string, object, string]>([
    ['"Until" before "From"', { endDate: '2030-03-01' }, '“Until” must be on or after “From”.'],
    ['an end before the start', { startTime: '09:00', endTime: '08:30' }, 'A duty must end after it starts.'],
    ['no end time', { endTime: '' }, 'A weekly duty needs a start and an end time.'],
    ['no weekday', { weekdays: [] }, 'Choose at least one weekday.'],
    ['a sign-off without a supervisor', { supervisor: null }, 'Choose a supervisor to sign it off.'],
    ['a key nobody can hold', { permissions: ['RULE_THE_SCHOOL'] }, 'Unknown permission key: RULE_THE_SCHOOL.'],
  ])('refuses %s', async (_case, input, message) => {
    const answer = await gql(CREATE_WEEKLY, { input: weekly(input) }, admin);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(answer.errors![0].message).toBe(message);
  });

  it('is the administrator’s to assign', async () => {
    expect(codeOf(await gql(CREATE_WEEKLY, { input: weekly() }, teacher1))).toBe('FORBIDDEN');
  });
});

describe('reports and sign-off', () => {
  it('a staff member reports only on their own duty; a dispute needs a note', async () => {
    const once = await gql(
      CREATE_ONCE,
      {
        input: {
          staff: teacher1.id,
          title: 'Assembly',
          date: `${MONDAY}T00:00:00.000Z`,
          supervisor: teacher2.id,
          proof: { supervisorSignOff: true },
        },
      },
      admin,
    );
    const duty = once.data!.createStaffDuty;
    expect(duty).toMatchObject({ status: 'SCHEDULED', startTime: null, assignment: null });
    await h.faults({ clockMs: lagos(MONDAY, '09:00') });

    const input = { id: duty.id, report: 'All quiet', status: 'COMPLETED' };
    const other = await gql(REPORT, { input }, teacher2);
    expect(codeOf(other)).toBe('FORBIDDEN');
    expect((await gql(REPORT, { input }, teacher1)).data!.submitStaffDutyReport.status).toBe('COMPLETED');
    expect(codeOf(await gql(REPORT, { input }, teacher1))).toBe('BAD_USER_INPUT');

    const waiting = (await gql(TO_REVIEW, {}, admin)).data!.dutiesToReview.map((d: { id: string }) => d.id);
    expect(waiting).toContain(duty.id);
    for (const note of [undefined, '   ']) {
      const bare = await gql(REVIEW, { id: duty.id, verdict: 'DISPUTED', note }, admin);
      expect(bare.errors![0]).toMatchObject({ message: 'Say why you dispute it.' });
    }
    expect(codeOf(await gql(REVIEW, { id: duty.id, verdict: 'VERIFIED' }, teacher1))).toBe('FORBIDDEN');
    const disputed = await gql(REVIEW, { id: duty.id, verdict: 'DISPUTED', note: 'Not at the post' }, admin);
    expect(disputed.data!.reviewStaffDuty.review).toEqual({ verdict: 'DISPUTED', note: 'Not at the post' });
    expect((await gql(TO_REVIEW, {}, admin)).data!.dutiesToReview.map((d: { id: string }) => d.id)).not.toContain(
      duty.id,
    );
  });

  it('a duty whose time passed without a start reads as missed', async () => {
    const once = await gql(
      CREATE_ONCE,
      {
        input: {
          staff: teacher2.id,
          title: 'Break',
          date: `${MONDAY}T00:00:00.000Z`,
          startTime: '10:00',
          endTime: '10:30',
        },
      },
      admin,
    );
    const id = once.data!.createStaffDuty.id;
    const statusAt = async (clock: string) => {
      await h.faults({ clockMs: lagos(MONDAY, clock) });
      return (await ownDuties(teacher2)).find((d) => d.id === id)!.status;
    };
    expect(await statusAt('10:15')).toBe('SCHEDULED');
    expect(await statusAt('10:31')).toBe('MISSED');
  });
});
