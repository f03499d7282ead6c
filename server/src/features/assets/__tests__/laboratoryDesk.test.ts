import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

const Q = {
  list: 'query SchoolEquipment { schoolEquipment { id name description quantity } }',
  units: `query EquipmentUnitsOf($input: EquipmentUnitQueryInput!) { equipmentUnits(input: $input) {
    items { id label serialNumber location status condition } } }`,
  create: 'mutation CreateEquipmentItem($input: CreateEquipmentInput!) { createEquipment(input: $input) { id } }',
  update: 'mutation UpdateEquipmentItem($input: UpdateEquipmentInput!) { updateEquipment(input: $input) { id } }',
  remove: 'mutation DeleteEquipmentItem($id: ID!) { deleteEquipment(id: $id) { id } }',
  unit: 'mutation CreateEquipmentUnitItem($input: CreateEquipmentUnitInput!) { createEquipmentUnit(input: $input) { id } }',
  updateUnit:
    'mutation UpdateEquipmentUnitItem($input: UpdateEquipmentUnitInput!) { updateEquipmentUnit(input: $input) { id } }',
};

let h: Harness;
/** Holds MANAGE_LABORATORY in the demo school. */
let keeper: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;

const storage = () => h.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 1000 }).items;
const itemNamed = (name: string) => live('equipment').find((e) => e.data.name === name)!;
const unitOf = (name: string) =>
  live('equipment_units').find((u) => (u.data.parent as { id: string }).id === itemNamed(name).id)!;
const gql = (query: string, variables: Record<string, unknown>, token = keeper.token) => h.gql(query, variables, token);

beforeAll(async () => {
  h = await startHarness();
  [keeper, teacher] = await Promise.all([h.signIn('staff'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
});
afterAll(() => h.close());

describe('who may use the laboratory desk', () => {
  it.each([
    ['schoolEquipment', Q.list, () => ({})],
    ['equipmentUnits', Q.units, () => ({ input: { school: schoolId, parent: itemNamed('Projector').id, limit: 300 } })],
    ['createEquipment', Q.create, () => ({ input: { name: 'Beaker set' } })],
    ['updateEquipment', Q.update, () => ({ input: { id: itemNamed('Projector').id, description: 'Ceiling mounted' } })],
    ['deleteEquipment', Q.remove, () => ({ id: 'none' })],
    ['createEquipmentUnit', Q.unit, () => ({ input: { parent: itemNamed('Projector').id, label: 'Projector D' } })],
    ['updateEquipmentUnit', Q.updateUnit, () => ({ input: { id: unitOf('Projector').id, location: 'ICT room' } })],
  ])('%s is FORBIDDEN without MANAGE_LABORATORY and reaches its holder', async (_op, query, variables) => {
    expect(codeOf(await gql(query, variables(), teacher.token))).toBe('FORBIDDEN');
    expect(codeOf(await gql(query, variables()))).not.toBe('FORBIDDEN');
  });
});

describe('the desk’s equipment', () => {
  it('lists the school’s items and one item’s units', async () => {
    const names = (await gql(Q.list, {})).data.schoolEquipment.map((e: { name: string }) => e.name);
    expect(names).toContain('Microscope');
    const units = await gql(Q.units, { input: { school: schoolId, parent: itemNamed('Microscope').id, limit: 300 } });
    expect(units.data.equipmentUnits.items).toHaveLength(10);
  });

  it('deletes an item together with its units', async () => {
    const id = (await gql(Q.create, { input: { school: 'another-school', name: 'Bunsen burner', quantity: 2 } })).data
      .createEquipment.id;
    expect(storage().getRecord('equipment', id)!.schoolId).toBe(schoolId);
    for (const label of ['Burner 1', 'Burner 2'])
      expect((await gql(Q.unit, { input: { school: schoolId, parent: id, label } })).errors).toBeUndefined();
    expect((await gql(Q.remove, { id })).data.deleteEquipment.id).toBe(id);
    expect(storage().getRecord('equipment', id)!.deleted).toBe(true);
    const units = storage().listLive({
      collection: 'equipment_units',
      schoolId,
      where: [{ paths: ['$.parent.id'], value: id }],
      offset: 0,
      limit: 10,
    }).items;
    expect(units).toEqual([]);
    expect(codeOf(await gql(Q.remove, { id }))).toBe('NOT_FOUND');
  });
});
