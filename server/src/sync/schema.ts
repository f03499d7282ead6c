import type { Context } from '../graphql/context.js';
import { runThroughSync } from '../graphql/caller.js';
import { requireIdentity } from '../graphql/context.js';
import { forbidden } from '../graphql/errors.js';
import type { ChangeEvent } from '../graphql/pubsub.js';
import type { FeatureModule } from '../graphql/feature.js';
import { listRecords } from './lists.js';
import { pullPage, type SyncInput } from './pull.js';
import { applyPush, type SyncMutationInput } from './push.js';
import { LIST_QUERIES, PULL_OPS, PUSH_OPS, STORES, storesOfRoleByCollection } from './stores.js';
import { collectionTree, recordTypeSDL } from './typegen.js';

const WIRE_SDL = `
input SyncAuth { id: ID, type: String }
input SyncInput {
  storeName: String!
  since: String
  cursor: String
  limit: Int
  auth: SyncAuth
  filters: JSON
}
input SyncChange {
  changeId: String!
  id: ID
  tempId: String
  operation: String!
  baseVersion: Int
  baseUpdatedAt: String
  updatedAt: String
  data: JSON
}
input SyncMutationInput {
  storeName: String!
  changes: [SyncChange!]!
  auth: SyncAuth
}
type SyncConflict {
  id: ID!
  kind: String!
  reason: String
  serverVersion: JSON
  clientVersion: JSON
}
type IdMapping { tempId: String!, realId: ID! }
type SyncMutationResult {
  success: Boolean!
  syncedIds: [ID!]!
  conflicts: [SyncConflict!]!
  idMappings: [IdMapping!]!
}
"Items as one JSON list of whole records."
type WholeRecordChangesPage {
  hasMore: Boolean!
  cursor: String
  lastSync: String!
  items: JSON
}
type StoresChanged { stores: [String!]!, school: ID! }
extend type Subscription { storesChanged(school: ID!): StoresChanged }
`;

/** The GraphQL side of sync: record types, pull and push fields, list queries, the change feed. */
export function syncModule(): FeatureModule {
  const sdl: string[] = [WIRE_SDL];
  const typeOfCollection = new Map<string, string>();
  for (const def of STORES.values()) typeOfCollection.set(def.collection, def.typeName);
  for (const [collection, typeName] of typeOfCollection) {
    sdl.push(...recordTypeSDL(typeName, collectionTree(collection)));
    sdl.push(
      `type ${typeName}ChangesPage { hasMore: Boolean!, cursor: String, lastSync: String!, items: [${typeName}!]! }`,
    );
    sdl.push(
      `type ${typeName}List { items: [${typeName}!]!, total: Int!, page: Int!, limit: Int!, hasMore: Boolean! }`,
    );
  }

  const query: Record<string, unknown> = {};
  const mutation: Record<string, unknown> = {};
  const queryFields: string[] = [];
  const mutationFields: string[] = [];
  for (const op of PULL_OPS) {
    const pageType = op.whole ? 'WholeRecordChangesPage' : `${STORES.get(op.store)!.typeName}ChangesPage`;
    queryFields.push(`  ${op.field}(input: SyncInput!): ${pageType}`);
    query[op.field] = (_: unknown, args: { input: SyncInput }, ctx: Context) => pullPage(ctx, op, args.input);
  }
  for (const op of PUSH_OPS) {
    mutationFields.push(`  ${op.field}(input: SyncMutationInput!): SyncMutationResult`);
    mutation[op.field] = (_: unknown, args: { input: SyncMutationInput }, ctx: Context) =>
      runThroughSync(() => applyPush(ctx, op, args.input));
  }
  const inputScalars = new Set<string>();
  for (const [field, [store, inputType, required]] of Object.entries(LIST_QUERIES)) {
    inputScalars.add(inputType);
    queryFields.push(`  ${field}(input: ${inputType}${required ? '!' : ''}): ${STORES.get(store)!.typeName}List`);
    query[field] = (_: unknown, args: { input?: unknown }, ctx: Context) => listRecords(ctx, store, args.input);
  }
  // The page's list filters vary by screen, so each query input is an open JSON object.
  for (const name of inputScalars) sdl.push(`scalar ${name}`);
  sdl.push(`extend type Query {\n${queryFields.join('\n')}\n}`);
  sdl.push(`extend type Mutation {\n${mutationFields.join('\n')}\n}`);

  return {
    typeDefs: sdl.join('\n'),
    resolvers: {
      Query: query,
      Mutation: mutation,
      Subscription: {
        storesChanged: {
          subscribe: (_: unknown, args: { school: string }, ctx: Context) => {
            const identity = requireIdentity(ctx);
            if (args.school !== identity.schoolId) throw forbidden('You may follow only your own school.');
            return ctx.services.bus.subscribe(args.school);
          },
          resolve: (event: ChangeEvent, _: unknown, ctx: Context) => {
            const byCollection = storesOfRoleByCollection(requireIdentity(ctx).role);
            const stores = event.collections.flatMap((c) => byCollection.get(c) ?? []);
            return { stores, school: event.schoolId };
          },
        },
      },
    },
  };
}
