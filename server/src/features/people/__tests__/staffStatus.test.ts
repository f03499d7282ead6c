import { describe, expect, it } from 'vitest';
import { isApprovedStaff } from '../../../shared/roles.js';
import { staffTestSetup } from './staffTestSetup.js';

const rig = staffTestSetup();

const CREATE_TEACHER = `mutation($input: CreateTeacherInput!) { createTeacher(input: $input) { id status } }`;
const CREATE_STAFF = `mutation($input: CreateNonTeachingStaffInput!) { createNonTeachingStaff(input: $input) { id status } }`;
const APPROVE = 'mutation($id: ID!) { approveStaff(id: $id) { id status } }';

type Road = () => Promise<{ collection: string; ids: string[]; answered?: unknown }>;

// Every road by which a staff member is let in must leave a record that the school's staff figures
// count; a status those figures do not read makes the school look as if it had no staff.
const ROADS: Array<[string, Road]> = [
  ['the demo school’s teachers', async () => ({ collection: 'teachers', ids: rig.demo.teacherIds })],
  ['the demo school’s non-teaching staff', async () => ({ collection: 'non_teaching_staff', ids: rig.demo.staffIds })],
  [
    'a teacher the administrator creates',
    async () => {
      const input = { firstName: 'Kemi', lastName: 'Ade', email: 'kemi.ade@demo.school' };
      const answer = await rig.h.gql(CREATE_TEACHER, { input }, rig.admin.token);
      const created = answer.data.createTeacher as { id: string; status: string };
      return { collection: 'teachers', ids: [created.id], answered: created.status };
    },
  ],
  [
    'a non-teaching staff member the administrator creates',
    async () => {
      const input = {
        firstName: 'Bola',
        lastName: 'Ige',
        email: 'bola.ige@demo.school',
        role: 'DRIVER',
        roleCategory: 'SUPPORT',
      };
      const answer = await rig.h.gql(CREATE_STAFF, { input }, rig.admin.token);
      const created = answer.data.createNonTeachingStaff as { id: string; status: string };
      return { collection: 'non_teaching_staff', ids: [created.id], answered: created.status };
    },
  ],
  [
    'a self sign-up the administrator approves',
    async () => {
      const id = rig.demo.pendingTeacherId;
      const answer = await rig.h.gql(APPROVE, { id }, rig.admin.token);
      return { collection: 'teachers', ids: [id], answered: answer.data.approveStaff.status };
    },
  ],
];

describe('staff let into the school', () => {
  it.each(ROADS)('%s are counted as approved staff', async (_, road) => {
    const { collection, ids, answered } = await road();
    expect(ids.length).toBeGreaterThan(0);
    for (const id of ids) {
      const data = rig.record(collection, id)?.data ?? {};
      expect({ id, status: data.status, counted: isApprovedStaff(data) }).toEqual({
        id,
        status: 'APPROVED',
        counted: true,
      });
    }
    if (answered !== undefined) expect(answered).toBe('APPROVED');
  });

  it.each([
    ['no status', {}, true],
    ['approved', { status: 'APPROVED', isActive: true }, true],
    ['approved, written in lower case', { status: 'approved' }, true],
    ['approved but removed', { status: 'APPROVED', isActive: false }, false],
    ['waiting for approval', { status: 'PENDING', isActive: false }, false],
    ['refused', { status: 'DISAPPROVED', isActive: false }, false],
    ['removed', { status: 'INACTIVE', isActive: false }, false],
  ])('a record %s counts: %s', (_, data, counted) => {
    expect(isApprovedStaff(data)).toBe(counted);
  });
});
