import { GraphQLError } from 'graphql';
import type { z } from '@qen/contract';

/** The `extensions.code` values the page and the tests branch on. */
export type ErrorCode =
  | 'UNAUTHENTICATED'
  | 'FORBIDDEN'
  | 'NOT_FOUND'
  | 'BAD_USER_INPUT'
  | 'CONFLICT'
  | 'BAD_REQUEST'
  | 'PAYLOAD_TOO_LARGE'
  | 'TOO_MANY_REQUESTS'
  | 'INTERNAL_SERVER_ERROR';

/** An expected failure: a GraphQL error whose `extensions.code` says what kind it is. */
export function coded(code: ErrorCode, message: string, extra: Record<string, unknown> = {}): GraphQLError {
  return new GraphQLError(message, { extensions: { ...extra, code } });
}

export const unauthenticated = (message = 'Sign in to continue.') => coded('UNAUTHENTICATED', message);
export const forbidden = (message = 'You are not allowed to do that.') => coded('FORBIDDEN', message);
export const badInput = (message: string) => coded('BAD_USER_INPUT', message);
export const notFound = (message: string) => coded('NOT_FOUND', message);

/**
 * The input as `schema` reads it (texts trimmed, amounts rounded, as the schema says); throws
 * BAD_USER_INPUT with the schema's first refusal, the words the page's form shows for it.
 */
export function validInput<T extends z.ZodType>(schema: T, input: unknown): z.output<T> {
  const result = schema.safeParse(input);
  if (!result.success) throw badInput(result.error.issues[0].message);
  return result.data;
}

/**
 * `changes(input)`: the values an operation keeps of its input. A RangeError it throws is the
 * user's input refused, answered as BAD_USER_INPUT with its message; anything else is rethrown.
 */
export function checkedChanges<T>(changes: (input: Record<string, unknown>) => T, input: Record<string, unknown>): T {
  try {
    return changes(input);
  } catch (err) {
    if (err instanceof RangeError) throw badInput(err.message);
    throw err;
  }
}

/**
 * Turns an execution error into what the client sees: expected errors (those with a code) pass
 * unchanged; anything else is logged and masked, so internals never leak to a caller.
 */
export function maskError(error: GraphQLError): GraphQLError {
  if (error.extensions?.code) return error;
  const original = error.originalError;
  if (!original || original instanceof GraphQLError) {
    // Coercion errors made by graphql-js itself: the caller's request was wrong. Their text
    // would echo the submitted value (a password, say) back; say what was wrong without it.
    const variable = /^Variable "(\$[A-Za-z0-9_]+)" got invalid value/.exec(error.message);
    const message =
      variable && original ? `Variable "${variable[1]}" has an invalid value: ${original.message}` : error.message;
    return new GraphQLError(message, { nodes: error.nodes, path: error.path, extensions: { code: 'BAD_USER_INPUT' } });
  }
  console.error('[server] unexpected error:', original);
  return new GraphQLError('Unexpected server error.', {
    nodes: error.nodes,
    path: error.path,
    extensions: { code: 'INTERNAL_SERVER_ERROR' },
  });
}
