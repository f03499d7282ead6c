import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { DemoSchool } from '../../../seed/demo.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { schoolDayOf, weekdayOfKey } from '../../../shared/schoolDay.js';

let h: Harness;
let demo: DemoSchool;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };

const ITEM = `id kind group title status overdue escalationLevel canMarkDone resolvedHow dueAt
  target { kind id } owner { id name isAdmin } ownerSetByHand dueSetByHand
  escalationPath { level label reached } history { action byName text }`;
const ROOM = `query($refresh: Boolean) { opsRoom(refresh: $refresh) {
  enabled isSchoolDay summary { open overdue escalated fixedToday notDoneInTime }
  live { registersTotal staffAway } groups { key open overdue } items { ${ITEM} } } }`;
const MINE = `{ myOpsItems { ${ITEM} } }`;
const UPDATE = `mutation($id: ID!, $input: UpdateOpsItemInput!) { updateOpsItem(id: $id, input: $input) { ${ITEM} } }`;
const NOTE = `mutation($id: ID!, $text: String!, $inProgress: Boolean) { addOpsItemNote(id: $id, text: $text, inProgress: $inProgress) { ${ITEM} } }`;
const RESOLVE = `mutation($id: ID!, $note: String) { resolveOpsItem(id: $id, note: $note) { ${ITEM} } }`;
const DISMISS = `mutation($id: ID!, $note: String!) { dismissOpsItem(id: $id, note: $note) { ${ITEM} } }`;
const REOPEN = `mutation($id: ID!) { reopenOpsItem(id: $id) { ${ITEM} } }`;
const CLOSED = `{ opsItems(limit: 100) { ${ITEM} } }`;

const lagos = (dateKey: string, clock: string) => Date.parse(`${dateKey}T${clock}:00+01:00`);
const storage = () => h.server.services.storage;

/** A weekday of the current term that is a school day, from today on where the term still has one. */
function schoolDay(): string {
  const today = new Date().toISOString().slice(0, 10);
  const keys = Array.from({ length: 60 }, (_, i) => new Date(Date.parse(today) + (i - 20) * 86_400_000))
    .map((d) => d.toISOString().slice(0, 10))
    .filter((key) => schoolDayOf(storage(), demo.schoolId, key).isSchoolDay);
  return keys.find((key) => key >= today) ?? keys.at(-1)!;
}

async function openTestItem(body: Record<string, unknown>): Promise<string> {
  const res = await fetch(`${h.server.controlUrl}/__test/ops-item`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ schoolId: demo.schoolId, ...body }),
  });
  const answer = (await res.json()) as { id?: string; error?: string };
  if (!answer.id) throw new Error(answer.error);
  return answer.id;
}

const room = async (refresh = false) => {
  const res = await h.gql(ROOM, { refresh }, admin.token);
  if (res.errors) throw new Error(res.errors[0].message);
  return res.data.opsRoom;
};

beforeAll(async () => {
  h = await startHarness();
  demo = h.server.demo!;
  [admin, teacher1, teacher2] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
});
afterAll(async () => {
  await h?.close();
});

describe("the demo school's day", () => {
  it('lists the seeded items by group, with the overdue registers and the one passed on', async () => {
    const opsRoom = await room();
    expect(opsRoom.enabled).toBe(true);
    const kinds = opsRoom.items.map((i: { kind: string }) => i.kind).sort();
    // The teacher away today has the day's cover plan waiting too.
    expect(kinds).toEqual(['CLASS_ATTENDANCE', 'CLASS_ATTENDANCE', 'COVER', 'COVER', 'COVER_PLAN', 'STAFF_PENDING']);
    const registers = opsRoom.items.filter((i: { kind: string }) => i.kind === 'CLASS_ATTENDANCE');
    expect(registers.every((i: { overdue: boolean }) => i.overdue)).toBe(true);
    expect(registers.map((i: { escalationLevel: number }) => i.escalationLevel).sort()).toEqual([0, 1]);
    expect(opsRoom.groups.find((g: { key: string }) => g.key === 'ATTENDANCE')).toMatchObject({ open: 2, overdue: 2 });
    expect(opsRoom.summary).toMatchObject({ open: 6, escalated: 1, notDoneInTime: 1 });
    const closed = await h.gql(CLOSED, {}, admin.token);
    expect(closed.data.opsItems.map((i: { status: string }) => i.status).sort()).toEqual([
      'DISMISSED',
      'EXPIRED',
      'RESOLVED',
    ]);
  });

  it('gives each teacher their own items only, and keeps the ops room to the administrator', async () => {
    const mine = await h.gql(MINE, {}, teacher1.token);
    expect(mine.data.myOpsItems).toHaveLength(1);
    expect(mine.data.myOpsItems[0]).toMatchObject({ kind: 'CLASS_ATTENDANCE', owner: { id: teacher1.id } });
    expect(codeOf(await h.gql(ROOM, {}, teacher1.token))).toBe('FORBIDDEN');
    expect(codeOf(await h.gql(ROOM, {}, null))).toBe('UNAUTHENTICATED');
  });
});

describe('changes by hand', () => {
  let registerId: string;
  let chore: string;
  beforeAll(async () => {
    registerId = (await h.gql(MINE, {}, teacher1.token)).data.myOpsItems[0].id;
    chore = await openTestItem({ kind: 'MAINTENANCE', target: { kind: 'MAINTENANCE' }, ownerId: teacher1.id });
  });

  it.each([
    [
      'another teacher adds a note',
      () => h.gql(NOTE, { id: registerId, text: 'Done it' }, teacher2.token),
      'FORBIDDEN',
    ],
    [
      'the owner changes the owner',
      () => h.gql(UPDATE, { id: registerId, input: { toAdmin: true } }, teacher1.token),
      'FORBIDDEN',
    ],
    [
      'the owner moves the deadline',
      () => h.gql(UPDATE, { id: registerId, input: { dueAt: new Date().toISOString() } }, teacher1.token),
      'FORBIDDEN',
    ],
    [
      'the owner closes it unfixed',
      () => h.gql(DISMISS, { id: registerId, note: 'No need' }, teacher1.token),
      'FORBIDDEN',
    ],
    [
      'two changes at once',
      () => h.gql(UPDATE, { id: registerId, input: { toAdmin: true, inProgress: true } }, admin.token),
      'BAD_USER_INPUT',
    ],
    [
      'an unreadable deadline',
      () => h.gql(UPDATE, { id: registerId, input: { dueAt: 'soon' } }, admin.token),
      'BAD_USER_INPUT',
    ],
    ['a note of one letter', () => h.gql(NOTE, { id: registerId, text: ' x ' }, teacher1.token), 'BAD_USER_INPUT'],
    [
      'a register marked done by hand',
      () => h.gql(RESOLVE, { id: registerId, note: null }, admin.token),
      'BAD_USER_INPUT',
    ],
    [
      'closing unfixed without a reason',
      () => h.gql(DISMISS, { id: registerId, note: '   ' }, admin.token),
      'BAD_USER_INPUT',
    ],
    [
      'an owner who is no staff member',
      () => h.gql(UPDATE, { id: registerId, input: { ownerId: demo.studentIds[0] } }, admin.token),
      'NOT_FOUND',
    ],
    ['an unknown item', () => h.gql(NOTE, { id: 'no-such-item', text: 'Hello' }, admin.token), 'NOT_FOUND'],
  ])('refuses %s', async (_, run, code) => {
    expect(codeOf(await run())).toBe(code);
  });

  it('lets the owner note and start their item, and the administrator hand it on and move it', async () => {
    const started = await h.gql(NOTE, { id: registerId, text: ' Working on it. ', inProgress: true }, teacher1.token);
    expect(started.data.addOpsItemNote.status).toBe('IN_PROGRESS');
    expect(started.data.addOpsItemNote.history.slice(-2)).toMatchObject([
      { action: 'NOTE', text: 'Working on it.', byName: 'Grace Adebayo' },
      { action: 'STARTED', text: 'In progress' },
    ]);
    const handed = await h.gql(UPDATE, { id: registerId, input: { ownerId: teacher2.id } }, admin.token);
    expect(handed.data.updateOpsItem).toMatchObject({ owner: { id: teacher2.id }, ownerSetByHand: true });
    const due = new Date(Date.now() + 3 * 3_600_000).toISOString();
    const moved = await h.gql(UPDATE, { id: registerId, input: { dueAt: due } }, admin.token);
    expect(moved.data.updateOpsItem).toMatchObject({
      dueAt: due,
      dueSetByHand: true,
      overdue: false,
      escalationLevel: 0,
    });
    expect(moved.data.updateOpsItem.history.at(-1).action).toBe('DEADLINE');
  });

  it('marks a chore done, reopens it, closes it unfixed; a fixed record cannot be reopened', async () => {
    const done = await h.gql(RESOLVE, { id: chore, note: null }, teacher1.token);
    expect(done.data.resolveOpsItem).toMatchObject({ status: 'RESOLVED', resolvedHow: 'BY_HAND' });
    expect(codeOf(await h.gql(NOTE, { id: chore, text: 'Later' }, admin.token))).toBe('BAD_USER_INPUT');
    expect(codeOf(await h.gql(REOPEN, { id: chore }, teacher1.token))).toBe('FORBIDDEN');
    expect((await h.gql(REOPEN, { id: chore }, admin.token)).data.reopenOpsItem.status).toBe('OPEN');
    const dismissed = await h.gql(DISMISS, { id: chore, note: ' Not needed ' }, admin.token);
    expect(dismissed.data.dismissOpsItem.history.at(-1)).toMatchObject({ action: 'DISMISSED', text: 'Not needed' });
    const closed = (await h.gql(CLOSED, {}, admin.token)).data.opsItems;
    const fixed = closed.find((i: { resolvedHow: string }) => i.resolvedHow === 'FIXED');
    expect(codeOf(await h.gql(REOPEN, { id: fixed.id }, admin.token))).toBe('BAD_USER_INPUT');
  });
});

describe('the clock', () => {
  afterAll(() => h.faults({ clockMs: null }));

  it('makes an item overdue, passes it to the attendance monitors, then to the administrator, then expires it', async () => {
    const day = schoolDay();
    await h.faults({ clockMs: lagos(day, '09:00') });
    const id = await openTestItem({
      kind: 'CLASS_ATTENDANCE',
      ownerId: teacher1.id,
      dueAt: new Date(lagos(day, '09:30')).toISOString(),
    });
    const stateAt = async (clock: string) => {
      await h.faults({ clockMs: lagos(day, clock) });
      return (await h.gql(MINE, {}, teacher1.token)).data.myOpsItems.find((i: { id: string }) => i.id === id);
    };
    expect(await stateAt('09:29')).toMatchObject({ overdue: false, escalationLevel: 0 });
    expect(await stateAt('09:31')).toMatchObject({ overdue: true, escalationLevel: 0 });
    const passed = await stateAt('10:00');
    expect(passed.escalationLevel).toBe(1);
    expect(passed.escalationPath).toMatchObject([
      { level: 0, label: 'Grace Adebayo', reached: true },
      { level: 1, label: 'Attendance monitors', reached: true },
      { level: 2, label: 'Administrator', reached: false },
    ]);
    expect((await stateAt('11:00')).escalationLevel).toBe(2);
    expect((await stateAt('11:00')).history.map((l: { action: string }) => l.action)).toEqual([
      'OPENED',
      'OVERDUE',
      'ESCALATED',
      'ESCALATED',
    ]);
    await h.faults({ clockMs: lagos(day, '23:59') + 2 * 60_000 });
    const closed = (await h.gql(CLOSED, {}, admin.token)).data.opsItems.find((i: { id: string }) => i.id === id);
    expect(closed).toMatchObject({ status: 'EXPIRED', resolvedHow: 'EXPIRED' });
  });

  // Whoever reads the items first after the register is saved, the item closes and is never passed on.
  it.each([
    ['the class teacher reads their items', () => h.gql(MINE, {}, teacher1.token)],
    ['the administrator opens the room without a check', () => h.gql(ROOM, { refresh: false }, admin.token)],
    ['the administrator reads the closed items', () => h.gql(CLOSED, {}, admin.token)],
  ])('closes a register item once the register is saved: %s', async (_, read) => {
    const day = schoolDay();
    const section = demo.classSectionIds[0];
    await h.faults({ clockMs: lagos(day, '09:00') });
    const id = await openTestItem({
      kind: 'CLASS_ATTENDANCE',
      target: { kind: 'CLASS_ATTENDANCE', id: section },
      ownerId: teacher1.id,
      dueAt: new Date(lagos(day, '09:30')).toISOString(),
    });
    const student = storage()
      .listLive({ collection: 'students', schoolId: demo.schoolId, where: [], offset: 0, limit: 10_000 })
      .items.find((s) => (s.data.class as { id?: string } | undefined)?.id === section || s.data.classId === section)!;
    const taken = await h.gql(
      `mutation($input: BulkMarkAttendanceInput!) { bulkMarkAttendance(input: $input) { id } }`,
      { input: { entries: [{ student: student.id, class: section, date: day, status: 'PRESENT' }] } },
      teacher1.token,
    );
    expect(taken.errors).toBeUndefined();
    // Long past the time it would have reached the administrator.
    await h.faults({ clockMs: lagos(day, '11:00') });
    expect((await read()).errors).toBeUndefined();
    const item = (await h.gql(CLOSED, {}, admin.token)).data.opsItems.find((i: { id: string }) => i.id === id);
    expect(item).toMatchObject({ status: 'RESOLVED', resolvedHow: 'FIXED', escalationLevel: 0 });
    expect(item.history.map((l: { action: string }) => l.action)).toEqual(['OPENED', 'RESOLVED']);
    const mine = (await h.gql(MINE, {}, teacher1.token)).data.myOpsItems;
    expect(mine.find((i: { id: string }) => i.id === id)).toBeUndefined();
  });
});

describe("the server's check", () => {
  afterAll(() => h.faults({ clockMs: null }));

  it('finds registers not taken, sign-ups waiting and lessons of a teacher away, and closes what was put right', async () => {
    const day = schoolDay();
    await h.faults({ clockMs: lagos(day, '07:00') });
    const away = demo.teacherIds[6];
    const marked = await h.gql(
      `mutation($input: MarkAttendanceInput!) { markStaffAttendance(input: $input) { id } }`,
      { input: { staffId: away, status: 'ABSENT', date: `${day}T00:00:00.000Z` } },
      admin.token,
    );
    expect(marked.errors).toBeUndefined();
    const checked = await room(true);
    const items = checked.items as Array<{ kind: string; target: { kind: string; id: string }; owner: { id: string } }>;
    expect(
      items
        .filter((i) => i.kind === 'STAFF_PENDING')
        .map((i) => i.target.kind)
        .sort(),
    ).toEqual(['STAFF_PENDING', 'STAFF_PENDING_NON_TEACHING']);
    const register = items.find((i) => i.kind === 'CLASS_ATTENDANCE' && i.target.id === demo.classSectionIds[4]);
    expect(register?.owner.id).toBe(demo.teacherIds[4]);
    const covers = items.filter((i) => i.kind === 'COVER');
    const lessons = covers
      .map((i) => storage().getRecord('period_attendance', i.target.id)!.data)
      .filter((l) => l.teacherId === away);
    expect(lessons.length).toBeGreaterThan(0);
    expect(lessons.every((l) => l.day === weekdayOfKey(day) && l.date === `${day}T00:00:00.000Z`)).toBe(true);

    // The register taken: the next check closes its item.
    const student = storage()
      .listLive({ collection: 'students', schoolId: demo.schoolId, where: [], offset: 0, limit: 10_000 })
      .items.find(
        (s) =>
          (s.data.class as { id?: string } | undefined)?.id === demo.classSectionIds[4] ||
          s.data.classId === demo.classSectionIds[4],
      )!;
    const taken = await h.gql(
      `mutation($input: BulkMarkAttendanceInput!) { bulkMarkAttendance(input: $input) { id } }`,
      { input: { entries: [{ student: student.id, class: demo.classSectionIds[4], date: day, status: 'PRESENT' }] } },
      admin.token,
    );
    expect(taken.errors).toBeUndefined();
    const again = await room(true);
    expect(
      again.items.find((i: { target: { id: string } }) => i.target.id === demo.classSectionIds[4]),
    ).toBeUndefined();
    const closed = (await h.gql(CLOSED, {}, admin.token)).data.opsItems;
    expect(closed.find((i: { target: { id: string } }) => i.target.id === demo.classSectionIds[4])).toMatchObject({
      status: 'RESOLVED',
      resolvedHow: 'FIXED',
    });
    // Asking again opens nothing twice.
    expect(again.items.filter((i: { kind: string }) => i.kind === 'COVER')).toHaveLength(covers.length);
  });
});
