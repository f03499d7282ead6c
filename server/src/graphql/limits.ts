import { costLimitRule } from '@escape.tech/graphql-armor-cost-limit';
import { maxAliasesRule } from '@escape.tech/graphql-armor-max-aliases';
import { maxDepthRule } from '@escape.tech/graphql-armor-max-depth';
import { GraphQLError, type ValidationContext, type ValidationRule } from 'graphql';

/** How much one request may ask for. */
export interface QueryLimits {
  /** Lexical tokens of the document, enforced by the parser itself before any tree is built. */
  tokens: number;
  /** Nested selections below the root. */
  depth: number;
  /** Aliased fields, counted through fragments. */
  aliases: number;
  /** Selected fields, counted through fragments (every field costs 1). */
  cost: number;
}

/**
 * A caller without a valid token may only sign in, sign up or look up a join code: one small
 * operation. The signed-in limits leave room above the page's largest documents (the
 * administrator's school pull); the page's documents are checked against both in
 * `__tests__/documents.test.ts`.
 */
export const LIMITS: Readonly<Record<'anonymous' | 'signedIn', QueryLimits>> = {
  anonymous: { tokens: 600, depth: 8, aliases: 3, cost: 150 },
  signedIn: { tokens: 20_000, depth: 12, aliases: 50, cost: 2_500 },
};

/** The error a request over one of the limits gets, in the shape of the other validation errors. */
const reportLimit = (context: ValidationContext | null, error: GraphQLError) =>
  context?.reportError(
    new GraphQLError(error.message.replace(/^Syntax Error: /, 'The request is too large: '), {
      extensions: { code: 'QUERY_TOO_COMPLEX' },
    }),
  );

/**
 * The validation rules that bound a request's shape. Each counts in one pass over the document,
 * so they run before graphql-js's own rules, some of which compare fields pairwise and would hold
 * the event loop on a document of thousands of aliases.
 */
export function limitRules(limits: QueryLimits): ValidationRule[] {
  const callbacks = { propagateOnRejection: false, onReject: [reportLimit], exposeLimits: true };
  return [
    maxDepthRule({ n: limits.depth, ...callbacks }),
    maxAliasesRule({ n: limits.aliases, ...callbacks }),
    costLimitRule({ maxCost: limits.cost, objectCost: 1, scalarCost: 1, depthCostFactor: 1, ...callbacks }),
  ] as unknown as ValidationRule[];
}
