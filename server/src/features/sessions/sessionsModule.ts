import { requireIdentity, type Context } from '../../graphql/context.js';
import { notFound } from '../../graphql/errors.js';
import type { TypedFeatureModule } from '../../graphql/feature.js';
import { endSessions, STAFF_COLLECTIONS } from '../../shared/sessions.js';

const typeDefs = `
extend type Mutation {
  "The administrator signs a teacher or staff member of the school out everywhere: their tokens, refreshes and live connections end."
  endStaffSessions(staffId: ID!): Boolean!
}
`;

function endStaffSessions(ctx: Context, staffId: string): boolean {
  const identity = requireIdentity(ctx, ['admin']);
  const storage = ctx.services.storage;
  const isStaffOfSchool = STAFF_COLLECTIONS.some(
    (collection) => storage.getRecord(collection, staffId)?.schoolId === identity.schoolId,
  );
  if (!isStaffOfSchool || endSessions(ctx.services, [staffId]).length === 0) {
    throw notFound('No teacher or staff member of your school has that id.');
  }
  return true;
}

/** The administrator's revocation of a staff member's sessions. */
export function sessionsModule(): TypedFeatureModule {
  return {
    typeDefs,
    typed: true,
    resolvers: {
      Mutation: {
        endStaffSessions: (_, a, ctx) => endStaffSessions(ctx, a.staffId),
      },
    },
  };
}
