import { describe, expect, it } from 'vitest';
import { pullDoc } from '../../../testing/harness.js';
import { DEMO_PASSWORDS } from '../../../seed/demo.js';
import { newId } from '../../../storage/ids.js';

import { staffTestSetup } from './staffTestSetup.js';

const rig = staffTestSetup();

const CREATE = `mutation($input: CreateNonTeachingStaffInput!) {
  createNonTeachingStaff(input: $input) { id firstName lastName email role status firstPassword }
}`;
const UPDATE = `mutation($input: UpdateNonTeachingStaffInput!) { updateNonTeachingStaff(input: $input) {
  id shift supervisor { id staffType } subordinates { id staffType } assignedEquipment { id name serialNumber }
} }`;
const DETAIL = `query($id: ID!) { nonTeachingStaff(id: $id) {
  id firstName school { id } supervisor { id firstName staffType } subordinates { id } pushSubscriptions { endpoint }
} }`;
const REMOVE = 'mutation($id: ID!) { removeStaffMember(id: $id) { success message } }';

const staffSignIn = (email: string, password: string) =>
  rig.h.gql('mutation($e: String!, $p: String!) { staffLogin(email: $e, password: $p) { token } }', {
    e: email,
    p: password,
  });
const teacherSignIn = (email: string, password: string) =>
  rig.h.gql('mutation($e: String!, $p: String!) { teacherLogin(email: $e, password: $p) { token } }', {
    e: email,
    p: password,
  });

let counter = 0;
async function newMember(over: Record<string, unknown> = {}) {
  counter += 1;
  const input = {
    firstName: 'Esi',
    lastName: `Member${counter}`,
    email: `member${counter}@demo.school`,
    role: 'DRIVER',
    roleCategory: 'SUPPORT',
    ...over,
  };
  const answer = await rig.h.gql(CREATE, { input }, rig.admin.token);
  expect(answer.errors).toBeUndefined();
  return answer.data.createNonTeachingStaff as { id: string; email: string; firstPassword: string };
}

describe('createNonTeachingStaff', () => {
  it('creates the account with a random first password, answered once and stored hashed', async () => {
    const created = await newMember({ lastName: 'Mensah', email: ' Esi.Mensah@Demo.School ' });
    expect(created).toMatchObject({ email: 'esi.mensah@demo.school', role: 'DRIVER', status: 'APPROVED' });
    expect(created.firstPassword).toMatch(/^[A-Za-z0-9]{12}$/);
    expect(JSON.stringify(rig.record('non_teaching_staff', created.id)?.data)).not.toContain(created.firstPassword);
    expect((await staffSignIn(created.email, created.firstPassword)).data?.staffLogin?.token).toBeTruthy();
    expect((await staffSignIn(created.email, 'mensah')).data?.staffLogin).toBeFalsy();
    const detail = await rig.h.gql(DETAIL, { id: created.id }, rig.admin.token);
    expect(detail.data.nonTeachingStaff).toMatchObject({ firstName: 'Esi', school: { id: rig.demo.schoolId } });
    expect(JSON.stringify(detail.data)).not.toContain(created.firstPassword);
  });

  it.each<[string, Record<string, unknown>, string]>([
    ['no role', { role: null }, 'Role is required.'],
    ['no category', { roleCategory: null }, 'Role category is required.'],
    ['a role not on the list', { role: 'WIZARD' }, 'Choose a role from the list.'],
    ['the e-mail of another member', { email: 'STAFF@demo.school' }, 'already exists'],
    ['an unknown supervisor', { supervisor: newId() }, 'not a staff member'],
  ])('refuses %s and stores nothing', async (_, over, message) => {
    const email = `refused-${Math.random().toString(36).slice(2)}@demo.school`;
    const input = { firstName: 'A', lastName: 'B', email, role: 'COOK', roleCategory: 'SUPPORT', ...over };
    const answer = await rig.h.gql(CREATE, { input }, rig.admin.token);
    expect(answer.errors?.[0]?.message).toContain(message);
    expect(rig.storage().db.prepare('SELECT 1 FROM credentials WHERE email = ?').get(email)).toBeUndefined();
  });
});

describe('updateNonTeachingStaff supervision', () => {
  it('keeps supervisor and reports consistent on both sides, teachers included', async () => {
    const boss = await newMember();
    const worker = await newMember();
    const other = await newMember();
    // The worker joins the boss's team from the boss's side.
    let answer = await rig.h.gql(
      UPDATE,
      { input: { id: boss.id, subordinates: [worker.id, other.id] } },
      rig.admin.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(rig.record('non_teaching_staff', worker.id)?.data.supervisorId).toBe(boss.id);

    // The worker then picks a teacher as supervisor: they leave the boss's team.
    answer = await rig.h.gql(UPDATE, { input: { id: worker.id, supervisor: rig.demo.teacherIds[0] } }, rig.admin.token);
    expect(answer.data.updateNonTeachingStaff.supervisor).toEqual({ id: rig.demo.teacherIds[0], staffType: 'Teacher' });
    expect(rig.record('non_teaching_staff', boss.id)?.data.subordinateIds).toEqual([other.id]);

    // Choosing one's own report as supervisor takes them off the team.
    answer = await rig.h.gql(
      UPDATE,
      { input: { id: boss.id, supervisor: other.id, subordinates: [other.id] } },
      rig.admin.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(rig.record('non_teaching_staff', boss.id)?.data).toMatchObject({
      supervisorId: other.id,
      subordinateIds: [],
    });
    expect(rig.record('non_teaching_staff', other.id)?.data).toMatchObject({
      supervisorId: null,
      subordinateIds: [boss.id],
    });
  });

  it.each<[string, (id: string) => Record<string, unknown>, string]>([
    ['oneself as supervisor', (id) => ({ supervisor: id }), 'Nobody can supervise themself.'],
    ['oneself as a report', (id) => ({ subordinates: [id] }), 'Nobody can supervise themself.'],
    ['an unknown report', () => ({ subordinates: [newId()] }), 'A direct report is not a staff member of your school.'],
    ['a shift not on the list', () => ({ shift: 'DAWN' }), 'Choose a shift from the list.'],
  ])('refuses %s', async (_, change, message) => {
    const member = await newMember();
    const answer = await rig.h.gql(UPDATE, { input: { id: member.id, ...change(member.id) } }, rig.admin.token);
    expect(answer.errors?.[0]?.message).toBe(message);
    expect(rig.record('non_teaching_staff', member.id)?.data.supervisorId ?? null).toBeNull();
  });

  it('keeps demo values that predate the lists when another field changes, and gives equipment ids', async () => {
    const answer = await rig.h.gql(
      UPDATE,
      {
        input: {
          id: rig.demo.staffIds[1],
          assignedEquipment: [{ name: ' Scanner ', serialNumber: 'S1' }, { name: '' }],
        },
      },
      rig.admin.token,
    );
    expect(answer.errors).toBeUndefined();
    const items = answer.data.updateNonTeachingStaff.assignedEquipment;
    expect(items).toEqual([{ id: expect.stringMatching(/^[0-9a-f]{24}$/), name: 'Scanner', serialNumber: 'S1' }]);
  });
});

describe('removeStaffMember', () => {
  it('ends the account and the teaching links, keeps the record, and tells the class teachers', async () => {
    const removed = await rig.h.signIn('teacher2');
    const section = rig.demo.classSectionIds[5];
    await rig.h.gql(
      'mutation($input: UpdateTeacherInput!) { updateTeacher(input: $input) { id } }',
      {
        input: { id: removed.id, class: section },
      },
      rig.admin.token,
    );
    const { schoolId } = rig.demo;
    const dutyId = newId();
    rig.storage().saveDocument('staff_duties', dutyId, schoolId, { schoolId, staffId: removed.id, title: 'Gate' });
    const assignmentId = newId();
    rig.storage().saveDocument('subject_assignments', assignmentId, schoolId, {
      schoolId,
      subjectId: rig.demo.subjectIds[0],
      teacherId: removed.id,
      classes: [0],
    });
    const otherSection = rig.demo.classSectionIds[0];
    const leader = rig.record('class_sections', otherSection)?.data.classTeacherId as string;
    const timetableId = newId();
    const lesson = (who: string) => ({ event: 'Lesson', subject: rig.demo.subjectIds[0], teacher: who });
    rig.storage().saveDocument('timetables', timetableId, schoolId, {
      schoolId,
      classId: otherSection,
      constraints: [{ day: 'MONDAY', periods: [{ events: [lesson(removed.id), lesson(leader)] }] }],
    });

    const answer = await rig.h.gql(REMOVE, { id: removed.id }, rig.admin.token);
    expect(answer.data.removeStaffMember.success).toBe(true);

    const kept = rig.record('teachers', removed.id);
    expect(kept?.deleted).toBe(false);
    expect(kept?.data.isActive).toBe(false);
    expect(rig.record('class_sections', section)?.data.classTeacherId ?? null).toBeNull();
    expect(rig.record('staff_duties', dutyId)?.deleted).toBe(true);
    expect(rig.record('subject_assignments', assignmentId)?.deleted).toBe(true);
    const events = (
      rig.record('timetables', timetableId)?.data.constraints as Array<{
        periods: Array<{ events: Array<{ teacher: string }> }>;
      }>
    )[0].periods[0].events;
    expect(events.map((e) => e.teacher)).toEqual([leader]);
    const told = rig
      .storage()
      .db.prepare('SELECT title FROM notification_feed WHERE recipient_id = ?')
      .all(leader) as Array<{ title: string }>;
    expect(told.map((n) => n.title)).toContain('Lessons taken off the timetable');

    const signIn = await teacherSignIn('teacher2@demo.school', DEMO_PASSWORDS.teacher);
    expect(signIn.data?.teacherLogin).toBeFalsy();
    expect(signIn.errors?.[0]?.message).toBe('This account is no longer active.');
    // The removed teacher's existing session ends too.
    const pull = pullDoc('getSubjectChanges');
    const after = await rig.h.gql(pull, { input: { storeName: 'subjects', limit: 50 } }, removed.token);
    expect(after.errors?.[0]?.extensions?.code).toBe('UNAUTHENTICATED');

    const again = await rig.h.gql(REMOVE, { id: removed.id }, rig.admin.token);
    expect(again.data.removeStaffMember).toEqual({ success: false, message: 'This staff member was already removed.' });
  });

  it('refuses a teacher, and an unknown id', async () => {
    const member = await newMember();
    for (const [query, variables] of [
      [REMOVE, { id: member.id }],
      [DETAIL, { id: member.id }],
      [
        CREATE,
        { input: { firstName: 'A', lastName: 'B', email: 'x@demo.school', role: 'COOK', roleCategory: 'SUPPORT' } },
      ],
      [UPDATE, { input: { id: member.id, shift: 'NIGHT' } }],
    ] as const) {
      const answer = await rig.h.gql(query, variables, rig.teacher.token);
      expect(answer.errors?.[0]?.extensions?.code).toBe('FORBIDDEN');
    }
    expect(rig.record('non_teaching_staff', member.id)?.data.isActive).toBe(true);
    const unknown = await rig.h.gql(REMOVE, { id: newId() }, rig.admin.token);
    expect(unknown.errors?.[0]?.extensions?.code).toBe('NOT_FOUND');
  });
});
