import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../../storage/ids.js';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const Q = {
  create: `mutation CreateEquipment($input: CreateEquipmentInput!) { createEquipment(input: $input) { id name type quantity isGrouped images } }`,
  update: `mutation UpdateEquipmentProfile($input: UpdateEquipmentInput!) { updateEquipment(input: $input) { id name quantity } }`,
  unit: `mutation CreateEquipmentUnit($input: CreateEquipmentUnitInput!) { createEquipmentUnit(input: $input) { id label status condition isAvailable } }`,
  updateUnit: `mutation UpdateEquipmentUnit($input: UpdateEquipmentUnitInput!) { updateEquipmentUnit(input: $input) { id status isAvailable location } }`,
  deleteUnit: `mutation DeleteEquipmentUnit($id: ID!) { deleteEquipmentUnit(id: $id) { success message } }`,
  log: `mutation CreateMaintenanceLog($input: CreateMaintenanceLogInput!) { createMaintenanceLog(input: $input) { id issue status } }`,
  detail: `query GetEquipmentDetail($id: ID!) { equipment(id: $id) { id name isGrouped school { id name }
    units { id label status isAvailable condition location serialNumber maintenanceLogs { id issue status resolutionNote } } } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;

const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 1000 }).items;
const itemNamed = (name: string) => live('equipment').find((e) => e.data.name === name)!;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
});
afterAll(() => h.close());

/** A fresh item with one available unit, made through the operations. */
async function itemWithUnit(name: string) {
  const item = (await gql(Q.create, { input: { name, isGrouped: true } })).data.createEquipment;
  const unit = (await gql(Q.unit, { input: { parent: item.id, label: `${name} 1` } })).data.createEquipmentUnit;
  return { item, unit };
}

describe('the demo school', () => {
  it('shows the projectors with their units and Projector B’s open issue', async () => {
    const { data } = await gql(Q.detail, { id: itemNamed('Projector').id });
    expect(data.equipment).toMatchObject({ name: 'Projector', isGrouped: true, school: { id: schoolId } });
    const units = data.equipment.units as Array<Record<string, any>>;
    expect(units.map((u) => u.label).sort()).toEqual(['Projector A', 'Projector B', 'Projector C']);
    const b = units.find((u) => u.label === 'Projector B')!;
    expect(b).toMatchObject({ status: 'UNDER_MAINTENANCE', isAvailable: false });
    expect(b.maintenanceLogs).toEqual([expect.objectContaining({ status: 'PENDING', issue: expect.any(String) })]);
  });
});

describe('equipment and units', () => {
  it('keeps the item in the caller’s school, answers defaults, and changes only what an update sends', async () => {
    const created = await gql(Q.create, {
      input: { school: 'another-school', name: '  Tripod ', type: 'Electronics' },
    });
    expect(created.data.createEquipment).toMatchObject({ name: 'Tripod', quantity: 1, isGrouped: false, images: [] });
    const id = created.data.createEquipment.id;
    expect(storage().getRecord('equipment', id)!.schoolId).toBe(schoolId);
    const updated = await gql(Q.update, { input: { id, quantity: 0 } });
    expect(updated.data.updateEquipment).toMatchObject({ name: 'Tripod', quantity: 0 });

    const unit = (await gql(Q.unit, { input: { parent: id, label: 'Tripod 1' } })).data.createEquipmentUnit;
    expect(unit).toMatchObject({ status: 'AVAILABLE', condition: 'GOOD', isAvailable: true });
    const changed = await gql(Q.updateUnit, { input: { id: unit.id, status: 'IN_USE', isAvailable: false } });
    expect(changed.data.updateEquipmentUnit).toMatchObject({ status: 'IN_USE', isAvailable: false, location: null });
  });

  it.each([
    ['a blank name', Q.create, { input: { name: '  ' } }, 'Equipment name is required.'],
    ['a negative quantity', Q.create, { input: { name: 'Rope', quantity: -1 } }, /0 or more/],
    ['a blank unit label', Q.unit, () => ({ input: { parent: itemNamed('Projector').id, label: ' ' } }), /label/],
    [
      'an unknown unit status',
      Q.unit,
      () => ({ input: { parent: itemNamed('Projector').id, label: 'P', status: 'LOST' } }),
      /status/,
    ],
  ])('refuses %s, storing nothing', async (_, query, variables, message) => {
    const before = [live('equipment').length, live('equipment_units').length];
    const answer = await gql(query, typeof variables === 'function' ? variables() : variables);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(answer.errors?.[0].message).toMatch(message);
    expect([live('equipment').length, live('equipment_units').length]).toEqual(before);
  });

  it('answers NOT_FOUND for an unknown unit or item, and removes a unit it has', async () => {
    expect(codeOf(await gql(Q.deleteUnit, { id: newId() }))).toBe('NOT_FOUND');
    expect(codeOf(await gql(Q.detail, { id: newId() }))).toBe('NOT_FOUND');
    expect(codeOf(await gql(Q.unit, { input: { parent: newId(), label: 'Orphan' } }))).toBe('NOT_FOUND');
    const { unit } = await itemWithUnit('Stopwatch');
    expect((await gql(Q.deleteUnit, { id: unit.id })).data.deleteEquipmentUnit.success).toBe(true);
    expect(storage().getRecord('equipment_units', unit.id)!.deleted).toBe(true);
  });

  it('fails the unit the test switch names, and only that one', async () => {
    const item = itemNamed('Laptop');
    await h.faults({ equipmentUnitSaveFailsFor: 'Laptop-7' });
    try {
      const failed = await gql(Q.unit, { input: { parent: item.id, label: 'Laptop-7' } });
      expect(failed.errors?.[0].message).toBeTruthy();
      expect(live('equipment_units').some((u) => u.data.label === 'Laptop-7')).toBe(false);
      expect((await gql(Q.unit, { input: { parent: item.id, label: 'Laptop-8' } })).errors).toBeUndefined();
    } finally {
      await h.faults({ equipmentUnitSaveFailsFor: null });
    }
  });

  it.each([
    ['createEquipment', Q.create, { input: { name: 'x' } }],
    ['updateEquipment', Q.update, { input: { id: 'x', name: 'y' } }],
    ['createEquipmentUnit', Q.unit, { input: { parent: 'x', label: 'y' } }],
    ['updateEquipmentUnit', Q.updateUnit, { input: { id: 'x', status: 'IN_USE' } }],
    ['deleteEquipmentUnit', Q.deleteUnit, { id: 'x' }],
    ['createMaintenanceLog', Q.log, { input: { ref: { id: 'x', model: 'EquipmentUnit' }, issue: 'y' } }],
    ['equipment', Q.detail, { id: 'x' }],
  ])('%s is FORBIDDEN to a teacher', async (_, query, variables) => {
    expect(codeOf(await gql(query, variables, teacher.token))).toBe('FORBIDDEN');
  });
});

describe('a maintenance log on a unit', () => {
  const pushLog = (data: Record<string, unknown>) =>
    gql(pushDoc('syncMaintenanceLog'), {
      input: {
        storeName: 'maintenance_logs',
        changes: [{ changeId: `m-${Math.random()}`, tempId: crypto.randomUUID(), operation: 'create', data }],
        auth: { id: admin.id, type: 'admin' },
      },
    });

  it.each([
    [
      'by createMaintenanceLog',
      (unitId: string) =>
        gql(Q.log, { input: { ref: { id: unitId, model: 'EquipmentUnit' }, issue: ' Cracked lens ' } }),
    ],
    [
      'by push, reported by the token’s school whatever the push says',
      (unitId: string) =>
        pushLog({
          ref: { id: unitId, model: 'EquipmentUnit' },
          issue: 'Cracked lens',
          status: 'PENDING',
          reportedBy: { id: 'someone-else', model: 'Teacher' },
          school: { id: 'another-school' },
        }),
    ],
  ])('puts the unit under maintenance %s', async (way, report) => {
    const { unit } = await itemWithUnit(`Camera ${way.length}`);
    const answer = await report(unit.id);
    expect(answer.errors).toBeUndefined();
    expect(storage().getRecord('equipment_units', unit.id)!.data).toMatchObject({
      status: 'UNDER_MAINTENANCE',
      isAvailable: false,
    });
    const log = live('maintenance_logs').find((l) => (l.data.ref as { id: string }).id === unit.id)!;
    expect(log.schoolId).toBe(schoolId);
    expect(log.data).toMatchObject({
      issue: 'Cracked lens',
      status: 'PENDING',
      itemId: unit.id,
      itemType: 'EquipmentUnit',
      reportedBy: { id: schoolId, model: 'School' },
    });
  });

  it('leaves the unit as it is for a resolved log, and refuses a log without an issue', async () => {
    const { unit } = await itemWithUnit('Scale');
    await pushLog({ ref: { id: unit.id, model: 'EquipmentUnit' }, issue: 'Old fault', status: 'RESOLVED' });
    expect(storage().getRecord('equipment_units', unit.id)!.data.status).toBe('AVAILABLE');
    const refused = await pushLog({ ref: { id: unit.id, model: 'EquipmentUnit' }, issue: '  ' });
    expect(refused.data.syncMaintenanceLog.conflicts[0]).toMatchObject({
      kind: 'REJECTED',
      reason: 'Describe the issue.',
    });
  });
});
