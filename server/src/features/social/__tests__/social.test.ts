import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../../storage/ids.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

const POST = `id title description type customTypeLabel isPublic isPublished status startDate endDate location
  coverImage reactionCount isBoosted updates { media caption statusAtPost } school { id name } sportsMeet { id }
  voteSessions { id title nominees { voteCount isDisqualified } }`;
const Q = {
  list: `query($input: SocialPostQueryInput!) { socialPosts(input: $input) { items { ${POST} } total hasMore } }`,
  one: `query($id: ID!) { socialPost(id: $id) { ${POST} } }`,
  create: `mutation($input: CreateSocialPostInput!) { createSocialPost(input: $input) { ${POST} } }`,
  update: `mutation($input: UpdateSocialPostInput!) { updateSocialPost(input: $input) { ${POST} } }`,
  publish: `mutation($id: ID!) { publishSocialPost(id: $id) { ${POST} } }`,
  remove: `mutation($id: ID!) { deleteSocialPost(id: $id) { success message id } }`,
  append: `mutation($input: AppendSocialPostUpdateInput!) { appendSocialPostUpdate(input: $input) { ${POST} } }`,
  createMeet: `mutation($input: SportsMeetInput!) { createSportsMeet(input: $input) { id } }`,
  updateMeet: `mutation($id: ID!, $input: SportsMeetInput!) { updateSportsMeet(id: $id, input: $input) { id } }`,
  publishMeet: `mutation($id: ID!, $p: Boolean!) { publishSportsMeet(id: $id, published: $p) { id } }`,
  deleteMeet: `mutation($id: ID!) { deleteSportsMeet(id: $id) }`,
  meet: `query($id: ID!) { sportsMeet(id: $id) { linkedPostId } }`,
  feed: `query($input: SocialPostFeedInput!) { socialPostFeed(input: $input) { items { kind post { id title } } } }`,
};

let h: Harness;
let admin: { token: string };
let teacher: { token: string };
let schoolId: string;

const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown> = {}, token = admin.token) =>
  h.gql(query, variables, token);
const today = () => new Date().toISOString().slice(0, 10);
const draft = async (fields: Record<string, unknown> = {}) => {
  const answer = await gql(Q.create, {
    input: {
      school: schoolId,
      title: 'Cultural Day',
      description: 'Dress in your best.',
      type: 'CULTURAL',
      startDate: `${today()}T00:00:00.000Z`,
      ...fields,
    },
  });
  if (answer.errors) throw new Error(answer.errors[0].message);
  return answer.data.createSocialPost as Record<string, any>;
};
/** A post of another school, stored as that school's own app would have made it. */
const othersPost = (fields: Record<string, unknown>) => {
  const id = newId();
  storage().saveDocument('social_posts', id, 'other-school', {
    title: 'Their open day',
    description: 'All welcome',
    type: 'MILESTONE',
    startDate: '2030-01-01T00:00:00.000Z',
    isPublished: true,
    isPublic: true,
    ...fields,
  });
  return id;
};

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
});
afterAll(() => h.close());

describe('social posts', () => {
  it('makes a draft, keeps type and start through an update, publishes it, stamps photo updates and deletes it', async () => {
    const post = await draft({ type: 'OTHER', customTypeLabel: " Founders' Day ", endDate: null, location: '' });
    expect(post).toMatchObject({
      type: 'OTHER',
      customTypeLabel: "Founders' Day",
      isPublished: false,
      status: 'DRAFT',
      isPublic: false,
      location: null,
      reactionCount: 0,
      isBoosted: false,
      updates: [],
      school: { id: schoolId },
      sportsMeet: null,
    });
    const updated = (
      await gql(Q.update, { input: { id: post.id, title: 'Founders Day', isPublic: true, location: 'Hall' } })
    ).data.updateSocialPost;
    expect(updated).toMatchObject({
      title: 'Founders Day',
      description: 'Dress in your best.',
      type: 'OTHER',
      isPublic: true,
      location: 'Hall',
      startDate: post.startDate,
    });

    const early = (
      await gql(Q.append, { input: { postId: post.id, media: '/uploads/social-posts/a.png', caption: '' } })
    ).data;
    expect(early.appendSocialPostUpdate.updates).toEqual([
      // A picture this server stored is answered as a full address.
      { media: `${new URL(h.url).origin}/uploads/social-posts/a.png`, caption: null, statusAtPost: 'DRAFT' },
    ]);
    expect((await gql(Q.publish, { id: post.id })).data.publishSocialPost).toMatchObject({
      isPublished: true,
      status: 'LIVE',
    });
    const later = (
      await gql(Q.append, { input: { postId: post.id, media: 'https://example.org/b.jpg', caption: 'Dancers' } })
    ).data;
    expect(later.appendSocialPostUpdate.updates.map((u: { statusAtPost: string }) => u.statusAtPost)).toEqual([
      'DRAFT',
      'LIVE',
    ]);

    expect((await gql(Q.remove, { id: post.id })).data.deleteSocialPost).toEqual({
      success: true,
      message: 'Post deleted',
      id: post.id,
    });
    expect((await gql(Q.one, { id: post.id })).data.socialPost).toBeNull();
  });

  it('shows the attached polls of the school only', async () => {
    const sessionId = newId();
    storage().saveDocument('vote_sessions', sessionId, schoolId, {
      title: 'Best costume',
      status: 'PENDING',
      nominees: [
        { id: 'n1', voteCount: 4, isDisqualified: false },
        { id: 'n2', voteCount: 3, isDisqualified: true },
      ],
    });
    const post = await draft({ voteSessions: [sessionId, sessionId] });
    expect(post.voteSessions).toEqual([
      {
        id: sessionId,
        title: 'Best costume',
        nominees: [
          { voteCount: 4, isDisqualified: false },
          { voteCount: 3, isDisqualified: true },
        ],
      },
    ]);
    const theirs = newId();
    storage().saveDocument('vote_sessions', theirs, 'other-school', {
      title: 'Theirs',
      status: 'PENDING',
      nominees: [],
    });
    expect(codeOf(await gql(Q.update, { input: { id: post.id, voteSessions: [theirs] } }))).toBe('BAD_USER_INPUT');
  });

  it.each([
    ['a blank title', { title: '  ' }],
    ['no description', { description: '' }],
    ['an unknown type', { type: 'PARTY' }],
    ['no start date', { startDate: '' }],
    ['an end before the start', { startDate: '2030-03-04', endDate: '2030-03-03' }],
    ['a cover that runs script', { coverImage: 'javascript:alert(1)' }],
  ])('refuses a post with %s', async (_case, fields) => {
    const answer = await gql(Q.create, {
      input: { title: 'Quiz', description: 'Finals', type: 'QUIZ_COMPETITION', startDate: '2030-03-04', ...fields },
    });
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
  });

  it('refuses a photo update without a photo, and every operation to anyone but the administrator', async () => {
    const post = await draft();
    expect(codeOf(await gql(Q.append, { input: { postId: post.id, media: ' ' } }))).toBe('BAD_USER_INPUT');
    for (const [query, variables] of [
      [Q.list, { input: {} }],
      [Q.one, { id: post.id }],
      [Q.publish, { id: post.id }],
      [Q.remove, { id: post.id }],
    ] as const) {
      expect(codeOf(await gql(query, variables, teacher.token))).toBe('FORBIDDEN');
    }
    expect(codeOf(await gql(Q.list, { input: { school: 'other-school' } }))).toBe('FORBIDDEN');
    expect(
      codeOf(
        await gql(Q.create, {
          input: { school: 'other-school', title: 'x', description: 'y', type: 'OTHER', startDate: '2030-01-01' },
        }),
      ),
    ).toBe('FORBIDDEN');
  });

  it("reads another school's published public post by id, and never changes or lists it", async () => {
    const open = othersPost({});
    const hidden = othersPost({ isPublic: false });
    const draftOfTheirs = othersPost({ isPublished: false });
    expect((await gql(Q.one, { id: open })).data.socialPost).toMatchObject({
      title: 'Their open day',
      school: { id: 'other-school' },
    });
    expect((await gql(Q.one, { id: hidden })).data.socialPost).toBeNull();
    expect((await gql(Q.one, { id: draftOfTheirs })).data.socialPost).toBeNull();
    // Their app's photo updates without a picture are left out; the post and its other photos still read.
    const withBrokenUpdates = othersPost({
      updates: [
        null,
        { id: 'u1', caption: 'No picture', postedAt: '2030-01-01T10:00:00.000Z', statusAtPost: 'LIVE' },
        {
          id: 'u2',
          media: 'https://example.org/c.jpg',
          caption: 'Choir',
          postedAt: '2030-01-01T11:00:00.000Z',
          statusAtPost: 'LIVE',
        },
      ],
    });
    const read = await gql(Q.one, { id: withBrokenUpdates });
    expect(read.errors).toBeUndefined();
    expect(read.data.socialPost.updates).toEqual([
      { media: 'https://example.org/c.jpg', caption: 'Choir', statusAtPost: 'LIVE' },
    ]);
    for (const [query, variables] of [
      [Q.update, { input: { id: open, title: 'Ours now' } }],
      [Q.publish, { id: open }],
      [Q.remove, { id: open }],
      [Q.append, { input: { postId: open, media: '/uploads/social-posts/x.png' } }],
    ] as const) {
      expect(codeOf(await gql(query, variables))).toBe('NOT_FOUND');
    }
    const mine = (await gql(Q.list, { input: { school: schoolId } })).data.socialPosts.items as Array<{ id: string }>;
    expect(mine.some((p) => p.id === open)).toBe(false);
  });
});

describe("a sports meet's post", () => {
  it('comes with publishing, follows the meet, refuses direct changes and goes with unpublishing or deletion', async () => {
    const meetId = (
      await gql(Q.createMeet, { input: { name: 'Sports 2031', startDate: '2031-03-04', venue: 'Field' } })
    ).data.createSportsMeet.id;
    expect((await gql(Q.meet, { id: meetId })).data.sportsMeet.linkedPostId).toBeNull();
    await gql(Q.publishMeet, { id: meetId, p: true });
    const postId = (await gql(Q.meet, { id: meetId })).data.sportsMeet.linkedPostId;
    expect((await gql(Q.one, { id: postId })).data.socialPost).toMatchObject({
      title: 'Sports 2031',
      type: 'SPORTS_DAY',
      isPublished: true,
      location: 'Field',
      sportsMeet: { id: meetId },
    });
    await gql(Q.updateMeet, { id: meetId, input: { name: 'Sports Day 2031' } });
    expect((await gql(Q.one, { id: postId })).data.socialPost.title).toBe('Sports Day 2031');
    for (const [query, variables] of [
      [Q.update, { input: { id: postId, title: 'Mine' } }],
      [Q.remove, { id: postId }],
    ] as const) {
      expect(codeOf(await gql(query, variables))).toBe('FORBIDDEN');
    }

    await gql(Q.publishMeet, { id: meetId, p: false });
    expect((await gql(Q.one, { id: postId })).data.socialPost).toBeNull();
    expect((await gql(Q.meet, { id: meetId })).data.sportsMeet.linkedPostId).toBeNull();
    await gql(Q.publishMeet, { id: meetId, p: true });
    const again = (await gql(Q.meet, { id: meetId })).data.sportsMeet.linkedPostId;
    expect(again).toBeTruthy();
    expect((await gql(Q.deleteMeet, { id: meetId })).data.deleteSportsMeet).toBe(true);
    expect((await gql(Q.one, { id: again })).data.socialPost).toBeNull();
  });

  it('joins the home feed once published, while a draft stays out', async () => {
    const post = await draft({ title: 'Prize day', startDate: `${today()}T00:00:00.000Z` });
    const feed = async () =>
      (
        (await gql(Q.feed, { input: { school: schoolId, tab: 'FOR_YOU', page: 1, limit: 5 } })).data.socialPostFeed
          .items as Array<{ post: { id: string } | null }>
      ).some((i) => i.post?.id === post.id);
    expect(await feed()).toBe(false);
    await gql(Q.publish, { id: post.id });
    expect(await feed()).toBe(true);
  });
});
