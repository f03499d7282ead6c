import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { codeOf, pullDoc, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { recordParentSignal } from '../../grades/index.js';
import { ANNOUNCEMENT_DELIVERY } from '../announcements.js';

const EVENT =
  'id title description category type startDate endDate startTime endTime location color importance image isRecurring audience term { id name } school { id } ref createdBy';
const ANNOUNCEMENT = 'id school { id } title message priority expiresAt isActive createdAt updatedAt';
const Q = {
  createEvent: `mutation($input: CreateEventInput!) { createEvent(input: $input) { ${EVENT} } }`,
  updateEvent: `mutation($input: UpdateEventInput!) { updateEvent(input: $input) { ${EVENT} } }`,
  deleteEvent: `mutation($id: ID!) { deleteEvent(id: $id) { success message id } }`,
  create: `mutation($input: CreateAnnouncementInput!) { createAnnouncement(input: $input) { ${ANNOUNCEMENT} } }`,
  update: `mutation($input: UpdateAnnouncementInput!) { updateAnnouncement(input: $input) { ${ANNOUNCEMENT} } }`,
  remove: `mutation($id: ID!) { deleteAnnouncement(id: $id) { success message id } }`,
  reach: `{ parentSignalsList { kind itemId parents opened acknowledged requiresAcknowledgement } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;
let termId: string;

const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown> = {}, token = admin.token) =>
  h.gql(query, variables, token);
const eventInput = (fields: Record<string, unknown> = {}) => ({
  title: 'PTA meeting',
  description: '',
  category: 'ADMINISTRATIVE',
  type: 'MEETING',
  startDate: '2026-03-05T00:00:00.000Z',
  endDate: '2026-03-05T00:00:00.000Z',
  startTime: '2026-03-05T09:00:00.000Z',
  audience: ['ADMIN', 'TEACHER'],
  ...fields,
});
const announcementInput = (fields: Record<string, unknown> = {}) => ({
  title: 'Mid-term break',
  message: 'School closes on Friday.',
  priority: 'HIGH',
  expiresAt: null,
  isActive: true,
  ...fields,
});
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 }).items;
const push = (field: string, storeName: string, change: Record<string, unknown>, token = admin.token) =>
  gql(pushDoc(field), { input: { storeName, changes: [{ changeId: `c-${Math.random()}`, ...change }] } }, token);
const firstConflict = (answer: { data: Record<string, { conflicts: Array<{ kind: string; reason: string }> }> }) =>
  Object.values(answer.data)[0].conflicts[0];

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
  termId = h.server.demo!.termIds[1];
});
afterAll(() => h.close());

describe('events', () => {
  it('creates an event with its term named and the title as the empty description, then updates it', async () => {
    const created = (await gql(Q.createEvent, { input: eventInput({ term: termId, school: schoolId }) })).data
      .createEvent;
    expect(created).toMatchObject({
      title: 'PTA meeting',
      description: 'PTA meeting',
      importance: 'NORMAL',
      isRecurring: false,
      term: { id: termId },
      school: { id: schoolId },
      createdBy: { model: 'School' },
    });
    expect(created.term.name).toBeTruthy();
    const updated = (await gql(Q.updateEvent, { input: { ...eventInput({ title: 'Open day' }), id: created.id } })).data
      .updateEvent;
    expect(updated).toMatchObject({ id: created.id, title: 'Open day', term: null });
  });

  it.each([
    ['an end before the start', { endDate: '2026-03-04T00:00:00.000Z' }, 'The end date is before the start date'],
    ['no audience', { audience: [] }, 'Choose at least one audience'],
    ['a blank title', { title: '  ' }, 'Title is required'],
    ['no start date', { startDate: 'soon' }, 'Start and end dates are required'],
    ['the exams’ own category', { category: 'ASSESSMENT' }, 'Assessment entries are made by the exams.'],
    ['an image address that runs script', { image: 'javascript:alert(1)' }, 'The image must be a web address.'],
  ])('refuses %s and stores nothing', async (_case, fields, message) => {
    const before = live('events').length;
    const answer = await gql(Q.createEvent, { input: eventInput(fields) });
    expect(answer.errors?.[0]).toMatchObject({ message, extensions: { code: 'BAD_USER_INPUT' } });
    expect(live('events')).toHaveLength(before);
  });

  it("keeps an exam entry's category when edited and refuses to delete it", async () => {
    const entry = makeRecord(storage(), schoolId, 'events', {
      ...eventInput({ title: 'Mock exams', category: 'ASSESSMENT', type: 'EXAM' }),
      ref: { id: 'exam-1', model: 'Exam' },
    });
    const updated = await gql(Q.updateEvent, {
      input: { ...eventInput({ title: 'Mock exams', category: 'ASSESSMENT', type: 'EXAM' }), id: entry.id },
    });
    expect(updated.data.updateEvent).toMatchObject({ category: 'ASSESSMENT', ref: { model: 'Exam' } });
    const refused = await gql(Q.deleteEvent, { id: entry.id });
    expect(refused.errors?.[0]?.message).toBe('This event belongs to an exam. Delete the exam instead.');
    expect(storage().getRecord('events', entry.id)!.deleted).toBe(false);
  });

  it('deletes an event, and answers NOT_FOUND for it afterwards', async () => {
    const { id } = (await gql(Q.createEvent, { input: eventInput() })).data.createEvent;
    expect((await gql(Q.deleteEvent, { id })).data.deleteEvent).toMatchObject({ success: true, id });
    expect(codeOf(await gql(Q.deleteEvent, { id }))).toBe('NOT_FOUND');
  });

  it.each([
    ['create', Q.createEvent, () => ({ input: eventInput() })],
    ['delete', Q.deleteEvent, () => ({ id: live('events')[0].id })],
    ['announce', Q.create, () => ({ input: announcementInput() })],
  ])('refuses a teacher who tries to %s', async (_case, query, variables) => {
    expect(codeOf(await gql(query, variables(), teacher.token))).toBe('FORBIDDEN');
  });

  it("refuses a teacher's push of an event, and the administrator's of an owner or a broken event", async () => {
    const own = { operation: 'create', tempId: `local_${Date.now()}_t`, data: eventInput() };
    expect(firstConflict(await push('syncTeacherEvent', 'events', own, teacher.token))).toMatchObject({
      kind: 'REJECTED',
    });
    const refusals = [
      { ...own, data: eventInput({ ref: { id: 'nothing', model: 'Exam' } }) },
      { ...own, data: eventInput({ audience: [] }) },
      { ...own, data: eventInput({ endDate: '2026-01-01T00:00:00.000Z' }) },
    ];
    for (const change of refusals) {
      expect(
        firstConflict(await push('syncEvent', 'events', { ...change, tempId: `local_${Math.random()}` })),
      ).toMatchObject({
        kind: 'REJECTED',
      });
    }
    const taken = await push('syncEvent', 'events', {
      ...own,
      data: eventInput({ createdBy: { id: 'someone', model: 'Teacher' } }),
    });
    const id = taken.data.syncEvent.idMappings[0].realId;
    expect(storage().getRecord('events', id)!.data.createdBy).toEqual({ id: admin.id, model: 'School' });
  });
});

describe('announcements', () => {
  it('keeps the confirmation, reminders and event on its side and never answers them', async () => {
    const event = (await gql(Q.createEvent, { input: eventInput() })).data.createEvent;
    const created = (
      await gql(Q.create, {
        input: announcementInput({
          school: schoolId,
          requiresAcknowledgement: true,
          acknowledgeBy: '2026-03-10',
          reminderDays: [5, 2],
          event: event.id,
        }),
      })
    ).data.createAnnouncement;
    expect(created).toMatchObject({ title: 'Mid-term break', priority: 'HIGH', school: { id: schoolId } });
    expect(storage().getRecord(ANNOUNCEMENT_DELIVERY, created.id)!.data).toMatchObject({
      requiresAcknowledgement: true,
      acknowledgeBy: '2026-03-10',
      reminderDays: [5, 2],
      event: event.id,
    });
    const stored = storage().getRecord('announcements', created.id)!.data;
    for (const field of ['requiresAcknowledgement', 'acknowledgeBy', 'reminderDays', 'event'])
      expect(stored).not.toHaveProperty(field);
    const asked = await gql(
      `mutation($input: CreateAnnouncementInput!) { createAnnouncement(input: $input) { id reminderDays } }`,
      {
        input: announcementInput(),
      },
    );
    expect(codeOf(asked)).toBe('GRAPHQL_VALIDATION_FAILED');
    const pulled = await gql(pullDoc('getAnnouncementChanges', 'id title message priority createdBy'), {
      input: { storeName: 'announcements', limit: 500 },
    });
    const item = pulled.data.getAnnouncementChanges.items.find((i: { id: string }) => i.id === created.id);
    expect(item).toMatchObject({ title: 'Mid-term break', createdBy: { model: 'School' } });

    // An edit that leaves the confirmation alone keeps it; unticking clears the date and reminders.
    await gql(Q.update, { input: { ...announcementInput({ title: 'Renamed' }), id: created.id } });
    expect(storage().getRecord(ANNOUNCEMENT_DELIVERY, created.id)!.data.requiresAcknowledgement).toBe(true);
    await gql(Q.update, {
      input: { ...announcementInput(), id: created.id, requiresAcknowledgement: false, acknowledgeBy: null },
    });
    expect(storage().getRecord(ANNOUNCEMENT_DELIVERY, created.id)!.data).toMatchObject({
      requiresAcknowledgement: false,
      acknowledgeBy: null,
      reminderDays: [],
    });
  });

  it('creates an offline announcement updated online before its push, and the push then finds it', async () => {
    const tempId = `local_${Date.now()}_ab12cd34`;
    const upserted = (await gql(Q.update, { input: { ...announcementInput({ title: 'Sports day' }), id: tempId } }))
      .data.updateAnnouncement;
    expect(upserted.id).not.toBe(tempId);
    const again = (await gql(Q.update, { input: { ...announcementInput({ title: 'Sports day!' }), id: tempId } })).data
      .updateAnnouncement;
    expect(again.id).toBe(upserted.id);
    const pushed = await push('syncAnnouncement', 'announcements', {
      operation: 'create',
      tempId,
      id: tempId,
      data: { ...announcementInput({ title: 'Sports day' }), id: tempId, school: schoolId },
    });
    expect(pushed.data.syncAnnouncement.idMappings).toEqual([{ tempId, realId: upserted.id }]);
    expect(live('announcements').filter((a) => a.data.title === 'Sports day')).toHaveLength(1);
    expect(codeOf(await gql(Q.update, { input: { ...announcementInput(), id: 'not-a-local-id' } }))).toBe('NOT_FOUND');
  });

  it.each([
    ["another school's id", { school: 'another-school' }, 'FORBIDDEN'],
    ['a priority outside the four', { priority: 'CRITICAL' }, 'BAD_USER_INPUT'],
    ['a reminder on day 0', { requiresAcknowledgement: true, reminderDays: [0, 2] }, 'BAD_USER_INPUT'],
    ['a reminder on day 31', { requiresAcknowledgement: true, reminderDays: [31] }, 'BAD_USER_INPUT'],
    ['five reminders', { requiresAcknowledgement: true, reminderDays: [1, 2, 3, 4, 5] }, 'BAD_USER_INPUT'],
    ['an empty message', { message: '   ' }, 'BAD_USER_INPUT'],
    ['a 201-character title', { title: 'x'.repeat(201) }, 'BAD_USER_INPUT'],
    ["another school's event", { event: 'EVENT-OF-OTHER' }, 'NOT_FOUND'],
  ])('refuses %s and stores nothing', async (_case, fields, code) => {
    makeRecord(storage(), 'another-school', 'events', { id: 'EVENT-OF-OTHER' });
    const before = live('announcements').length;
    expect(codeOf(await gql(Q.create, { input: announcementInput(fields) }))).toBe(code);
    expect(live('announcements')).toHaveLength(before);
  });

  it("refuses a push that sets the server's fields, and deletes online", async () => {
    const refused = await push('syncAnnouncement', 'announcements', {
      operation: 'create',
      tempId: `local_${Date.now()}_zz`,
      data: { ...announcementInput(), requiresAcknowledgement: true },
    });
    expect(firstConflict(refused)).toMatchObject({ kind: 'REJECTED' });
    const { id } = (await gql(Q.create, { input: announcementInput() })).data.createAnnouncement;
    expect((await gql(Q.remove, { id })).data.deleteAnnouncement).toMatchObject({ success: true });
    expect(storage().getRecord('announcements', id)!.deleted).toBe(true);
  });

  it("reports how far an announcement reached the school's parents", async () => {
    const { id } = (
      await gql(Q.create, { input: announcementInput({ requiresAcknowledgement: true, reminderDays: [2] }) })
    ).data.createAnnouncement;
    const [first, second] = h.server.demo!.parentIds;
    const now = Date.now();
    recordParentSignal(h.server.services, { kind: 'ANNOUNCEMENT', itemId: id, parentId: first, opened: true }, now);
    recordParentSignal(
      h.server.services,
      { kind: 'ANNOUNCEMENT', itemId: id, parentId: second, acknowledged: true },
      now,
    );
    const row = (await gql(Q.reach)).data.parentSignalsList.find((r: { itemId: string }) => r.itemId === id);
    expect(row).toEqual({
      kind: 'ANNOUNCEMENT',
      itemId: id,
      parents: h.server.demo!.parentIds.length,
      opened: 2,
      acknowledged: 1,
      requiresAcknowledgement: true,
    });
  });
});
