import { describe, expect, it } from 'vitest';
import { pushDoc } from '../../../testing/harness.js';

import { staffTestSetup } from './staffTestSetup.js';

const rig = staffTestSetup();
const outbox = (to: string) =>
  rig.storage().db.prepare('SELECT subject, body FROM outbox WHERE to_addr = ? ORDER BY created_ms').all(to) as Array<{
    subject: string;
    body: string;
  }>;

const CREATE = `mutation($input: CreateTeacherInput!) {
  createTeacher(input: $input) { id firstName lastName email department status firstPassword }
}`;
const UPDATE = `mutation($input: UpdateTeacherInput!) { updateTeacher(input: $input) { id email permissions } }`;
const DETAIL = `query($id: ID!) { teacher(id: $id) {
  id firstName permissions school { id name } class { id section class { id name } }
  subjects { id classes subject { id name } } availability { id } pushSubscriptions { endpoint }
} }`;
const STATUS = 'query($id: ID!) { staffEmailStatus(staffId: $id) { staffId email verified verifiedAt lastSentAt } }';
const SEND = 'mutation($id: ID!) { sendStaffVerificationEmail(staffId: $id) { email verified lastSentAt } }';

const signIn = (email: string, password: string) =>
  rig.h.gql('mutation($e: String!, $p: String!) { teacherLogin(email: $e, password: $p) { token } }', {
    e: email,
    p: password,
  });

describe('createTeacher', () => {
  it('creates the account with a one-time first password and the subject assignments', async () => {
    const input = {
      firstName: 'Ngozi',
      lastName: 'Eze',
      email: 'ngozi.eze@demo.school',
      department: 'SCIENCES',
      salary: 0,
      subjects: [
        { id: rig.demo.subjectIds[0], classes: [0, 1] },
        { id: rig.demo.subjectIds[1], classes: [2] },
      ],
    };
    const answer = await rig.h.gql(CREATE, { input }, rig.admin.token);
    expect(answer.errors).toBeUndefined();
    const created = answer.data.createTeacher;
    expect(created).toMatchObject({ firstName: 'Ngozi', lastName: 'Eze', status: 'APPROVED' });
    expect(created.firstPassword).toMatch(/^[A-Za-z0-9]{12}$/);
    expect(created.firstPassword.toLowerCase()).not.toBe('eze');

    // The password is stored hashed and answered this once: the detail never carries it.
    expect(JSON.stringify(rig.record('teachers', created.id)?.data)).not.toContain(created.firstPassword);
    expect((await signIn('ngozi.eze@demo.school', created.firstPassword)).data?.teacherLogin?.token).toBeTruthy();
    expect((await signIn('ngozi.eze@demo.school', 'eze')).data?.teacherLogin).toBeFalsy();

    const detail = await rig.h.gql(DETAIL, { id: created.id }, rig.admin.token);
    expect(detail.errors).toBeUndefined();
    expect(detail.data.teacher.school.id).toBe(rig.demo.schoolId);
    expect(detail.data.teacher.class).toBeNull();
    expect(detail.data.teacher.pushSubscriptions).toEqual([]);
    const subjects = detail.data.teacher.subjects as Array<{ classes: number[]; subject: { id: string } }>;
    expect(subjects.map((s) => [s.subject.id, s.classes]).sort()).toEqual(
      [
        [rig.demo.subjectIds[0], [0, 1]],
        [rig.demo.subjectIds[1], [2]],
      ].sort(),
    );
  });

  it.each<[string, Record<string, unknown>, string]>([
    ['a duplicate e-mail in other capitals', { email: ' Teacher1@Demo.School ' }, 'already exists'],
    ['names of spaces only', { firstName: '   ' }, 'First and last name are required.'],
    ['a negative salary', { salary: -5 }, 'The salary must be a number of 0 or more.'],
    ['the same subject twice', { subjects: [{ id: 'x' }, { id: 'x' }] }, 'more than once'],
  ])('refuses %s and stores nothing', async (_, over, message) => {
    const email = `refused-${Math.random().toString(36).slice(2)}@demo.school`;
    const answer = await rig.h.gql(
      CREATE,
      { input: { firstName: 'A', lastName: 'B', email, ...over } },
      rig.admin.token,
    );
    expect(answer.errors?.[0]?.message).toContain(message);
    expect(rig.storage().db.prepare('SELECT 1 FROM credentials WHERE email = ?').get(email)).toBeUndefined();
  });
});

describe('updateTeacher by the administrator', () => {
  it('makes a teacher class teacher of a section led by another, who loses it, with the previous section', async () => {
    const [mover, previousLeader] = [rig.demo.teacherIds[2], rig.demo.teacherIds[3]];
    const [ownSection, target] = [rig.demo.classSectionIds[2], rig.demo.classSectionIds[3]];
    const answer = await rig.h.gql(UPDATE, { input: { id: mover, class: target } }, rig.admin.token);
    expect(answer.errors).toBeUndefined();
    expect(rig.record('class_sections', target)?.data.classTeacherId).toBe(mover);
    expect(rig.record('class_sections', ownSection)?.data.classTeacherId ?? null).toBeNull();
    expect(rig.record('teachers', mover)?.data.classSectionId).toBe(target);
    expect(rig.record('teachers', previousLeader)?.data.classSectionId ?? null).toBeNull();

    const detail = await rig.h.gql(DETAIL, { id: mover }, rig.admin.token);
    expect(detail.data.teacher.class.id).toBe(target);

    await rig.h.gql(UPDATE, { input: { id: mover, class: null } }, rig.admin.token);
    expect(rig.record('class_sections', target)?.data.classTeacherId ?? null).toBeNull();
    expect(rig.record('teachers', mover)?.data.classSectionId ?? null).toBeNull();
  });

  it.each<[string, unknown, string[] | string]>([
    ['lower-case keys are stored upper-cased, once', ['manage_students', 'MANAGE_STUDENTS'], ['MANAGE_STUDENTS']],
    ['an unknown key is refused', ['RULE_THE_WORLD'], 'Unknown permission key: RULE_THE_WORLD.'],
  ])('permissions: %s', async (_, permissions, expected) => {
    const id = rig.demo.teacherIds[4];
    const answer = await rig.h.gql(UPDATE, { input: { id, permissions } }, rig.admin.token);
    if (typeof expected === 'string') expect(answer.errors?.[0]?.message).toBe(expected);
    else expect(answer.data.updateTeacher.permissions).toEqual(expected);
  });

  it('refuses an e-mail another teacher uses, and moves the sign-in with a free one', async () => {
    const id = rig.demo.teacherIds[1];
    const taken = await rig.h.gql(UPDATE, { input: { id, email: 'teacher1@demo.school' } }, rig.admin.token);
    expect(taken.errors?.[0]?.message).toContain('already exists');
    const moved = await rig.h.gql(UPDATE, { input: { id, email: 'New.Address@Demo.School' } }, rig.admin.token);
    expect(moved.data.updateTeacher.email).toBe('new.address@demo.school');
    expect(rig.storage().db.prepare('SELECT email FROM credentials WHERE user_id = ?').get(id)).toEqual({
      email: 'new.address@demo.school',
    });
  });

  it('answers NOT_FOUND for an id that is no teacher of the school', async () => {
    const answer = await rig.h.gql(UPDATE, { input: { id: rig.demo.studentIds[0], firstName: 'X' } }, rig.admin.token);
    expect(answer.errors?.[0]?.extensions?.code).toBe('NOT_FOUND');
    expect((await rig.h.gql(DETAIL, { id: rig.demo.studentIds[0] }, rig.admin.token)).data.teacher).toBeNull();
  });
});

describe('what a teacher may not do', () => {
  it.each<[string, string, () => Record<string, unknown>]>([
    ['createTeacher', CREATE, () => ({ input: { firstName: 'A', lastName: 'B', email: 'ab@demo.school' } })],
    ['teacher', DETAIL, () => ({ id: rig.teacher.id })],
    ['staffEmailStatus', STATUS, () => ({ id: rig.teacher.id })],
    ['sendStaffVerificationEmail', SEND, () => ({ id: rig.teacher.id })],
    ['updateTeacher of another teacher', UPDATE, () => ({ input: { id: rig.demo.teacherIds[1], firstName: 'X' } })],
    [
      'updateTeacher of their own permissions',
      UPDATE,
      () => ({ input: { id: rig.teacher.id, permissions: ['EDIT_RESULTS'] } }),
    ],
    ['updateTeacher of their own class', UPDATE, () => ({ input: { class: rig.demo.classSectionIds[11] } })],
  ])('%s is FORBIDDEN', async (_, document, variables) => {
    const answer = await rig.h.gql(document, variables(), rig.teacher.token);
    expect(answer.errors?.[0]?.extensions?.code).toBe('FORBIDDEN');
  });

  it('a teacher still changes their own profile', async () => {
    const keys = rig.record('teachers', rig.teacher.id)?.data.permissions ?? [];
    const answer = await rig.h.gql(UPDATE, { input: { phone: '0800 000 0000' } }, rig.teacher.token);
    expect(answer.errors).toBeUndefined();
    expect(rig.record('teachers', rig.teacher.id)?.data.phone).toBe('0800 000 0000');
    expect(rig.record('teachers', rig.teacher.id)?.data.permissions ?? []).toEqual(keys);
  });
});

describe('staff e-mail confirmation', () => {
  it('sends a link, stamps lastSentAt, and the opened link confirms the address', async () => {
    const id = rig.demo.teacherIds[6];
    const email = String(rig.record('teachers', id)?.data.email);
    const before = await rig.h.gql(STATUS, { id }, rig.admin.token);
    expect(before.data.staffEmailStatus).toMatchObject({ verified: false, lastSentAt: null, email });

    const sent = await rig.h.gql(SEND, { id }, rig.admin.token);
    expect(sent.data.sendStaffVerificationEmail.lastSentAt).toBeTruthy();
    const mail = outbox(email).at(-1)!;
    const link = /(http\S+staff-email\/confirm\?token=\w+)/.exec(mail.body)?.[1];
    expect(link).toBeTruthy();

    // A made-up token confirms nothing.
    expect((await fetch(`${rig.h.url}/staff-email/confirm?token=${'0'.repeat(48)}`)).status).toBe(404);
    expect((await fetch(link!)).status).toBe(200);
    const after = await rig.h.gql(STATUS, { id }, rig.admin.token);
    expect(after.data.staffEmailStatus).toMatchObject({ verified: true, email });
    expect(after.data.staffEmailStatus.verifiedAt).toBeTruthy();
    // A link works once.
    expect((await fetch(link!)).status).toBe(404);
  });
});

describe('the teachers push', () => {
  let changes = 0;
  const push = (token: string, data: Record<string, unknown>, id: string | null = null) =>
    rig.h.gql(
      pushDoc(token === rig.teacher.token ? 'syncTeacherProfile' : 'syncTeacher'),
      {
        input: {
          storeName: 'teachers',
          changes: [
            {
              changeId: `teacher-push-${++changes}`,
              id,
              tempId: id ? null : `tch_${changes}_abcdef`,
              operation: id ? 'update' : 'create',
              data,
            },
          ],
        },
      },
      token,
    );
  const conflict = (answer: Awaited<ReturnType<typeof push>>) =>
    (answer.data?.syncTeacher ?? answer.data?.syncTeacherProfile)?.conflicts?.[0]?.reason;

  it('creates the account of a teacher made offline and e-mails the first password', async () => {
    const answer = await push(rig.admin.token, {
      firstName: 'Offline',
      lastName: 'Made',
      email: 'Offline.Made@demo.school',
    });
    expect(answer.data.syncTeacher.conflicts).toEqual([]);
    const id = answer.data.syncTeacher.idMappings[0].realId as string;
    expect(rig.record('teachers', id)?.data).toMatchObject({ email: 'offline.made@demo.school', status: 'APPROVED' });
    const mail = outbox('offline.made@demo.school').at(-1)!;
    const password = /first password (\S+),/.exec(mail.body)?.[1];
    expect((await signIn('offline.made@demo.school', password!)).data?.teacherLogin?.token).toBeTruthy();
  });

  it.each<[string, () => string, Record<string, unknown>, string]>([
    [
      'blank names',
      () => rig.admin.token,
      { firstName: ' ', lastName: 'X', email: 'blank@demo.school' },
      'First and last name',
    ],
    ['a blank e-mail', () => rig.admin.token, { firstName: 'A', lastName: 'X', email: '  ' }, 'Email is required.'],
    ['an unknown key', () => rig.admin.token, { permissions: ['NOPE'] }, 'Unknown permission key'],
    ['a status', () => rig.admin.token, { status: 'DISAPPROVED' }, 'status'],
    ['a teacher setting permissions', () => rig.teacher.token, { permissions: ['EDIT_RESULTS'] }, 'permissions'],
  ])('refuses %s', async (_, token, data, reason) => {
    const id = data.firstName ? null : token() === rig.teacher.token ? rig.teacher.id : rig.demo.teacherIds[7];
    expect(conflict(await push(token(), data, id))).toContain(reason);
  });

  it('lets the administrator push permission keys, stored upper-cased', async () => {
    const id = rig.demo.teacherIds[7];
    const answer = await push(rig.admin.token, { permissions: ['monitor_attendance'] }, id);
    expect(answer.data.syncTeacher.conflicts).toEqual([]);
    expect(rig.record('teachers', id)?.data.permissions).toEqual(['MONITOR_ATTENDANCE']);
  });
});
