import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import { refId } from '../../sync/projection.js';
import { addNotification } from '../../shared/feed.js';
import { notificationContent } from '../notifications/index.js';
import { announce } from '../../shared/liveFeed.js';
import { PARENT_LINKS, PARENTS } from '../people/index.js';
import { ownRecord, textOf } from './reportRecords.js';

export const studentNotificationTypeDefs = `
"A message to a student of the school, or to a parent with a verified link to one (recipientModel Student or Parent)."
input SendNotificationInput { recipientId: ID!, recipientModel: String!, title: String!, message: String, type: String }
extend type Mutation {
  sendNotification(input: SendNotificationInput!): Notification
}
`;

interface SendInput {
  recipientId: string;
  recipientModel: string;
  title: string;
  message?: string | null;
  type?: string | null;
}

/** Whether the parent has a verified link to a current student of the school. */
function isLinkedParent(ctx: Context, schoolId: string, parentId: string): boolean {
  const { storage } = ctx.services;
  if (!ownRecord(storage, PARENTS, schoolId, parentId)) return false;
  return storage
    .listLive({
      collection: PARENT_LINKS,
      schoolId,
      where: [{ paths: ['$.parentId', '$.parent', '$.parent.id'], value: parentId }],
      offset: 0,
      limit: 1000,
    })
    .items.some(
      (link) =>
        link.data.status === 'ACTIVE' &&
        !!ownRecord(storage, 'students', schoolId, refId(link.data.studentId ?? link.data.student)),
    );
}

/**
 * The administrator's message to a student or a linked parent, stored in the recipient's feed and
 * announced to their live subscriptions.
 */
function sendNotification(_: unknown, args: { input: SendInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const input = args.input;
  const content = notificationContent(input);
  const recipientId = textOf(input.recipientId);
  if (input.recipientModel === 'Student') {
    if (!ownRecord(ctx.services.storage, 'students', identity.schoolId, recipientId))
      throw notFound('No student of your school has that id.');
  } else if (input.recipientModel === 'Parent') {
    if (!isLinkedParent(ctx, identity.schoolId, recipientId))
      throw notFound('No parent with a verified link to a student of your school has that id.');
  } else {
    throw badInput('The recipient model must be Student or Parent.');
  }
  if (ctx.services.testControls?.faults.notificationFailsFor === recipientId)
    throw coded('INTERNAL_SERVER_ERROR', 'The notification service is unavailable.');
  const created = addNotification(ctx.services.storage, {
    schoolId: identity.schoolId,
    recipientId,
    ...content,
    channel: 'IN_APP',
    entity: null,
  });
  announce(ctx.services.storage, recipientId, created);
  return created;
}

export const studentNotificationResolvers = { Mutation: { sendNotification } };
