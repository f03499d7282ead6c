import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

const ASSIGNMENT = 'id role status startDate endDate vehicle { id name } staff { id firstName lastName }';
const Q = {
  vehicles: 'query SchoolVehicles { schoolVehicles { id name registrationNumber seatingCapacity status } }',
  assignments: `query VehicleAssignments($input: VehicleAssignmentQueryInput) { vehicleAssignments(input: $input) { items { ${ASSIGNMENT} } } }`,
  assign: `mutation CreateVehicleAssignment($input: CreateVehicleAssignmentInput!) { createVehicleAssignment(input: $input) { ${ASSIGNMENT} } }`,
  end: `mutation EndVehicleAssignment($id: ID!) { endVehicleAssignment(id: $id) { id status endDate } }`,
  create:
    'mutation CreateTransportation($input: CreateTransportationInput!) { createTransportation(input: $input) { id name } }',
  update:
    'mutation UpdateTransportation($input: UpdateTransportationInput!) { updateTransportation(input: $input) { id name } }',
  remove: 'mutation DeleteTransportation($id: ID!) { deleteTransportation(id: $id) { success message } }',
};

let h: Harness;
let admin: { token: string; id: string };
/** Holds MANAGE_TRANSPORT in the demo school. */
let keeper: { token: string; id: string };
let teacher: { token: string; id: string };

const demo = () => h.server.demo!;
const storage = () => h.server.services.storage;
const vehicleNamed = (name: string) =>
  storage()
    .listLive({ collection: 'transportation', schoolId: demo().schoolId, where: [], offset: 0, limit: 100 })
    .items.find((v) => v.data.name === name)!;
const gql = (query: string, variables: Record<string, unknown>, token = keeper.token) => h.gql(query, variables, token);

beforeAll(async () => {
  h = await startHarness();
  [admin, keeper, teacher] = await Promise.all([h.signIn('admin'), h.signIn('staff'), h.signIn('teacher1')]);
});
afterAll(() => h.close());

describe('who may use the transport desk', () => {
  it.each([
    ['schoolVehicles', Q.vehicles, () => ({})],
    ['vehicleAssignments', Q.assignments, () => ({ input: { status: 'ACTIVE' } })],
    ['createVehicleAssignment', Q.assign, () => ({ input: { vehicle: 'none', staff: 'none' } })],
    ['endVehicleAssignment', Q.end, () => ({ id: 'none' })],
    [
      'createTransportation',
      Q.create,
      () => ({ input: { name: 'Van', registrationNumber: 'VAN-1', seatingCapacity: 8 } }),
    ],
    ['updateTransportation', Q.update, () => ({ input: { id: vehicleNamed('School Bus 2').id, route: 'Ikeja' } })],
    ['deleteTransportation', Q.remove, () => ({ id: 'none' })],
  ])('%s is FORBIDDEN without MANAGE_TRANSPORT and reaches its holder', async (_op, query, variables) => {
    expect(codeOf(await gql(query, variables(), teacher.token))).toBe('FORBIDDEN');
    expect(codeOf(await gql(query, variables()))).not.toBe('FORBIDDEN');
  });
});

describe('vehicle assignments', () => {
  it('lists the drivers and attendants of the demo fleet', async () => {
    const { items } = (await gql(Q.assignments, { input: { status: 'ACTIVE', limit: 300 } })).data.vehicleAssignments;
    expect(items).toHaveLength(5);
    expect(items.filter((a: { role: string }) => a.role === 'DRIVER')).toHaveLength(3);
    expect(
      items.every(
        (a: { vehicle: { name: string }; staff: { lastName: string } }) => a.vehicle.name && a.staff.lastName,
      ),
    ).toBe(true);
  });

  it('assigns a member of staff, refuses the same twice, and ends the assignment', async () => {
    const vehicle = vehicleNamed('School Bus 2');
    const input = { school: 'another-school', vehicle: vehicle.id, staff: demo().staffIds[1], role: 'CONDUCTOR' };
    const made = (await gql(Q.assign, { input })).data.createVehicleAssignment;
    expect(made).toMatchObject({
      role: 'CONDUCTOR',
      status: 'ACTIVE',
      endDate: null,
      vehicle: { id: vehicle.id, name: 'School Bus 2' },
      staff: { id: demo().staffIds[1], firstName: 'Rukayat', lastName: 'Oladipo' },
    });
    expect(storage().getRecord('vehicle_assignments', made.id)!.schoolId).toBe(demo().schoolId);
    expect(codeOf(await gql(Q.assign, { input }))).toBe('CONFLICT');

    const ended = (await gql(Q.end, { id: made.id })).data.endVehicleAssignment;
    expect(ended.status).not.toBe('ACTIVE');
    expect(ended.endDate).toBeTruthy();
    const active = (await gql(Q.assignments, { input: { status: 'ACTIVE' } })).data.vehicleAssignments.items;
    expect(active.map((a: { id: string }) => a.id)).not.toContain(made.id);
  });

  it.each([
    ['a student', () => demo().studentIds[0], 'BAD_USER_INPUT'],
    ['an unknown role', () => demo().staffIds[2], 'BAD_USER_INPUT', 'PILOT'],
  ])('refuses %s', async (_case, staff, code, role = 'DRIVER') => {
    const input = { vehicle: vehicleNamed('School Bus 1').id, staff: staff(), role };
    expect(codeOf(await gql(Q.assign, { input }))).toBe(code);
  });
});

describe('a refused vehicle delete', () => {
  it('answers success false in test mode and keeps the vehicle', async () => {
    const bus = vehicleNamed('Staff Shuttle');
    await h.faults({ vehicleDeleteRefuses: true });
    try {
      const answer = (await gql(Q.remove, { id: bus.id }, admin.token)).data.deleteTransportation;
      expect(answer.success).toBe(false);
      expect(answer.message).toBeTruthy();
      expect(storage().getRecord('transportation', bus.id)!.deleted).toBe(false);
    } finally {
      await h.faults({ vehicleDeleteRefuses: false });
    }
  });
});
