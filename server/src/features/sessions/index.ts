import { requireIdentity, type Context, type Services } from '../../graphql/context.js';
import { notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { accountsOfSchool, raiseSessionVersions } from './sessionVersions.js';

const typeDefs = `
extend type Mutation {
  "The administrator signs a teacher or staff member of the school out everywhere: their tokens, refreshes and live connections end."
  endStaffSessions(staffId: ID!): Boolean!
}
`;

/**
 * Ends every session of these accounts but `keep`: their tokens and refreshes are refused from
 * now on and their live connections are dropped. Answers the ids that had an account.
 */
export function endSessions(
  services: Pick<Services, 'storage' | 'sessions'>,
  userIds: readonly string[],
  keep: string | null = null,
): string[] {
  const ended = raiseSessionVersions(services.storage, userIds, keep);
  services.sessions.ended(ended);
  return ended;
}

/** Ends the sessions of every account of a school (its deletion). */
export function endSchoolSessions(services: Pick<Services, 'storage' | 'sessions'>, schoolId: string): void {
  endSessions(services, accountsOfSchool(services.storage, schoolId));
}

/** Where the records of accounts other than the school's own live. */
export const STAFF_COLLECTIONS: readonly string[] = ['teachers', 'non_teaching_staff'];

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
export function sessionsModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Mutation: {
        endStaffSessions: (_: unknown, a: { staffId: string }, ctx: Context) => endStaffSessions(ctx, a.staffId),
      },
    },
  };
}
