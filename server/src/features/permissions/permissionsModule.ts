import { badInput, notFound } from '../../graphql/errors.js';
import { requireIdentity, type Context } from '../../graphql/context.js';
import type { TypedFeatureModule } from '../../graphql/feature.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { COLLECTION_OF_ROLE, grantedKeys, heldPermissions, permissionKeysProblem } from './permissionChecks.js';

const typeDefs = `
extend type Query {
  "The signed-in teacher's or staff member's permission keys; empty for the administrator, who needs none."
  myStaffPermissions: [String!]!
}
extend type Mutation {
  "The administrator grants a teacher or staff member of the school exactly these keys."
  setStaffPermissions(staffId: ID!, permissions: [String!]!): [String!]!
}
`;

function setStaffPermissions(ctx: Context, staffId: string, permissions: string[]): string[] {
  const identity = requireIdentity(ctx, ['admin']);
  const problem = permissionKeysProblem(permissions);
  if (problem) throw badInput(problem);
  const keys = grantedKeys(permissions);
  for (const collection of Object.values(COLLECTION_OF_ROLE)) {
    const record = ctx.services.storage.getRecord(collection, staffId);
    if (!record || record.deleted || record.schoolId !== identity.schoolId) continue;
    ctx.services.storage.saveDocument(collection, staffId, identity.schoolId, {
      ...record.data,
      permissions: keys,
      effectivePermissions: keys,
    });
    ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [collection] });
    return keys;
  }
  throw notFound('No teacher or staff member of your school has that id.');
}

export function permissionsModule(): TypedFeatureModule {
  return {
    typeDefs,
    typed: true,
    resolvers: {
      Query: {
        myStaffPermissions: (_, __, ctx) =>
          heldPermissions(ctx.services.storage, requireIdentity(ctx), schoolNow(ctx.services)),
      },
      Mutation: {
        setStaffPermissions: (_, a, ctx) => setStaffPermissions(ctx, a.staffId, a.permissions),
      },
    },
  };
}
