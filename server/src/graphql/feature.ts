import type { GraphQLFieldResolver } from 'graphql';
import type { PushRule, PushWatcher } from '../sync/pushRules.js';
import type { Resolvers } from './generated/resolvers.js';

/** A resolver, or a subscription's subscribe/resolve pair. */
export type ResolverEntry =
  | GraphQLFieldResolver<any, any, any>
  | { subscribe: GraphQLFieldResolver<any, any, any>; resolve?: GraphQLFieldResolver<any, any, any> };

/** What each area adds to the schema: its SDL (with `extend type Query` etc.) and resolvers. */
export type FeatureModule = TypedFeatureModule | UntypedFeatureModule;

/**
 * A module whose resolvers are typed from the schema (`generated/resolvers.ts`, which
 * `npm run codegen` writes from it): arguments, context and answers as the schema declares them.
 */
export interface TypedFeatureModule extends ModuleParts {
  typed: true;
  resolvers: Resolvers;
}

/** A module of an area listed in `e2e/codegen/untypedAreas.ts`, still to be typed. */
export interface UntypedFeatureModule extends ModuleParts {
  typed?: false;
  resolvers: Record<string, Record<string, ResolverEntry | unknown>>;
}

interface ModuleParts {
  typeDefs: string;
  /** Root fields callable without a token (sign-in, sign-up, join-code look-up). */
  publicFields?: string[];
  /** What the generic push checks on top of its own rules for some of the area's stores, by store. */
  pushRules?: Readonly<Record<string, PushRule>>;
  /** What the area records after the generic push applied a change of a store, by store. */
  pushWatchers?: Readonly<Record<string, PushWatcher>>;
}

/**
 * What an area registers in its `operations.ts`, which `areas.ts` finds by itself: adding an area
 * edits nothing outside it.
 */
export interface AreaOperations {
  /** The area's modules, made afresh for each server. */
  modules: () => FeatureModule[];
  /** Areas whose modules go on first, because this area's resolvers replace some of theirs. */
  after?: readonly string[];
}
