import { buildSchema, isObjectType, type GraphQLFieldResolver, type GraphQLSchema } from 'graphql';
import { syncModule } from '../sync/schema.js';
import { registeredAreas } from './areas.js';
import type { FeatureModule } from './feature.js';

const ROOT_SDL = `
"Any JSON value."
scalar JSON
"A date and time as ISO 8601 text."
scalar DateTime
type Query { _health: Boolean }
type Mutation { _noop: Boolean }
type Subscription { _noop: Boolean }
`;

/** The generic sync's module, then every area's modules in the order `areas.ts` registered them. */
export function allModules(): FeatureModule[] {
  return [syncModule(), ...registeredAreas.flatMap((entry) => entry.operations.modules())];
}

/** The executable schema and the root fields that need no token. */
export function buildAppSchema(modules = allModules()): { schema: GraphQLSchema; publicFields: Set<string> } {
  const schema = buildSchema([ROOT_SDL, ...modules.map((m) => m.typeDefs)].join('\n'));
  (schema.getQueryType()!.getFields()._health as { resolve?: unknown }).resolve = () => true;
  for (const mod of modules) {
    for (const [typeName, fields] of Object.entries(mod.resolvers)) {
      const type = schema.getType(typeName);
      if (!isObjectType(type)) throw new Error(`resolvers for unknown type ${typeName}`);
      const typeFields = type.getFields();
      for (const [fieldName, entry] of Object.entries(fields)) {
        const field = typeFields[fieldName];
        if (!field) throw new Error(`resolver for unknown field ${typeName}.${fieldName}`);
        if (typeof entry === 'function') field.resolve = entry as GraphQLFieldResolver<unknown, unknown>;
        else {
          const sub = entry as {
            subscribe: GraphQLFieldResolver<unknown, unknown>;
            resolve?: GraphQLFieldResolver<unknown, unknown>;
          };
          field.subscribe = sub.subscribe;
          if (sub.resolve) field.resolve = sub.resolve;
        }
      }
    }
  }
  const publicFields = new Set(modules.flatMap((m) => m.publicFields ?? []));
  return { schema, publicFields };
}
