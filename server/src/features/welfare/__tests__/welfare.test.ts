import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

const VISIT =
  'id patientType patientName classLabel visitedAt complaint temperature outcome guardianNotified recordedByName';
const REQUEST = 'id title status priority assignedTo { id kind name } resolution resolvedAt loggedByName createdAt';
const Q = {
  visits: `query HealthVisits($from: DateTime, $search: String) { healthVisits(from: $from, search: $search) { ${VISIT} } }`,
  saveVisit: `mutation SaveHealthVisit($id: ID, $input: HealthVisitInput!) { saveHealthVisit(id: $id, input: $input) { ${VISIT} } }`,
  deleteVisit: `mutation DeleteHealthVisit($id: ID!) { deleteHealthVisit(id: $id) }`,
  requests: `query SupportRequests($status: String) { supportRequests(status: $status) { ${REQUEST} } }`,
  saveRequest: `mutation SaveSupportRequest($id: ID, $input: SupportRequestInput!) { saveSupportRequest(id: $id, input: $input) { ${REQUEST} } }`,
  deleteRequest: `mutation DeleteSupportRequest($id: ID!) { deleteSupportRequest(id: $id) }`,
};

let h: Harness;
let admin: { token: string; id: string };
/** Holds MANAGE_HEALTH in the demo school. */
let nurse: { token: string; id: string };
/** Holds GENERAL_SUPPORT (and not MANAGE_HEALTH). */
let staff: { token: string; id: string };
let teacher2: { token: string; id: string };

const demo = () => h.server.demo!;
const studentName = (n: number) => {
  const d = h.server.services.storage.getRecord('students', demo().studentIds[n])!.data;
  return `${String(d.firstName)} ${String(d.lastName)}`;
};

beforeAll(async () => {
  h = await startHarness();
  [admin, nurse, staff, teacher2] = await Promise.all([
    h.signIn('admin'),
    h.signIn('teacher1'),
    h.signIn('staff'),
    h.signIn('teacher2'),
  ]);
});
afterAll(() => h.close());

describe('who may use the welfare desks', () => {
  it.each([
    ['healthVisits', Q.visits, {}, () => nurse, () => staff],
    ['saveHealthVisit', Q.saveVisit, { input: { complaint: 'x' } }, null, () => staff],
    ['deleteHealthVisit', Q.deleteVisit, { id: 'none' }, null, () => teacher2],
    ['supportRequests', Q.requests, {}, () => staff, () => nurse],
    ['saveSupportRequest', Q.saveRequest, { input: { title: 'x' } }, null, () => teacher2],
    ['deleteSupportRequest', Q.deleteRequest, { id: 'none' }, null, () => nurse],
  ] as const)(
    '%s: FORBIDDEN without the key, answered to its holder and the administrator',
    async (_op, query, variables, holder, outsider) => {
      expect(codeOf(await h.gql(query, variables, outsider().token))).toBe('FORBIDDEN');
      if (!holder) return;
      for (const who of [holder(), admin]) expect((await h.gql(query, variables, who.token)).errors).toBeUndefined();
    },
  );
});

describe('sick-bay visits', () => {
  it('shows the demo month of visits, with one student sent home and the guardian told', async () => {
    const visits = (await h.gql(Q.visits, {}, nurse.token)).data.healthVisits as Array<Record<string, unknown>>;
    expect(visits).toHaveLength(8);
    expect(visits.filter((v) => v.patientType === 'STAFF')).toHaveLength(1);
    expect(visits.filter((v) => v.outcome === 'SENT_HOME')).toEqual([
      expect.objectContaining({ guardianNotified: true, patientType: 'STUDENT' }),
    ]);
  });

  it('records a visit with the names the school keeps, whatever the input says, and keeps the patient on edit', async () => {
    const student = demo().studentIds[0];
    const saved = (
      await h.gql(
        Q.saveVisit,
        {
          input: {
            patientType: 'STUDENT',
            patientId: student,
            complaint: '  Swollen ankle ',
            temperature: null,
            patientName: 'Someone Else',
            classLabel: 'SS 3 Z',
            recordedByName: 'The Principal',
          },
        },
        nurse.token,
      )
    ).data.saveHealthVisit;
    expect(saved).toMatchObject({
      patientName: studentName(0),
      classLabel: 'JSS 1 A',
      complaint: 'Swollen ankle',
      temperature: null,
      outcome: 'RESTING',
      guardianNotified: false,
      recordedByName: 'Mrs Grace Adebayo',
    });
    const edited = await h.gql(
      Q.saveVisit,
      { id: saved.id, input: { patientType: 'STAFF', patientId: demo().staffIds[0], outcome: 'SENT_HOME' } },
      nurse.token,
    );
    expect(edited.data.saveHealthVisit).toMatchObject({ patientName: studentName(0), outcome: 'SENT_HOME' });

    const found = await h.gql(Q.visits, { search: 'SWOLLEN' }, nurse.token);
    expect(found.data.healthVisits.map((v: { id: string }) => v.id)).toEqual([saved.id]);
    const later = await h.gql(Q.visits, { search: 'swollen', from: '2999-01-01T00:00:00Z' }, nurse.token);
    expect(later.data.healthVisits).toEqual([]);

    expect((await h.gql(Q.deleteVisit, { id: saved.id }, nurse.token)).data.deleteHealthVisit).toBe(true);
    expect((await h.gql(Q.visits, { search: 'swollen' }, nurse.token)).data.healthVisits).toEqual([]);
  });

  // The patient: "student" the second student, "staff" a staff member's id sent as a student's, null none.
  it.each([
    ['a blank complaint', 'student', { complaint: '   ' }, 'Describe the complaint.'],
    ['no patient', null, { complaint: 'Cough' }, 'Choose who came in.'],
    ['a staff id as a student', 'staff', { complaint: 'Cough' }, 'No student of your school has that id.'],
    ['an unknown outcome', 'student', { complaint: 'Cough', outcome: 'CURED' }, 'Unknown outcome "CURED".'],
    [
      'an unreadable time',
      'student',
      { complaint: 'Cough', visitedAt: 'soon' },
      'The time of the visit is not a valid date.',
    ],
  ] as const)('refuses %s', async (_case, patient, fields, message) => {
    const patientId = patient === 'staff' ? demo().staffIds[0] : demo().studentIds[1];
    const input = patient ? { ...fields, patientType: 'STUDENT', patientId } : fields;
    const answer = await h.gql(Q.saveVisit, { input }, nurse.token);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(answer.errors?.[0]?.message).toBe(message);
  });
});

describe('support requests', () => {
  it('shows the demo requests by status', async () => {
    const all = (await h.gql(Q.requests, {}, staff.token)).data.supportRequests as Array<{ status: string }>;
    expect(all).toHaveLength(6);
    expect(new Set(all.map((r) => r.status))).toEqual(new Set(['OPEN', 'IN_PROGRESS', 'DONE', 'CANCELLED']));
    const done = (await h.gql(Q.requests, { status: 'DONE' }, staff.token)).data.supportRequests;
    expect(done.every((r: { status: string; resolvedAt: string }) => r.status === 'DONE' && r.resolvedAt)).toBe(true);
  });

  it('logs a request under the caller, stamps its end once and clears it when reopened', async () => {
    const created = (
      await h.gql(
        Q.saveRequest,
        {
          input: {
            title: 'Mend the gate',
            assignedTo: demo().staffIds[2],
            resolution: 'Hinge oiled',
            loggedByName: 'The Principal',
            resolvedAt: '2020-01-01T00:00:00Z',
          },
        },
        staff.token,
      )
    ).data.saveSupportRequest;
    expect(created).toMatchObject({
      status: 'OPEN',
      priority: 'NORMAL',
      resolvedAt: null,
      loggedByName: 'Mr Tunde Bakare',
      assignedTo: { id: demo().staffIds[2], kind: 'STAFF', name: 'Sunday Akpan' },
    });
    expect(created.createdAt).toBeTruthy();
    const save = (input: Record<string, unknown>) =>
      h.gql(Q.saveRequest, { id: created.id, input }, staff.token).then((a) => a.data.saveSupportRequest);
    const done = await save({ status: 'DONE' });
    // The quick action sends only the status: what was typed before stays.
    expect(done).toMatchObject({ status: 'DONE', resolution: 'Hinge oiled', title: 'Mend the gate' });
    expect(done.resolvedAt).toBeTruthy();
    expect((await save({ status: 'CANCELLED' })).resolvedAt).toBe(done.resolvedAt);
    expect((await save({ status: 'IN_PROGRESS' })).resolvedAt).toBeNull();
    expect((await save({ assignedTo: null })).assignedTo).toBeNull();
    expect((await h.gql(Q.deleteRequest, { id: created.id }, staff.token)).data.deleteSupportRequest).toBe(true);
  });

  it.each([
    ['a blank title', { title: '  ' }, 'Say what is needed.'],
    [
      'a student as the assignee',
      { title: 'Chairs', assignedTo: 'the first student' },
      'A request can be given only to a member of staff of your school.',
    ],
    ['an unknown status', { title: 'Chairs', status: 'LATER' }, 'Unknown status "LATER".'],
  ] as Array<[string, Record<string, unknown>, string]>)('refuses %s', async (_case, input, message) => {
    const sent = input.assignedTo ? { ...input, assignedTo: demo().studentIds[0] } : input;
    const answer = await h.gql(Q.saveRequest, { input: sent }, staff.token);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(answer.errors?.[0]?.message).toBe(message);
  });
});
