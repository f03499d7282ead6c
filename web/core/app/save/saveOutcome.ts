/** Reading a GraphQL answer or a thrown error for the save hooks. */
import { errorText, isNoConnection } from '@/core/data/errors';

export const OFFLINE_SUFFIX = " — offline, will sync when you're back online";
export const COULD_NOT_SAVE = 'Could not save changes.';
export const COULD_NOT_SAVE_OFFLINE = 'Could not save changes offline.';
export const COULD_NOT_REMOVE = 'Could not remove.';

interface GraphQLErrorLike {
  message?: string;
  extensions?: { code?: unknown } | null;
}

/** What a screen's mutation resolves to. */
export interface MutationResult<TData = unknown> {
  data?: TData | null;
  errors?: readonly GraphQLErrorLike[] | null;
  error?: unknown;
}

/** The error of a result (or of a thrown call), or null when it went through. */
export function failureOf(
  result: MutationResult | undefined,
  thrown: unknown,
): { error: unknown; errors: readonly GraphQLErrorLike[] } | null {
  const error = thrown ?? result?.error ?? null;
  const errors = result?.errors ?? [];
  if (error == null && errors.length === 0) return null;
  return { error, errors };
}

/** The error's own message, else the first GraphQL entry's, else the fallback. */
export function failureMessage(
  failure: { error: unknown; errors: readonly GraphQLErrorLike[] },
  fallback: string,
): string {
  return errorText(failure.error, '') || errorText(failure.errors[0], fallback);
}

/**
 * The call never reached the server (no answer at all, not a refusal): the connection dropped
 * before the online flag heard of it, and the save is to be kept here like any offline one.
 */
export function isUnsentFailure(failure: { error: unknown; errors: readonly GraphQLErrorLike[] }): boolean {
  return failure.errors.length === 0 && isNoConnection(failure.error);
}

const NOT_FOUND_PATTERN = /not found|no .+ found/i;

function saysNotFound(entry: GraphQLErrorLike | undefined | null): boolean {
  if (!entry) return false;
  if (entry.extensions?.code === 'NOT_FOUND') return true;
  return typeof entry.message === 'string' && NOT_FOUND_PATTERN.test(entry.message);
}

/**
 * A deletion answered "not found" was already done elsewhere: deleting a
 * record another computer removed first must not fail here.
 */
export function isNotFoundFailure(failure: { error: unknown; errors: readonly GraphQLErrorLike[] }): boolean {
  const graphQLErrors = (failure.error as { graphQLErrors?: readonly GraphQLErrorLike[] } | null)?.graphQLErrors ?? [];
  if ([...graphQLErrors, ...failure.errors].some(saysNotFound)) return true;
  if (failure.error != null && graphQLErrors.length === 0) {
    return NOT_FOUND_PATTERN.test(errorText(failure.error, ''));
  }
  return false;
}

/** The id of a record, when it has a usable one. */
export function hasId(record: unknown): record is Record<string, unknown> & { id: string } {
  if (!record || typeof record !== 'object') return false;
  const id = (record as { id?: unknown }).id;
  return (typeof id === 'string' && id.length > 0) || typeof id === 'number';
}
