/**
 * Double-XP events: between two days, students earn points multiplied from the chosen learning
 * activities (every one when none is chosen). The student app applies them.
 */
import type { Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { markDeleted } from '../../sync/records.js';
import { live } from '../../shared/schoolDay.js';
import { ENGAGEMENT_ACTIONS } from './challenges.js';
import { adminOf, answerOf, checkedDays, checkedText, newestFirst, oneOf, ownRecord } from './checks.js';

export const XP_EVENTS = 'xp_events';
export const XP_MULTIPLIERS = [1.5, 2, 3] as const;
/** The longest an event may run, both days counted. */
export const XP_EVENT_MAX_DAYS = 31;

export const xpEventTypeDefs = `
type XpEvent {
  id: ID!, title: String!, multiplier: Float!,
  "Activity keys; none boosts every learning activity."
  actions: [String!]!
  startDay: String!, endDay: String!, createdAt: String
}
input XpEventInput { title: String!, multiplier: Float!, actions: [String!], startDay: String!, endDay: String! }
extend type Query { xpEvents(schoolId: ID!): [XpEvent!]! }
extend type Mutation {
  createXpEvent(schoolId: ID!, input: XpEventInput!): XpEvent!
  updateXpEvent(schoolId: ID!, id: ID!, input: XpEventInput!): XpEvent!
  "Points already earned are kept."
  deleteXpEvent(schoolId: ID!, id: ID!): Boolean!
}
`;

export interface XpEventInput {
  title: string;
  multiplier: number;
  actions?: string[] | null;
  startDay: string;
  endDay: string;
}

function eventValues(input: XpEventInput) {
  const { startDay, endDay, days } = checkedDays(input.startDay, input.endDay);
  if (days > XP_EVENT_MAX_DAYS) throw badInput(`An event can run for at most ${XP_EVENT_MAX_DAYS} days.`);
  const actions = [...new Set(input.actions ?? [])];
  for (const action of actions) oneOf(action, ENGAGEMENT_ACTIONS, 'Each boosted activity');
  return {
    title: checkedText(input.title, 60, 'The name'),
    multiplier: oneOf(input.multiplier, XP_MULTIPLIERS, 'The points multiplier'),
    actions,
    startDay,
    endDay,
  };
}

function save(storage: Storage, schoolId: string, id: string, data: Record<string, unknown>) {
  return answerOf(storage.saveDocument(XP_EVENTS, id, schoolId, data));
}

export const xpEventResolvers = {
  Query: {
    xpEvents: (_: unknown, args: { schoolId: string }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      return live(ctx.services.storage, XP_EVENTS, args.schoolId).sort(newestFirst).map(answerOf);
    },
  },
  Mutation: {
    createXpEvent: (_: unknown, args: { schoolId: string; input: XpEventInput }, ctx: Context) => {
      const identity = adminOf(ctx, args.schoolId);
      const values = eventValues(args.input);
      return save(ctx.services.storage, args.schoolId, newId(), { ...values, createdBy: identity.userId });
    },
    updateXpEvent: (_: unknown, args: { schoolId: string; id: string; input: XpEventInput }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      const stored = ownRecord(storage, XP_EVENTS, args.schoolId, args.id, 'Event');
      return save(storage, args.schoolId, stored.id, { ...stored.data, ...eventValues(args.input) });
    },
    deleteXpEvent: (_: unknown, args: { schoolId: string; id: string }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      markDeleted(storage, ownRecord(storage, XP_EVENTS, args.schoolId, args.id, 'Event'));
      return true;
    },
  },
};
