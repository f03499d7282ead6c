import type { Context } from '../../graphql/context.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { eventAnswer, administrator, eventResolvers } from '../events/index.js';
import { ownLive } from './clubRecords.js';

/** A club's activity is a calendar event naming the club, all day. */
export const clubActivityTypeDefs = `
extend input CreateEventInput { club: ID, isAllDay: Boolean }
`;

type CreateEventArgs = { input: Record<string, unknown> & { club?: string | null; isAllDay?: boolean | null } };

/**
 * The events module's `createEvent`, taking also the club the event belongs to (one of the
 * school's clubs) and whether it lasts all day. Both are checked before anything is saved.
 */
function createEvent(root: unknown, { input }: CreateEventArgs, ctx: Context) {
  const { club, isAllDay, ...eventInput } = input;
  if (club == null && isAllDay == null) return eventResolvers.createEvent(root, { input: eventInput }, ctx);
  const { schoolId } = administrator(ctx);
  const { storage } = ctx.services;
  const clubId = club ? ownLive(storage, 'clubs', schoolId, club, 'Club').id : null;
  return storage.transaction(() => {
    const created = eventResolvers.createEvent(root, { input: eventInput }, ctx);
    const stored = storage.getRecord('events', String(created.id))!;
    const saved = saveDocument(ctx.services, {
      collection: 'events',
      schoolId,
      id: stored.id,
      data: { ...stored.data, clubId, isAllDay: isAllDay === true },
    });
    return eventAnswer(ctx, saved);
  });
}

export const clubActivityResolvers = { createEvent };
