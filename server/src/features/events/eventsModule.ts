import type { FeatureModule } from '../../graphql/feature.js';
import { announcementPushRule, announcementResolvers, announcementTypeDefs } from './announcements.js';
import { eventPushRule, eventResolvers, eventTypeDefs } from './events.js';

/** The school calendar's events and the school's announcements, both the administrator's alone. */
export function eventsModule(): FeatureModule {
  return {
    typeDefs: [eventTypeDefs, announcementTypeDefs].join('\n'),
    resolvers: { Mutation: { ...eventResolvers, ...announcementResolvers } },
    pushRules: { events: eventPushRule, announcements: announcementPushRule },
  };
}
