import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { isServerId } from '../../storage/ids.js';
import { notificationContent } from './notificationContent.js';
import {
  addNotification,
  BadCursorError,
  markAllRead,
  markRead,
  pageFeed,
  unreadCount,
  type FeedNotification,
} from '../../shared/feed.js';
import { announce, follow } from '../../shared/liveFeed.js';

const typeDefs = `
extend type Notification { entity: JSON }
input NotificationQueryInput {
  limit: Int
  sortBy: String
  sortOrder: String
  isRead: Boolean
  cursor: String
}
type NotificationPage { total: Int!, page: Int!, limit: Int!, hasMore: Boolean!, cursor: String, items: [Notification!]! }
input CreateNotificationInput {
  recipientId: ID!
  title: String!
  message: String
  type: String
  channel: String
  entity: JSON
}
extend type Query {
  notifications(input: NotificationQueryInput): NotificationPage!
  unreadNotificationCount: Int!
}
extend type Mutation {
  markNotificationRead(id: ID!): Notification!
  markAllNotificationsRead: Boolean!
  "The administrator notifies someone of the school (or the school account itself)."
  createNotification(input: CreateNotificationInput!): Notification!
}
extend type Subscription {
  "null once the recipient is followed (read the feed after it to miss nothing), then each new notification."
  notificationCreated(recipientId: ID!): Notification
}
`;

const DEFAULT_LIMIT = 20;
const MAX_LIMIT = 100;

/** The feed a caller reads: the school account's own for the administrator, else the person's. */
function recipientOf(identity: Identity): string {
  return identity.userId;
}

interface QueryInput {
  limit?: number | null;
  sortBy?: string | null;
  sortOrder?: string | null;
  isRead?: boolean | null;
  cursor?: string | null;
}

function notifications(ctx: Context, input: QueryInput | null | undefined) {
  const identity = requireIdentity(ctx);
  const limit = input?.limit ?? DEFAULT_LIMIT;
  if (!Number.isInteger(limit) || limit < 1 || limit > MAX_LIMIT)
    throw badInput(`The page size must be 1 to ${MAX_LIMIT}.`);
  if (input?.sortBy && input.sortBy !== 'createdAt') throw badInput('Notifications sort only by createdAt.');
  if (input?.sortOrder && input.sortOrder !== 'DESC') throw badInput('Notifications come newest first.');
  try {
    const page = pageFeed(ctx.services.storage, {
      recipientId: recipientOf(identity),
      limit,
      isRead: input?.isRead,
      cursor: input?.cursor,
    });
    return { ...page, page: 1 };
  } catch (error) {
    if (error instanceof BadCursorError) throw badInput('The page position is not valid.');
    throw error;
  }
}

interface CreateInput {
  recipientId: string;
  title: string;
  message?: string | null;
  type?: string | null;
  channel?: string | null;
  entity?: unknown;
}

function entityOf(value: unknown): FeedNotification['entity'] {
  if (value == null) return null;
  const e = value as { model?: unknown; id?: unknown };
  if (
    typeof value !== 'object' ||
    typeof e.model !== 'string' ||
    !/^[A-Za-z]{1,40}$/.test(e.model) ||
    typeof e.id !== 'string' ||
    e.id.length > 64
  ) {
    throw badInput('The entity must be {model, id}.');
  }
  return { model: e.model, id: e.id };
}

/** Whether the id is the school account or a teacher or staff member of that school. */
function belongsToSchool(ctx: Context, schoolId: string, id: string): boolean {
  if (id === schoolId) return true;
  return ['teachers', 'non_teaching_staff'].some((collection) => {
    const record = ctx.services.storage.getRecord(collection, id);
    return Boolean(record && !record.deleted && record.schoolId === schoolId);
  });
}

function createNotification(ctx: Context, input: CreateInput) {
  const identity = requireIdentity(ctx, ['admin']);
  const { title, message, type } = notificationContent(input);
  if (!isServerId(input.recipientId) || !belongsToSchool(ctx, identity.schoolId, input.recipientId)) {
    throw notFound('Nobody of your school has that id.');
  }
  const created = addNotification(ctx.services.storage, {
    schoolId: identity.schoolId,
    recipientId: input.recipientId,
    title,
    message,
    type,
    channel: input.channel?.trim() || 'IN_APP',
    entity: entityOf(input.entity),
  });
  announce(ctx.services.storage, input.recipientId, created);
  return created;
}

export function notificationsModule(): FeatureModule {
  return {
    typeDefs,
    // A notification is its recipient's, not an owner's: the push reaches a teacher's only when it is
    // addressed to them (scope.ts), and every recipient is held to the caller's school.
    pushRules: { notifications: { owner: null } },
    resolvers: {
      Query: {
        notifications: (_: unknown, a: { input?: QueryInput | null }, ctx: Context) => notifications(ctx, a.input),
        unreadNotificationCount: (_: unknown, __: unknown, ctx: Context) =>
          unreadCount(ctx.services.storage, recipientOf(requireIdentity(ctx))),
      },
      Mutation: {
        markNotificationRead: (_: unknown, a: { id: string }, ctx: Context) => {
          const found = markRead(ctx.services.storage, recipientOf(requireIdentity(ctx)), a.id);
          if (!found) throw notFound('There is no such notification.');
          return found;
        },
        markAllNotificationsRead: (_: unknown, __: unknown, ctx: Context) => {
          markAllRead(ctx.services.storage, recipientOf(requireIdentity(ctx)));
          return true;
        },
        createNotification: (_: unknown, a: { input: CreateInput }, ctx: Context) => createNotification(ctx, a.input),
      },
      Subscription: {
        notificationCreated: {
          subscribe: (_: unknown, a: { recipientId: string }, ctx: Context) => {
            const identity = requireIdentity(ctx);
            if (a.recipientId !== recipientOf(identity)) throw forbidden('You may follow only your own notifications.');
            return follow(ctx.services.storage, a.recipientId);
          },
          resolve: (notification: FeedNotification | null) => notification,
        },
      },
    },
  };
}
