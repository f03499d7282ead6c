import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { sportsFeedOf } from '../sportsFeed.js';

const AWARD = 'id name description isOpen whoCanVote totalVotes tallies { count house { id name } }';
const Q = {
  meet: `query($id: ID!) { sportsMeet(id: $id) { id linkedPostId voteCategories { ${AWARD} } } }`,
  createMeet: `mutation($input: SportsMeetInput!) { createSportsMeet(input: $input) { id } }`,
  publish: `mutation($id: ID!, $p: Boolean!) { publishSportsMeet(id: $id, published: $p) { id isPublished } }`,
  houses: `query { sportsSchoolHouses { id name } }`,
  create: `mutation($meetId: ID!, $input: SportsVoteCategoryInput!) { createSportsVoteCategory(meetId: $meetId, input: $input) { ${AWARD} } }`,
  update: `mutation($id: ID!, $input: SportsVoteCategoryInput!) { updateSportsVoteCategory(id: $id, input: $input) { ${AWARD} } }`,
  remove: `mutation($id: ID!) { deleteSportsVoteCategory(id: $id) }`,
};

let h: Harness;
let admin: { token: string };
let teacher: { token: string };
let houses: Array<{ id: string; name: string }>;

const gql = (query: string, variables: Record<string, unknown> = {}, token = admin.token) =>
  h.gql(query, variables, token);

/** A vote as the school's apps cast it, through the test control. */
async function vote(body: Record<string, unknown>) {
  const res = await fetch(`${h.server.controlUrl}/__test/sports-vote`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  return { status: res.status, body: (await res.json()) as Record<string, unknown> };
}

/** A meet of the first two houses with one award; published unless told otherwise. */
async function meetWithAward(published = true) {
  const meet = await gql(Q.createMeet, {
    input: { name: 'Sports day', startDate: '2030-03-04', houses: houses.slice(0, 2).map((x) => x.id) },
  });
  const meetId = meet.data.createSportsMeet.id as string;
  if (published) await gql(Q.publish, { id: meetId, p: true });
  const award = await gql(Q.create, {
    meetId,
    input: { name: ' Best Marching House ', description: '', whoCanVote: 'SIGNED_IN' },
  });
  return { meetId, award: award.data.createSportsVoteCategory as Record<string, any> };
}

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  houses = (await gql(Q.houses)).data.sportsSchoolHouses;
});
afterAll(() => h.close());

describe('house awards', () => {
  it('starts open with every house of the meet at 0, and counts votes by house as they come', async () => {
    const { meetId, award } = await meetWithAward();
    expect(award).toMatchObject({ name: 'Best Marching House', description: null, isOpen: true, totalVotes: 0 });
    expect(award.tallies.map((t: { count: number }) => t.count)).toEqual([0, 0]);

    const [red, blue] = houses;
    expect((await vote({ categoryId: award.id, houseId: blue.id, voterId: 'parent-1' })).body).toEqual({
      totalVotes: 1,
    });
    await vote({ categoryId: award.id, houseId: blue.id });
    await vote({ categoryId: award.id, houseId: red.id, voterId: 'parent-2' });
    // A signed-in voter who votes again changes their vote rather than adding one.
    expect((await vote({ categoryId: award.id, houseId: blue.id, voterId: 'parent-2' })).body).toEqual({
      totalVotes: 3,
    });
    const read = (await gql(Q.meet, { id: meetId })).data.sportsMeet.voteCategories[0];
    expect(read.totalVotes).toBe(3);
    expect(read.tallies).toEqual([
      { count: 3, house: { id: blue.id, name: blue.name } },
      { count: 0, house: { id: red.id, name: red.name } },
    ]);
  });

  it('refuses votes while the award is closed or the meet unpublished, and for a house outside the meet', async () => {
    const { meetId, award } = await meetWithAward();
    const closed = await gql(Q.update, { id: award.id, input: { isOpen: false } });
    expect(closed.data.updateSportsVoteCategory).toMatchObject({ isOpen: false, name: 'Best Marching House' });
    expect(await vote({ categoryId: award.id, houseId: houses[0].id })).toEqual({
      status: 400,
      body: { error: 'Voting for this award is closed.' },
    });
    await gql(Q.update, { id: award.id, input: { isOpen: true } });
    expect((await vote({ categoryId: award.id, houseId: houses[3].id })).body).toEqual({
      error: 'That house is not in this meet.',
    });
    await gql(Q.publish, { id: meetId, p: false });
    expect((await vote({ categoryId: award.id, houseId: houses[0].id })).body).toEqual({
      error: 'Voting opens once the meet is published.',
    });
    expect((await gql(Q.meet, { id: meetId })).data.sportsMeet.voteCategories[0].totalVotes).toBe(0);
  });

  it('announces each change to the meet and deletes an award with its votes', async () => {
    const { meetId, award } = await meetWithAward();
    const feed = sportsFeedOf(h.server.services.storage).subscribe(meetId);
    await vote({ categoryId: award.id, houseId: houses[0].id });
    await gql(Q.update, { id: award.id, input: { whoCanVote: 'ANYONE' } });
    expect((await gql(Q.remove, { id: award.id })).data.deleteSportsVoteCategory).toBe(true);
    const changes: string[] = [];
    for (let i = 0; i < 3; i++) changes.push((await feed.next()).value.kind);
    await feed.return?.();
    expect(changes).toEqual(['VOTES', 'AWARDS', 'AWARDS']);
    expect((await gql(Q.meet, { id: meetId })).data.sportsMeet.voteCategories).toEqual([]);
    expect(
      h.server.services.storage.listLive({
        collection: 'sports_votes',
        schoolId: h.server.demo!.schoolId,
        where: [{ paths: ['$.categoryId'], value: award.id }],
        offset: 0,
        limit: 10,
      }).total,
    ).toBe(0);
  });

  it.each([
    ['a blank name', { name: '  ' }, 'BAD_USER_INPUT'],
    ['an 81-character name', { name: 'x'.repeat(81) }, 'BAD_USER_INPUT'],
    ['a 301-character description', { name: 'Best', description: 'x'.repeat(301) }, 'BAD_USER_INPUT'],
    ['an unknown audience', { name: 'Best', whoCanVote: 'PARENTS' }, 'BAD_USER_INPUT'],
  ])('refuses an award with %s', async (_case, input, code) => {
    const { meetId } = await meetWithAward(false);
    expect(codeOf(await gql(Q.create, { meetId, input }))).toBe(code);
  });

  it('lets only the administrator change awards', async () => {
    const { meetId, award } = await meetWithAward();
    for (const [query, variables] of [
      [Q.create, { meetId, input: { name: 'Loudest house' } }],
      [Q.update, { id: award.id, input: { isOpen: false } }],
      [Q.remove, { id: award.id }],
    ] as const) {
      expect(codeOf(await gql(query, variables, teacher.token))).toBe('FORBIDDEN');
    }
    expect(codeOf(await gql(Q.update, { id: 'NO-SUCH-AWARD', input: { isOpen: false } }))).toBe('NOT_FOUND');
  });
});
