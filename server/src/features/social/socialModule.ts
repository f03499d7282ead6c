/**
 * Social posts: the administrator writes a post as a draft, publishes it, adds photo updates while
 * the occasion runs and deletes it. School, author, status, reactions, boosting and the sports meet
 * a post belongs to are the server's; a meet's own post changes only through its meet
 * (`meetPost.ts`). Another school's published public post may be read by id, never changed.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { checkedChanges, forbidden, notFound } from '../../graphql/errors.js';
import type { TypedFeatureModule } from '../../graphql/feature.js';
import type {
  MutationAppendSocialPostUpdateArgs,
  MutationCreateSocialPostArgs,
  MutationDeleteSocialPostArgs,
  MutationPublishSocialPostArgs,
  MutationUpdateSocialPostArgs,
  QuerySocialPostArgs,
  QuerySocialPostsArgs,
} from '../../graphql/generated/resolvers.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { postChanges, updateOf, type PostInput } from './socialInput.js';
import {
  canRead,
  livePost,
  POST_NOT_FOUND,
  postAnswer,
  postStatus,
  postsOfSchool,
  SOCIAL_POSTS,
} from './socialRecords.js';

const typeDefs = `
type SocialPostUpdate { id: ID!, media: String!, caption: String, postedAt: String!, statusAtPost: String! }
type SocialPostSchool { id: ID!, name: String }
type SocialPostMeet { id: ID! }
"A post of a school. School, status, reactions, boosting and the meet it belongs to are the server's."
type SocialPost {
  id: ID!, title: String!, description: String!, type: String!, customTypeLabel: String, isPublic: Boolean!,
  isPublished: Boolean!, status: String!, startDate: String!, endDate: String, startTime: String, endTime: String,
  location: String, coverImage: String, reactionCount: Int!, isBoosted: Boolean!, boostedAt: String,
  boostExpiresAt: String, updates: [SocialPostUpdate!]!, voteSessions: [VoteSession!]!, school: SocialPostSchool!,
  createdAt: String!, updatedAt: String!, sportsMeet: SocialPostMeet
}
type SocialPostPage { items: [SocialPost!]!, total: Int!, page: Int!, limit: Int!, hasMore: Boolean! }
type SocialPostDeleteResult { success: Boolean!, message: String, id: ID }
input SocialPostQueryInput { "The caller's own school; another school's is refused." school: ID, page: Int, limit: Int }
input CreateSocialPostInput {
  "The caller's own school; another school's is refused."
  school: ID
  title: String!, description: String!, type: String!, customTypeLabel: String, isPublic: Boolean,
  startDate: String!, endDate: String, startTime: String, endTime: String, location: String, coverImage: String,
  "Vote sessions of the school shown on the post."
  voteSessions: [ID!]
}
"Type and start date stay as created; the other keys sent are changed."
input UpdateSocialPostInput {
  id: ID!, title: String, description: String, customTypeLabel: String, isPublic: Boolean, endDate: String,
  startTime: String, endTime: String, location: String, coverImage: String, voteSessions: [ID!]
}
input AppendSocialPostUpdateInput { postId: ID!, media: String!, caption: String }
extend type Query {
  "The school's own posts, drafts included, newest occasion first."
  socialPosts(input: SocialPostQueryInput!): SocialPostPage!
  "A post of the school, or another school's published public post; null otherwise."
  socialPost(id: ID!): SocialPost
}
extend type Mutation {
  "A new draft."
  createSocialPost(input: CreateSocialPostInput!): SocialPost!
  updateSocialPost(input: UpdateSocialPostInput!): SocialPost!
  publishSocialPost(id: ID!): SocialPost!
  deleteSocialPost(id: ID!): SocialPostDeleteResult!
  "Adds a photo update, stamped with the post's status at that moment."
  appendSocialPostUpdate(input: AppendSocialPostUpdateInput!): SocialPost!
}
`;

const DEFAULT_PAGE_SIZE = 50;
const MAX_PAGE_SIZE = 100;

const administrator = (ctx: Context) => requireIdentity(ctx, ['admin']);
const answer = (ctx: Context, post: StoredRecord) =>
  postAnswer(ctx.services.storage, post, schoolNow(ctx.services), ctx.services.ownOrigin());

function ownSchool(identity: Identity, named: unknown) {
  if (named != null && named !== '' && named !== identity.schoolId) {
    throw forbidden("You may work only with your own school's posts.");
  }
}

/**
 * The caller's own post for a change. Another school's post reads as missing; a meet's post is
 * refused, since it follows its meet.
 */
function ownPost(ctx: Context, identity: Identity, id: string): StoredRecord {
  const post = livePost(ctx.services.storage, id);
  if (!post || post.schoolId !== identity.schoolId) throw notFound(POST_NOT_FOUND);
  if (post.data.sportsMeetId) {
    throw forbidden('This post belongs to a sports meet. Change the meet and its post follows.');
  }
  return post;
}

function socialPosts(_: unknown, { input }: QuerySocialPostsArgs, ctx: Context) {
  const identity = administrator(ctx);
  ownSchool(identity, input.school);
  const page = Math.max(1, Math.floor(input.page ?? 1));
  const limit = Math.min(MAX_PAGE_SIZE, Math.max(1, Math.floor(input.limit ?? DEFAULT_PAGE_SIZE)));
  const all = postsOfSchool(ctx.services.storage, identity.schoolId);
  const items = all.slice((page - 1) * limit, page * limit).map((post) => answer(ctx, post));
  return { items, total: all.length, page, limit, hasMore: page * limit < all.length };
}

function socialPost(_: unknown, { id }: QuerySocialPostArgs, ctx: Context) {
  const identity = administrator(ctx);
  const post = livePost(ctx.services.storage, id);
  return post && canRead(post, identity.schoolId) ? answer(ctx, post) : null;
}

function createSocialPost(_: unknown, { input }: MutationCreateSocialPostArgs, ctx: Context) {
  const identity = administrator(ctx);
  ownSchool(identity, input.school);
  const { storage } = ctx.services;
  const fields = checkedChanges((i) => postChanges(storage, identity.schoolId, i as PostInput, null), { ...input });
  const post = storage.saveDocument(SOCIAL_POSTS, newId(), identity.schoolId, {
    isPublic: false,
    customTypeLabel: null,
    endDate: null,
    startTime: null,
    endTime: null,
    location: null,
    coverImage: null,
    voteSessionIds: [],
    ...fields,
    isPublished: false,
    reactionCount: 0,
    isBoosted: false,
    boostedAt: null,
    boostExpiresAt: null,
    updates: [],
    sportsMeetId: null,
    authorId: identity.userId,
  });
  return answer(ctx, post);
}

function updateSocialPost(_: unknown, { input }: MutationUpdateSocialPostArgs, ctx: Context) {
  const identity = administrator(ctx);
  const { storage } = ctx.services;
  const saved = storage.transaction(() => {
    const post = ownPost(ctx, identity, input.id);
    const { id: _id, ...changes } = input;
    const fields = checkedChanges((i) => postChanges(storage, identity.schoolId, i as PostInput, post.data), changes);
    return storage.saveDocument(SOCIAL_POSTS, post.id, identity.schoolId, { ...post.data, ...fields });
  });
  return answer(ctx, saved);
}

function publishSocialPost(_: unknown, { id }: MutationPublishSocialPostArgs, ctx: Context) {
  const identity = administrator(ctx);
  const { storage } = ctx.services;
  const saved = storage.transaction(() => {
    const post = ownPost(ctx, identity, id);
    return storage.saveDocument(SOCIAL_POSTS, post.id, identity.schoolId, { ...post.data, isPublished: true });
  });
  return answer(ctx, saved);
}

function deleteSocialPost(_: unknown, { id }: MutationDeleteSocialPostArgs, ctx: Context) {
  const identity = administrator(ctx);
  const { storage } = ctx.services;
  storage.transaction(() => {
    const post = ownPost(ctx, identity, id);
    storage.putRecord({ ...post, deleted: true, updatedMs: storage.stamp() });
  });
  return { success: true, message: 'Post deleted', id };
}

function appendSocialPostUpdate(_: unknown, { input }: MutationAppendSocialPostUpdateArgs, ctx: Context) {
  const identity = administrator(ctx);
  const { storage } = ctx.services;
  const now = schoolNow(ctx.services);
  const saved = storage.transaction(() => {
    const post = ownPost(ctx, identity, input.postId);
    const update = checkedChanges((i) => updateOf(i), { ...input });
    const updates = Array.isArray(post.data.updates) ? post.data.updates : [];
    return storage.saveDocument(SOCIAL_POSTS, post.id, identity.schoolId, {
      ...post.data,
      updates: [
        ...updates,
        {
          id: newId(),
          ...update,
          postedAt: new Date(now).toISOString(),
          statusAtPost: postStatus(post.data, now),
        },
      ],
    });
  });
  return answer(ctx, saved);
}

export function socialModule(): TypedFeatureModule {
  return {
    typeDefs,
    typed: true,
    resolvers: {
      Query: { socialPosts, socialPost },
      Mutation: { createSocialPost, updateSocialPost, publishSocialPost, deleteSocialPost, appendSocialPostUpdate },
    },
  };
}
