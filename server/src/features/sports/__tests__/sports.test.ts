import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../../storage/ids.js';
import { codeOf, startHarness, waitFor, type Harness } from '../../../testing/harness.js';
import { sportsFeedOf } from '../sportsFeed.js';

const HOUSE = 'id name color motto';
const MEET = `id schoolId name status isPublished isPublic startDate endDate venue pointsTable programme
  eventCount completedEventCount houses { ${HOUSE} } athletes { id name house { id } }
  standings { rank totalPoints gold silver bronze house { name } }
  events { id resultCount results { position pointsEarned medal athlete { name } } }`;
const Q = {
  access: `query { mySportsAccess { canSetup canOperate } }`,
  meets: `query { mySportsAccess { canSetup canOperate } sportsMeets { id name } }`,
  meet: `query($id: ID!) { sportsMeet(id: $id) { ${MEET} } }`,
  create: `mutation($input: SportsMeetInput!) { createSportsMeet(input: $input) { ${MEET} } }`,
  update: `mutation($id: ID!, $input: SportsMeetInput!) { updateSportsMeet(id: $id, input: $input) { ${MEET} } }`,
  publish: `mutation($id: ID!, $p: Boolean!) { publishSportsMeet(id: $id, published: $p) { id isPublished } }`,
  remove: `mutation($id: ID!) { deleteSportsMeet(id: $id) }`,
  houses: `query { sportsSchoolHouses { ${HOUSE} } }`,
  createHouse: `mutation($schoolId: ID!, $input: SchoolHouseInput!) { createSchoolHouse(schoolId: $schoolId, input: $input) { ${HOUSE} } }`,
  officials: `query { sportsOfficials { id firstName staffType isOfficial onDuty } }`,
  setOfficial: `mutation($id: ID!, $on: Boolean!) { setSportsOfficial(staffId: $id, enabled: $on) { id isOfficial onDuty } }`,
  follow: `subscription($meetId: ID!) { sportsMeetUpdated(meetId: $meetId) { meetId kind at } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let staff: { token: string; id: string };
let schoolId: string;
let houseIds: Record<string, string>;

const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown> = {}, token = admin.token) =>
  h.gql(query, variables, token);
const newMeet = async (fields: Record<string, unknown> = {}) => {
  const answer = await gql(Q.create, { input: { name: 'Inter-House Sports', startDate: '2030-03-04', ...fields } });
  if (answer.errors) throw new Error(answer.errors[0].message);
  return answer.data.createSportsMeet as Record<string, any>;
};
const accessOf = async (token: string) => (await gql(Q.access, {}, token)).data.mySportsAccess;
/** Puts an athlete of a house straight into a meet, as the athletes screen will. */
const athlete = (meetId: string, houseId: string | null, firstName = 'Ada') =>
  storage().saveDocument('sports_athletes', newId(), schoolId, { meetId, houseId, firstName, lastName: 'Bello' });

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  schoolId = h.server.demo!.schoolId;
  const houses = (await gql(Q.houses)).data.sportsSchoolHouses as Array<{ id: string; name: string }>;
  houseIds = Object.fromEntries(houses.map((house) => [house.name, house.id]));
});
afterEach(() => h.faults({ clockMs: null }));
afterAll(() => h.close());

describe('sports meets', () => {
  it('creates a draft meet with the default points table, the school and flags set by the server', async () => {
    const meet = await newMeet({ endDate: null, venue: ' School field ', houses: [houseIds.Red, houseIds.Red] });
    expect(meet).toMatchObject({
      schoolId,
      name: 'Inter-House Sports',
      status: 'UPCOMING',
      isPublished: false,
      isPublic: false,
      startDate: '2030-03-04T00:00:00.000Z',
      endDate: null,
      venue: 'School field',
      pointsTable: [10, 8, 6, 4, 2, 1],
      houses: [{ name: 'Red' }],
      standings: [{ rank: 1, totalPoints: 0, house: { name: 'Red' } }],
    });
    const updated = (
      await gql(Q.update, {
        id: meet.id,
        input: { status: 'LIVE', pointsTable: [5, 3], programme: '<p>Opening</p><script>alert(1)</script>' },
      })
    ).data.updateSportsMeet;
    // Keys not sent stay as they were; script never reaches the stored programme.
    expect(updated).toMatchObject({ name: 'Inter-House Sports', venue: 'School field', status: 'LIVE' });
    expect(updated).toMatchObject({ pointsTable: [5, 3], programme: '<p>Opening</p>' });
    const published = await gql(Q.publish, { id: meet.id, p: true });
    expect(published.data.publishSportsMeet).toEqual({ id: meet.id, isPublished: true });
  });

  it.each([
    ['no start date', { startDate: null }, 'BAD_USER_INPUT', 'Choose the day the meet starts.'],
    ['an end before the start', { endDate: '2030-03-03' }, 'BAD_USER_INPUT', "The meet can't end before it starts."],
    ['a 121-character name', { name: 'x'.repeat(121) }, 'BAD_USER_INPUT', undefined],
    ['13 places', { pointsTable: Array(13).fill(1) }, 'BAD_USER_INPUT', 'The points table needs 1 to 12 places.'],
    ['no places', { pointsTable: [] }, 'BAD_USER_INPUT', undefined],
    ['negative points', { pointsTable: [5, -1] }, 'BAD_USER_INPUT', undefined],
    ['fractional points', { pointsTable: [5, 2.5] }, 'BAD_USER_INPUT', undefined],
    ['an unknown status', { status: 'POSTPONED' }, 'BAD_USER_INPUT', undefined],
    ['a cover that runs script', { coverImage: 'javascript:alert(1)' }, 'BAD_USER_INPUT', undefined],
    ["another school's house", { houses: ['HOUSE-OF-OTHER'] }, 'NOT_FOUND', undefined],
    [
      'an invited school without a name',
      { invitedSchools: [{ name: ' ', abbreviation: 'X' }] },
      'BAD_USER_INPUT',
      undefined,
    ],
    ['a description over 2000 characters', { description: 'x'.repeat(2001) }, 'BAD_USER_INPUT', undefined],
  ])('refuses a meet with %s', async (_case, fields, code, message) => {
    storage().saveDocument('school_houses', 'HOUSE-OF-OTHER', 'another-school', { name: 'Theirs' });
    const answer = await gql(Q.create, { input: { name: 'Sports day', startDate: '2030-03-04', ...fields } });
    expect(codeOf(answer)).toBe(code);
    if (message) expect(answer.errors![0].message).toBe(message);
  });

  it("treats another school's meet as missing, for reading and for every change", async () => {
    storage().saveDocument('sports_meets', 'MEET-OF-OTHER', 'another-school', {
      name: 'Theirs',
      startDate: '2030-01-01',
    });
    expect((await gql(Q.meet, { id: 'MEET-OF-OTHER' })).data.sportsMeet).toBeNull();
    for (const [query, variables] of [
      [Q.update, { id: 'MEET-OF-OTHER', input: { name: 'Mine now' } }],
      [Q.publish, { id: 'MEET-OF-OTHER', p: true }],
      [Q.remove, { id: 'MEET-OF-OTHER' }],
    ] as const) {
      const answer = await gql(query, variables);
      expect(codeOf(answer)).toBe('NOT_FOUND');
      expect(answer.errors![0].message).toBe("This meet doesn't exist any more, or you can't open it.");
    }
    expect(storage().getRecord('sports_meets', 'MEET-OF-OTHER')?.data.name).toBe('Theirs');
  });

  it('keeps a house in the meet while it has athletes there, and lets an empty house go', async () => {
    const meet = await newMeet({ houses: [houseIds.Red, houseIds.Blue] });
    athlete(meet.id, houseIds.Red);
    const refused = await gql(Q.update, { id: meet.id, input: { houses: [houseIds.Blue] } });
    expect(codeOf(refused)).toBe('BAD_USER_INPUT');
    expect(refused.errors![0].message).toBe('Red has athletes in this meet. Remove them first.');
    const kept = (await gql(Q.update, { id: meet.id, input: { houses: [houseIds.Red] } })).data.updateSportsMeet;
    expect(kept.houses.map((house: { name: string }) => house.name)).toEqual(['Red']);
  });

  it('keeps showing a house the school has since removed, and lets it leave the meet', async () => {
    const made = (await gql(Q.createHouse, { schoolId, input: { name: 'Orange', color: '#F97316' } })).data
      .createSchoolHouse;
    const meet = await newMeet({ houses: [made.id, houseIds.Green] });
    const record = storage().getRecord('school_houses', made.id)!;
    storage().putRecord({ ...record, deleted: true, updatedMs: storage().stamp() });
    const read = (await gql(Q.meet, { id: meet.id })).data.sportsMeet;
    expect(read.houses.map((house: { name: string }) => house.name)).toEqual(['Orange', 'Green']);
    // Still allowed while the meet had it; no new meet may take it.
    expect(codeOf(await gql(Q.update, { id: meet.id, input: { houses: [made.id] } }))).toBeUndefined();
    expect(codeOf(await gql(Q.create, { input: { name: 'Later', startDate: '2030-03-04', houses: [made.id] } }))).toBe(
      'NOT_FOUND',
    );
  });

  it('ranks houses by the points table, rescoring when it changes; guests and places beyond it score nothing', async () => {
    const meet = await newMeet({ houses: [houseIds.Red, houseIds.Blue], pointsTable: [5, 3] });
    const event = storage().saveDocument('sports_events', newId(), schoolId, { meetId: meet.id, name: '100m' });
    const places: Array<[string | null, number]> = [
      [houseIds.Blue, 1],
      [null, 2],
      [houseIds.Red, 3],
      [houseIds.Red, 2],
    ];
    for (const [house, position] of places) {
      const who = athlete(meet.id, house, house ? 'Home' : 'Guest');
      storage().saveDocument('sports_results', newId(), schoolId, {
        meetId: meet.id,
        eventId: event.id,
        athleteId: who.id,
        position,
      });
    }
    const read = async () => (await gql(Q.meet, { id: meet.id })).data.sportsMeet;
    const before = await read();
    expect(before.standings).toEqual([
      { rank: 1, totalPoints: 5, gold: 1, silver: 0, bronze: 0, house: { name: 'Blue' } },
      { rank: 2, totalPoints: 3, gold: 0, silver: 1, bronze: 1, house: { name: 'Red' } },
    ]);
    expect(
      before.events[0].results.map((r: { pointsEarned: number; medal: string }) => [r.pointsEarned, r.medal]),
    ).toEqual([
      [5, 'GOLD'],
      [0, 'SILVER'],
      [3, 'SILVER'],
      [0, 'BRONZE'],
    ]);
    await gql(Q.update, { id: meet.id, input: { pointsTable: [2, 2, 2] } });
    expect((await read()).standings.map((s: { totalPoints: number; rank: number }) => [s.rank, s.totalPoints])).toEqual(
      [
        [1, 4],
        [2, 2],
      ],
    );
  });

  it('deletes a meet with everything in it', async () => {
    const meet = await newMeet({ houses: [houseIds.Green] });
    const part = athlete(meet.id, houseIds.Green);
    expect((await gql(Q.remove, { id: meet.id })).data.deleteSportsMeet).toBe(true);
    expect((await gql(Q.meet, { id: meet.id })).data.sportsMeet).toBeNull();
    expect(storage().getRecord('sports_athletes', part.id)?.deleted).toBe(true);
  });

  it('tells a follower of the meet about each change', async () => {
    const meet = await newMeet();
    const heard = h.ws(Q.follow, { meetId: meet.id }, teacher.token);
    await waitFor(() => sportsFeedOf(storage()).listenerCount(meet.id) > 0);
    await gql(Q.update, { id: meet.id, input: { venue: 'Main field' } });
    expect((await heard).data.sportsMeetUpdated).toMatchObject({ meetId: meet.id, kind: 'MEET' });
  });
});

describe('sports access', () => {
  it('lets a reader read and refuses every setup change', async () => {
    const meet = await newMeet();
    expect(await accessOf(teacher.token)).toEqual({ canSetup: false, canOperate: false });
    expect((await gql(Q.meet, { id: meet.id }, teacher.token)).data.sportsMeet.id).toBe(meet.id);
    for (const [query, variables] of [
      [Q.create, { input: { name: 'Mine', startDate: '2030-03-04' } }],
      [Q.update, { id: meet.id, input: { name: 'Mine' } }],
      [Q.publish, { id: meet.id, p: true }],
      [Q.remove, { id: meet.id }],
      [Q.createHouse, { schoolId, input: { name: 'Purple' } }],
      [Q.setOfficial, { id: teacher.id, on: true }],
      [Q.officials, {}],
    ] as const) {
      expect(codeOf(await gql(query, variables, teacher.token))).toBe('FORBIDDEN');
    }
  });

  it('lets a marked official operate, but still not set up, until unmarked', async () => {
    expect((await gql(Q.setOfficial, { id: staff.id, on: true })).data.setSportsOfficial).toEqual({
      id: staff.id,
      isOfficial: true,
      onDuty: false,
    });
    expect(await accessOf(staff.token)).toEqual({ canSetup: false, canOperate: true });
    await gql(Q.setOfficial, { id: staff.id, on: false });
    expect(await accessOf(staff.token)).toEqual({ canSetup: false, canOperate: false });
    expect(codeOf(await gql(Q.setOfficial, { id: 'NOT-STAFF', on: true }))).toBe('NOT_FOUND');
  });

  it('makes a staff member on a sports duty an official for that day only', async () => {
    const assignment = storage().saveDocument('duty_assignments', newId(), schoolId, {
      permissions: ['MANAGE_SPORTS'],
      isActive: true,
    });
    storage().saveDocument('staff_duties', newId(), schoolId, {
      staffId: teacher.id,
      assignmentId: assignment.id,
      date: '2031-05-06T00:00:00.000Z',
      startTime: '14:00',
      endTime: '15:00',
      status: 'SCHEDULED',
    });
    const onDuty = async () =>
      (await gql(Q.officials)).data.sportsOfficials.find((o: { id: string }) => o.id === teacher.id).onDuty;
    // Morning of the duty's day, before its hours: the whole day counts.
    await h.faults({ clockMs: Date.parse('2031-05-06T08:00:00Z') });
    expect(await accessOf(teacher.token)).toEqual({ canSetup: false, canOperate: true });
    expect(await onDuty()).toBe(true);
    await h.faults({ clockMs: Date.parse('2031-05-07T08:00:00Z') });
    expect(await accessOf(teacher.token)).toEqual({ canSetup: false, canOperate: false });
    expect(await onDuty()).toBe(false);
  });
});

describe('school houses', () => {
  it('adds a house to the whole school', async () => {
    const made = (await gql(Q.createHouse, { schoolId, input: { name: ' Purple ', color: '#a855f7' } })).data
      .createSchoolHouse;
    expect(made).toMatchObject({ name: 'Purple', color: '#A855F7', motto: null });
    const names = (await gql(Q.houses, {}, teacher.token)).data.sportsSchoolHouses.map((x: { name: string }) => x.name);
    expect(names).toContain('Purple');
  });

  it.each([
    ['a name over 40 characters', { name: 'x'.repeat(41) }, 'BAD_USER_INPUT'],
    ['a blank name', { name: '  ' }, 'BAD_USER_INPUT'],
    ['a name the school has in another case', { name: 'rED' }, 'BAD_USER_INPUT'],
    ['a colour that is no colour', { name: 'Teal', color: 'url(x)' }, 'BAD_USER_INPUT'],
  ])('refuses %s', async (_case, input, code) => {
    expect(codeOf(await gql(Q.createHouse, { schoolId, input }))).toBe(code);
  });

  it("refuses a house for another school's id", async () => {
    expect(codeOf(await gql(Q.createHouse, { schoolId: 'another-school', input: { name: 'Teal' } }))).toBe('FORBIDDEN');
  });
});

describe('the demo school', () => {
  it("has last year's finished meet with standings, this year's published one, and two teacher officials", async () => {
    const answer = await gql(
      `query { sportsMeets { name status isPublished startDate programme houses { name } eventCount
        completedEventCount athletes { id } standings { rank totalPoints house { name } } } }`,
    );
    const demo = (answer.data.sportsMeets as Array<Record<string, any>>).filter((m) =>
      m.name.startsWith('Inter-House Sports '),
    );
    const done = demo.find((m) => m.status === 'COMPLETED')!;
    const coming = demo.find((m) => m.status === 'UPCOMING' && m.isPublished)!;
    expect(done).toMatchObject({ isPublished: true, eventCount: 8, completedEventCount: 8 });
    // Six events score places 1 to 6 of the points table, the two relays 1 to 4; the guests, 2nd in the
    // boys' 100m and 5th in the girls', take those places' points from no house.
    const scored = 6 * (10 + 8 + 6 + 4 + 2 + 1) + 2 * (10 + 8 + 6 + 4) - 8 - 2;
    expect(
      done.standings.map((s: { totalPoints: number }) => s.totalPoints).reduce((a: number, b: number) => a + b),
    ).toBe(scored);
    expect(done.athletes).toHaveLength(42);
    expect(coming.houses.map((h: { name: string }) => h.name).sort()).toEqual(['Blue', 'Green', 'Red', 'Yellow']);
    expect(coming.programme).toContain('Order of the day');
    expect(coming).toMatchObject({ eventCount: 8, completedEventCount: 0 });
    expect(coming.athletes).toHaveLength(42);
    expect(Date.parse(coming.startDate)).toBeGreaterThan(Date.now());
    const officials = (await gql(Q.officials)).data.sportsOfficials.filter(
      (o: { isOfficial: boolean }) => o.isOfficial,
    );
    expect(officials.map((o: { staffType: string }) => o.staffType)).toEqual(['Teacher', 'Teacher']);
  });
});

describe('following a meet', () => {
  it("refuses to follow another school's meet", async () => {
    storage().saveDocument('sports_meets', 'MEET-TO-WATCH', 'another-school', {
      name: 'Theirs',
      startDate: '2030-01-01',
    });
    const answer = await h.ws(Q.follow, { meetId: 'MEET-TO-WATCH' }, teacher.token);
    expect(codeOf(answer)).toBe('NOT_FOUND');
  });
});
