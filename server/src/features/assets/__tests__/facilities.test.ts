import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../../storage/ids.js';
import { pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const PROFILE = 'id name description type capacity location group status isAvailable shared features images';
const Q = {
  create: `mutation CreateFacility($input: CreateFacilityInput!) { createFacility(input: $input) { ${PROFILE} } }`,
  update: `mutation UpdateFacilityProfile($input: UpdateFacilityInput!) { updateFacility(input: $input) { ${PROFILE} } }`,
  detail: `query GetFacilityDetail($id: ID!) { facility(id: $id) { id name status school { id name }
    facilityAvailability { day availablePeriods }
    fixedBookings { day period event type class { id class { id name classNum } } teacher { id firstName } subject { id name } }
    bookings { id title startDate startTime } } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;

const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
const liveFacilities = () =>
  storage().listLive({ collection: 'facilities', schoolId, where: [], offset: 0, limit: 1000 }).items;
const byName = (name: string) => liveFacilities().find((f) => f.data.name === name);

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
});
afterAll(() => h.close());

describe('the demo school', () => {
  it('has a dozen facilities in a mix of statuses, and events booked in the hall', async () => {
    const facilities = liveFacilities().map((f) => f.data);
    expect(facilities.length).toBeGreaterThanOrEqual(12);
    const statuses = facilities.map((f) => f.status);
    expect(statuses).toEqual(expect.arrayContaining(['IN_USE', 'UNDER_MAINTENANCE', 'OPERATIONAL']));
    expect(facilities.some((f) => f.shared === true)).toBe(true);

    const hall = byName('Main Hall')!;
    const { data } = await gql(Q.detail, { id: hall.id });
    const bookings = data.facility.bookings as Array<{ title: string; startDate: string }>;
    const today = new Date().toISOString().slice(0, 10);
    // To come first, earliest first; then those past, latest first.
    const split = bookings.findIndex((b) => b.startDate < today);
    expect(split).toBeGreaterThan(0);
    const coming = bookings.slice(0, split).map((b) => b.startDate);
    expect(coming).toEqual([...coming].sort());
    expect(bookings.slice(split).every((b) => b.startDate < today)).toBe(true);
    expect(data.facility.school).toEqual({ id: schoolId, name: expect.any(String) });
  });
});

describe('creating and changing a facility', () => {
  it('keeps it in the caller’s school and changes only the fields an update sends', async () => {
    const created = await gql(Q.create, {
      input: { school: 'another-school', name: '  Drama Studio ', capacity: 0, features: ['Stage', ' Stage ', ''] },
    });
    expect(created.errors).toBeUndefined();
    const id = created.data.createFacility.id;
    expect(created.data.createFacility).toMatchObject({ name: 'Drama Studio', capacity: 0, features: ['Stage'] });
    expect(storage().getRecord('facilities', id)!.schoolId).toBe(schoolId);

    const updated = await gql(Q.update, { input: { id, status: 'IN_USE', isAvailable: false } });
    expect(updated.data.updateFacility).toMatchObject({
      name: 'Drama Studio',
      capacity: 0,
      features: ['Stage'],
      status: 'IN_USE',
      isAvailable: false,
    });
  });

  it.each([
    ['a blank name', { name: '   ' }, 'BAD_USER_INPUT', 'Facility name is required.'],
    ['a negative capacity', { name: 'Store Room', capacity: -3 }, 'BAD_USER_INPUT', /0 or more/],
    ['a name another facility has', { name: 'main hall' }, 'CONFLICT', /already exists/],
    ['an unknown status', { name: 'Annex', status: 'BROKEN' }, 'BAD_USER_INPUT', /status/],
  ])('refuses %s', async (_, input, code, message) => {
    const before = liveFacilities().length;
    const { errors } = await gql(Q.create, { input });
    expect(errors?.[0].extensions?.code).toBe(code);
    expect(errors?.[0].message).toMatch(message);
    expect(liveFacilities()).toHaveLength(before);
  });

  it('refuses renaming a facility to another’s name, and an unknown id', async () => {
    const lab = byName('Science Lab')!;
    const renamed = await gql(Q.update, { input: { id: lab.id, name: 'Sports Field' } });
    expect(renamed.errors?.[0].extensions?.code).toBe('CONFLICT');
    expect(storage().getRecord('facilities', lab.id)!.data.name).toBe('Science Lab');
    const unknown = await gql(Q.update, { input: { id: newId(), status: 'IN_USE' } });
    expect(unknown.errors?.[0].extensions?.code).toBe('NOT_FOUND');
    const detail = await gql(Q.detail, { id: newId() });
    expect(detail.errors?.[0].extensions?.code).toBe('NOT_FOUND');
  });

  it.each([
    ['createFacility', Q.create, { input: { name: 'Teacher room' } }],
    ['updateFacility', Q.update, { input: { id: 'x', status: 'IN_USE' } }],
    ['facility', Q.detail, { id: 'x' }],
  ])('%s is FORBIDDEN to a teacher', async (_, query, variables) => {
    const { errors } = await gql(query, variables, teacher.token);
    expect(errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });
});

describe('the detail', () => {
  it('names the class, teacher and subject of a fixed booking, and passes the weekly availability', async () => {
    const demo = h.server.demo!;
    const sectionId = demo.classSectionIds[0];
    const section = storage().getRecord('class_sections', sectionId)!;
    const subject = liveSubject();
    const fixed = {
      day: 'MONDAY',
      period: 2,
      event: '',
      type: 'lecture',
      class: { id: sectionId },
      teacher: { id: demo.teacherIds[0] },
      subject: { id: subject.id },
    };
    const created = await gql(Q.create, { input: { name: 'Lecture Theatre' } });
    const id = created.data.createFacility.id;
    const stored = storage().getRecord('facilities', id)!;
    storage().saveDocument('facilities', id, schoolId, {
      ...stored.data,
      fixedBookings: [fixed, { day: 'TUESDAY', class: { id: 'gone' } }],
      facilityAvailability: [{ day: 'MONDAY', availablePeriods: 6 }],
    });
    const { data } = await gql(Q.detail, { id });
    expect(data.facility.facilityAvailability).toEqual([{ day: 'MONDAY', availablePeriods: 6 }]);
    const [named, unnamed] = data.facility.fixedBookings;
    expect(named).toMatchObject({
      day: 'MONDAY',
      period: 2,
      class: { id: sectionId, class: { id: expect.any(String), name: expect.any(String) } },
      teacher: { id: demo.teacherIds[0] },
      subject: { id: subject.id, name: subject.data.name },
    });
    expect(named.class.class.id).toBe(String(section.data.classId ?? (section.data.class as { id: string }).id));
    expect(unnamed).toMatchObject({ day: 'TUESDAY', class: null, teacher: null, subject: null });
    expect(data.facility.bookings).toEqual([]);
  });
});

function liveSubject() {
  return storage().listLive({ collection: 'subjects', schoolId, where: [], offset: 0, limit: 1 }).items[0];
}

describe('the push of the facilities store', () => {
  const push = (data: Record<string, unknown>, id: string | null = null) =>
    gql(pushDoc('syncFacility'), {
      input: {
        storeName: 'facilities',
        changes: [
          {
            changeId: `f-${Math.random()}`,
            ...(id ? { id } : { tempId: crypto.randomUUID() }),
            operation: id ? 'update' : 'create',
            data,
          },
        ],
        auth: { id: admin.id, type: 'admin' },
      },
    });

  it('keeps a facility carrying another school in the token’s', async () => {
    const answer = await push({ name: 'Prayer Room', school: { id: 'another-school' }, status: 'OPERATIONAL' });
    expect(answer.data.syncFacility.conflicts).toEqual([]);
    const saved = byName('Prayer Room')!;
    expect(saved.schoolId).toBe(schoolId);
    expect(saved.data.school).toEqual({ id: schoolId });
  });

  it('refuses a second facility of a name, and leaves the server’s bookings as they are', async () => {
    const refused = await push({ name: 'Sports Field ' });
    expect(refused.data.syncFacility.conflicts[0]).toMatchObject({ kind: 'REJECTED', reason: /already exists/ });
    expect(liveFacilities().filter((f) => f.data.name === 'Sports Field')).toHaveLength(1);

    const field = byName('Sports Field')!;
    const bookings = field.data.fixedBookings ?? null;
    const changed = await push({ status: 'IN_USE', fixedBookings: [{ day: 'FRIDAY' }] }, field.id);
    expect(changed.data.syncFacility.conflicts).toEqual([]);
    const after = storage().getRecord('facilities', field.id)!.data;
    expect(after.status).toBe('IN_USE');
    expect(after.fixedBookings ?? null).toEqual(bookings);
    expect(after.name).toBe('Sports Field');
  });
});
