import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { sportsFeedOf } from '../sportsFeed.js';

const HOUSE = 'id name';
const ATHLETE = `id studentId name gender guestSchool bibNumber house { ${HOUSE} }`;
const EVENT = `id name gender status maxParticipantsPerHouse order entryCount resultCount heats { id name order status }
  entries { id lane heat { id } athlete { id } } results { entryId position value pointsEarned medal athlete { name } }`;
const MEET = `id pointsTable eventCount completedEventCount athletes { ${ATHLETE} } events { ${EVENT} }
  standings { rank totalPoints gold silver bronze house { name } }`;
const Q = {
  meet: `query($id: ID!) { sportsMeet(id: $id) { ${MEET} } }`,
  create: `mutation($input: SportsMeetInput!) { createSportsMeet(input: $input) { id } }`,
  update: `mutation($id: ID!, $input: SportsMeetInput!) { updateSportsMeet(id: $id, input: $input) { id } }`,
  houses: `query { sportsSchoolHouses { ${HOUSE} } }`,
  setOfficial: `mutation($id: ID!) { setSportsOfficial(staffId: $id, enabled: true) { id } }`,
  createEvent: `mutation($meetId: ID!, $input: SportsEventInput!) { createSportsEvent(meetId: $meetId, input: $input) { ${EVENT} } }`,
  updateEvent: `mutation($id: ID!, $input: SportsEventInput!) { updateSportsEvent(id: $id, input: $input) { ${EVENT} } }`,
  deleteEvent: `mutation($id: ID!) { deleteSportsEvent(id: $id) }`,
  search: `query($meetId: ID!, $s: String!) { sportsStudentOptions(meetId: $meetId, search: $s) { id studentId firstName gender classLabel alreadyAdded house { name } } }`,
  addAthlete: `mutation($meetId: ID!, $input: SportsAthleteInput!) { addSportsAthlete(meetId: $meetId, input: $input) { ${ATHLETE} } }`,
  removeAthlete: `mutation($id: ID!) { removeSportsAthlete(id: $id) }`,
  enter: `mutation($e: ID!, $a: ID!) { addSportsEntry(eventId: $e, athleteId: $a) { id } }`,
  unenter: `mutation($id: ID!) { removeSportsEntry(id: $id) { id } }`,
  createHeat: `mutation($e: ID!, $input: SportsHeatInput!) { createSportsHeat(eventId: $e, input: $input) { id name order status } }`,
  updateHeat: `mutation($id: ID!, $input: SportsHeatInput!) { updateSportsHeat(id: $id, input: $input) { id status } }`,
  deleteHeat: `mutation($id: ID!) { deleteSportsHeat(id: $id) { id } }`,
  lanes: `mutation($e: ID!, $entries: [SportsLaneInput!]!) { setSportsEventLanes(eventId: $e, entries: $entries) { ${EVENT} } }`,
  results: `mutation($e: ID!, $results: [SportsResultInput!]!) { saveSportsEventResults(eventId: $e, results: $results) { ${EVENT} } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let official: { token: string; id: string };
let houseIds: Record<string, string>;
let meetId: string;

const storage = () => h.server.services.storage;
/** Runs an operation and answers its data, failing the test on any error. */
async function ok(query: string, variables: Record<string, unknown> = {}, token = official.token) {
  const answer = await h.gql(query, variables, token);
  if (answer.errors) throw new Error(answer.errors[0].message);
  return answer.data as Record<string, any>;
}
const readMeet = async () => (await ok(Q.meet, { id: meetId }, admin.token)).sportsMeet;
const guest = async (firstName: string, house: string | null, gender = 'MALE') =>
  (
    await ok(Q.addAthlete, {
      meetId,
      input: {
        firstName,
        lastName: 'Test',
        gender,
        houseId: house ? houseIds[house] : null,
        guestSchool: 'Hill School',
      },
    })
  ).addSportsAthlete as { id: string; bibNumber: number };
const newEvent = async (input: Record<string, unknown> = {}) =>
  (await ok(Q.createEvent, { meetId, input: { name: '100m', gender: 'OPEN', ...input } })).createSportsEvent;
const enter = async (eventId: string, athleteId: string) =>
  (await ok(Q.enter, { e: eventId, a: athleteId })).addSportsEntry.id as string;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, official] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  await ok(Q.setOfficial, { id: official.id }, admin.token);
  const houses = (await ok(Q.houses, {}, admin.token)).sportsSchoolHouses as Array<{ id: string; name: string }>;
  houseIds = Object.fromEntries(houses.map((house) => [house.name, house.id]));
});
beforeEach(async () => {
  meetId = (
    await ok(
      Q.create,
      {
        input: {
          name: 'Sports day',
          startDate: '2030-03-04',
          houses: [houseIds.Red, houseIds.Blue],
          pointsTable: [5, 3, 2],
        },
      },
      admin.token,
    )
  ).createSportsMeet.id;
});
afterAll(() => h.close());

describe('events and athletes', () => {
  it('creates events in order with the form defaults, and changes only the keys sent', async () => {
    const first = await newEvent({ gender: 'MALE', maxParticipantsPerHouse: null });
    const second = await newEvent({ name: 'Shot put' });
    expect(first).toMatchObject({ status: 'UPCOMING', maxParticipantsPerHouse: 3, order: 1 });
    expect(second.order).toBe(2);
    const edited = (await ok(Q.updateEvent, { id: first.id, input: { status: 'IN_PROGRESS' } })).updateSportsEvent;
    expect(edited).toMatchObject({ name: '100m', gender: 'MALE', status: 'IN_PROGRESS' });
  });

  it.each([
    ['no name', { name: ' ' }],
    ['0 athletes per house', { maxParticipantsPerHouse: 0 }],
    ['51 athletes per house', { maxParticipantsPerHouse: 51 }],
    ['an unknown gender', { gender: 'ANY' }],
    ['an unknown kind', { category: 'SWIM' }],
    ['a time that is no date', { scheduledTime: 'soon' }],
  ])('refuses an event with %s', async (_case, input) => {
    expect(codeOf(await h.gql(Q.createEvent, { meetId, input: { name: '100m', ...input } }, official.token))).toBe(
      'BAD_USER_INPUT',
    );
  });

  it('gives bib numbers in order and refuses a student twice, a guest with neither house nor school, and a house not in the meet', async () => {
    const found = (await ok(Q.search, { meetId, s: 'a' })).sportsStudentOptions;
    expect(found).toEqual([]);
    const [student] = (await ok(Q.search, { meetId, s: 'an' })).sportsStudentOptions;
    expect(student).toMatchObject({ alreadyAdded: false });
    const added = (
      await ok(Q.addAthlete, { meetId, input: { studentId: student.id, houseId: houseIds.Red, gender: 'FEMALE' } })
    ).addSportsAthlete;
    expect(added).toMatchObject({ studentId: student.id, bibNumber: 1, house: { name: 'Red' } });
    expect((await guest('Bo', null)).bibNumber).toBe(2);
    const again = (await ok(Q.search, { meetId, s: 'an' })).sportsStudentOptions.find(
      (o: { id: string }) => o.id === student.id,
    );
    expect(again.alreadyAdded).toBe(true);
    for (const [input, message] of [
      [{ studentId: student.id, houseId: houseIds.Red }, `${student.firstName}`],
      [{ firstName: 'No', lastName: 'Where', gender: 'MALE' }, 'Give the invited school this guest comes from.'],
      [{ firstName: 'Off', lastName: 'Side', gender: 'MALE', houseId: houseIds.Green }, "That house isn't taking part"],
      [{ firstName: 'No', lastName: 'Gender', guestSchool: 'Hill' }, "Choose the athlete's gender."],
    ] as const) {
      const answer = await h.gql(Q.addAthlete, { meetId, input }, official.token);
      expect(codeOf(answer)).toBe('BAD_USER_INPUT');
      expect(answer.errors![0].message).toContain(message);
    }
  });

  it('asks for the house and gender a student lacks', async () => {
    const [student] = (await ok(Q.search, { meetId, s: 'an' })).sportsStudentOptions;
    const noHouse = await h.gql(Q.addAthlete, { meetId, input: { studentId: student.id } }, official.token);
    expect(noHouse.errors![0].message).toBe('Choose the house this student competes for.');
    storage().saveDocument('students', student.id, h.server.demo!.schoolId, {
      ...storage().getRecord('students', student.id)!.data,
      sex: null,
    });
    const noGender = await h.gql(
      Q.addAthlete,
      { meetId, input: { studentId: student.id, houseId: houseIds.Red } },
      official.token,
    );
    expect(noGender.errors![0].message).toBe("Choose this student's gender.");
  });

  it('holds entries to the gender and the per-house limit, guests counting against none', async () => {
    const boys = await newEvent({ gender: 'MALE', maxParticipantsPerHouse: 2 });
    const [r1, r2, r3] = [await guest('R1', 'Red'), await guest('R2', 'Red'), await guest('R3', 'Red')];
    const girl = await guest('G', 'Blue', 'FEMALE');
    const [g1, g2, g3] = [await guest('X1', null), await guest('X2', null), await guest('X3', null)];
    await enter(boys.id, r1.id);
    await enter(boys.id, r2.id);
    for (const athlete of [g1, g2, g3]) await enter(boys.id, athlete.id);
    for (const [athleteId, message] of [
      [r3.id, 'That house already has 2 athletes in this event.'],
      [girl.id, 'This event is for boys.'],
      [r1.id, 'That athlete is already entered in this event.'],
    ]) {
      const answer = await h.gql(Q.enter, { e: boys.id, a: athleteId }, official.token);
      expect(answer.errors![0].message).toBe(message);
    }
    const mixed = await newEvent({ gender: 'MIXED' });
    await enter(mixed.id, girl.id);
    await enter(mixed.id, r3.id);
  });
});

describe('heats and lanes', () => {
  it('sets a start list, refuses a lane used twice in one heat, and frees athletes of a deleted heat', async () => {
    const event = await newEvent();
    const [a, b, c] = [await guest('A', 'Red'), await guest('B', 'Blue'), await guest('C', null)];
    const [ea, eb, ec] = [await enter(event.id, a.id), await enter(event.id, b.id), await enter(event.id, c.id)];
    const heat1 = (await ok(Q.createHeat, { e: event.id, input: { name: 'Heat 1' } })).createSportsHeat;
    const heat2 = (await ok(Q.createHeat, { e: event.id, input: { name: 'Heat 2' } })).createSportsHeat;
    expect([heat1.order, heat2.order, heat1.status]).toEqual([1, 2, 'UPCOMING']);
    const saved = (
      await ok(Q.lanes, {
        e: event.id,
        entries: [
          { entryId: ea, heatId: heat1.id, lane: 3 },
          { entryId: eb, heatId: heat2.id, lane: 3 },
          { entryId: ec, heatId: null, lane: null },
        ],
      })
    ).setSportsEventLanes;
    expect(saved.entries.map((e: { lane: number | null }) => e.lane)).toEqual([3, 3, null]);
    for (const entries of [
      [
        { entryId: ea, heatId: heat1.id, lane: 3 },
        { entryId: eb, heatId: heat1.id, lane: 3 },
      ],
      [{ entryId: eb, heatId: heat1.id, lane: 3 }],
      [{ entryId: ea, heatId: heat1.id, lane: 0 }],
      [{ entryId: ea, heatId: heat1.id, lane: 100 }],
    ]) {
      expect(codeOf(await h.gql(Q.lanes, { e: event.id, entries }, official.token))).toBe('BAD_USER_INPUT');
    }
    await ok(Q.updateHeat, { id: heat1.id, input: { status: 'COMPLETED' } });
    await ok(Q.deleteHeat, { id: heat1.id });
    const after = (await readMeet()).events[0];
    expect(after.heats.map((x: { name: string }) => x.name)).toEqual(['Heat 2']);
    expect(after.entries.find((e: { id: string }) => e.id === ea)).toMatchObject({ lane: null, heat: null });
  });
});

describe('results', () => {
  it('scores ties, guests and places beyond the table, completes the event, and follows a new points table', async () => {
    const event = await newEvent();
    const [red1, red2, blue, visitor, red3] = [
      await guest('Ada', 'Red'),
      await guest('Bea', 'Red'),
      await guest('Cy', 'Blue'),
      await guest('Dee', null),
      await guest('Eve', 'Blue'),
    ];
    const entries = [];
    for (const athlete of [red1, red2, blue, visitor, red3]) entries.push(await enter(event.id, athlete.id));
    const heard: string[] = [];
    const stop = sportsFeedOf(storage()).subscribe(meetId);
    void (async () => {
      for await (const change of stop) heard.push(change.kind);
    })();
    const partial = (
      await ok(Q.results, {
        e: event.id,
        results: [
          { entryId: entries[3], position: 1, value: 12.1 },
          { entryId: entries[0], position: 1, value: 12.1 },
        ],
      })
    ).saveSportsEventResults;
    expect(partial.status).toBe('UPCOMING');
    const saved = (
      await ok(Q.results, {
        e: event.id,
        results: [
          { entryId: entries[0], position: 1, value: 12.1 },
          { entryId: entries[3], position: 1, value: 12.1 },
          { entryId: entries[2], position: 3, value: null },
          { entryId: entries[1], position: 4 },
          { entryId: entries[4], position: 5 },
        ],
      })
    ).saveSportsEventResults;
    expect(saved.status).toBe('COMPLETED');
    expect(saved.results.map((r: any) => [r.athlete.name, r.position, r.pointsEarned, r.medal])).toEqual([
      ['Ada Test', 1, 5, 'GOLD'],
      ['Dee Test', 1, 0, 'GOLD'],
      ['Cy Test', 3, 2, 'BRONZE'],
      ['Bea Test', 4, 0, null],
      ['Eve Test', 5, 0, null],
    ]);
    let meet = await readMeet();
    expect(meet.completedEventCount).toBe(1);
    expect(meet.standings).toEqual([
      { rank: 1, totalPoints: 5, gold: 1, silver: 0, bronze: 0, house: { name: 'Red' } },
      { rank: 2, totalPoints: 2, gold: 0, silver: 0, bronze: 1, house: { name: 'Blue' } },
    ]);
    await ok(Q.update, { id: meetId, input: { pointsTable: [1, 1, 9, 7] } }, admin.token);
    meet = await readMeet();
    expect(meet.standings.map((s: any) => [s.house.name, s.totalPoints])).toEqual([
      ['Blue', 9],
      ['Red', 8],
    ]);
    await ok(Q.results, { e: event.id, results: [{ entryId: entries[2], position: 1 }] });
    meet = await readMeet();
    expect(meet.events[0].resultCount).toBe(1);
    expect(meet.standings.map((s: any) => [s.house.name, s.totalPoints])).toEqual([
      ['Blue', 1],
      ['Red', 0],
    ]);
    await stop.return?.();
    expect(heard).toEqual(expect.arrayContaining(['RESULTS', 'MEET']));
  });

  it.each([
    ['position 0', (e: string[]) => [{ entryId: e[0], position: 0 }]],
    ['a fractional position', (e: string[]) => [{ entryId: e[0], position: 1.5 }]],
    ['a negative value', (e: string[]) => [{ entryId: e[0], position: 1, value: -1 }]],
    [
      'two results of one entry',
      (e: string[]) => [
        { entryId: e[0], position: 1 },
        { entryId: e[0], position: 2 },
      ],
    ],
    ['an entry of another event', (e: string[]) => [{ entryId: e[1], position: 1 }]],
  ])('refuses results with %s and keeps the saved ones', async (_case, results) => {
    const [event, other] = [await newEvent(), await newEvent({ name: 'Relay' })];
    const runner = await guest('Ada', 'Red');
    const entries = [await enter(event.id, runner.id), await enter(other.id, runner.id)];
    await ok(Q.results, { e: event.id, results: [{ entryId: entries[0], position: 2 }] });
    const answer = await h.gql(Q.results, { e: event.id, results: results(entries) }, official.token);
    expect(['BAD_USER_INPUT']).toContain(codeOf(answer));
    expect((await readMeet()).events[0].results).toMatchObject([{ position: 2 }]);
  });
});

describe('cascades and access', () => {
  it('removes results with their entry, entries and results with their athlete, and everything with the event', async () => {
    const event = await newEvent();
    const [a, b] = [await guest('A', 'Red'), await guest('B', 'Blue')];
    const [ea, eb] = [await enter(event.id, a.id), await enter(event.id, b.id)];
    await ok(Q.createHeat, { e: event.id, input: { name: 'Final' } });
    await ok(Q.results, {
      e: event.id,
      results: [
        { entryId: ea, position: 1 },
        { entryId: eb, position: 2 },
      ],
    });
    await ok(Q.unenter, { id: ea });
    let ev = (await readMeet()).events[0];
    expect([ev.entryCount, ev.resultCount]).toEqual([1, 1]);
    await ok(Q.removeAthlete, { id: b.id });
    const meet = await readMeet();
    expect(meet.athletes.map((x: { id: string }) => x.id)).toEqual([a.id]);
    ev = meet.events[0];
    expect([ev.entryCount, ev.resultCount]).toEqual([0, 0]);
    expect(codeOf(await h.gql(Q.deleteEvent, { id: event.id }, official.token))).toBe('FORBIDDEN');
    await ok(Q.deleteEvent, { id: event.id }, admin.token);
    expect((await readMeet()).events).toEqual([]);
    const left = ['sports_heats', 'sports_entries', 'sports_results'].flatMap(
      (collection) =>
        storage().listLive({
          collection,
          schoolId: h.server.demo!.schoolId,
          where: [{ paths: ['$.eventId'], value: event.id }],
          offset: 0,
          limit: 50,
        }).items,
    );
    expect(left).toEqual([]);
  });

  it('refuses every change to someone who cannot run meets', async () => {
    const event = await newEvent();
    const runner = await guest('A', 'Red');
    const entry = await enter(event.id, runner.id);
    const heat = (await ok(Q.createHeat, { e: event.id, input: { name: 'Heat 1' } })).createSportsHeat;
    for (const [query, variables] of [
      [Q.createEvent, { meetId, input: { name: 'x' } }],
      [Q.updateEvent, { id: event.id, input: { name: 'x' } }],
      [Q.deleteEvent, { id: event.id }],
      [Q.search, { meetId, s: 'an' }],
      [Q.addAthlete, { meetId, input: { firstName: 'a', lastName: 'b', gender: 'MALE', houseId: houseIds.Red } }],
      [Q.removeAthlete, { id: runner.id }],
      [Q.enter, { e: event.id, a: runner.id }],
      [Q.unenter, { id: entry }],
      [Q.createHeat, { e: event.id, input: { name: 'x' } }],
      [Q.updateHeat, { id: heat.id, input: { status: 'COMPLETED' } }],
      [Q.deleteHeat, { id: heat.id }],
      [Q.lanes, { e: event.id, entries: [] }],
      [Q.results, { e: event.id, results: [] }],
    ] as const) {
      expect(codeOf(await h.gql(query, variables, teacher.token))).toBe('FORBIDDEN');
    }
  });
});
