/**
 * What code may branch on in a failure, and the one place that turns any failure into the text a user
 * sees. Branch on `errorCode`, never on a message: messages are for people and may be reworded.
 */
import { isStorageFailure } from './storageFailure';

/**
 * The codes our own errors carry (`code` on the error) or that the school server sends
 * (`extensions.code` of a GraphQL error), plus `OFFLINE` for a request that never reached the server.
 */
export const ERROR_CODES = {
  /** A record the local database refuses: a required field missing, no id, a non-numeric amount. */
  invalidRecord: 'INVALID_RECORD',
  /** The record key is gone after the idle lock; the user must unlock first. */
  databaseLocked: 'DB_LOCKED',
  /** A write to a store that is a view over others. */
  readOnlyStore: 'READ_ONLY_STORE',
  /** A call before the database opened or after it closed. */
  databaseNotOpen: 'DB_NOT_INITIALISED',
  /** Another connection holds the database. */
  databaseBusy: 'DB_BUSY',
  diskFull: 'DISK_FULL',
  storageFailed: 'STORAGE_FAILED',
  /** The server knows the user but refuses the call: a permission is missing. */
  forbidden: 'FORBIDDEN',
  /** The server does not accept the token. */
  unauthenticated: 'UNAUTHENTICATED',
  /** The request never reached the server. */
  offline: 'OFFLINE',
} as const;

export type ErrorCode = (typeof ERROR_CODES)[keyof typeof ERROR_CODES];

interface GraphQLErrorLike {
  message?: unknown;
  extensions?: { code?: unknown } | null;
}

const hasText = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';
/** What Apollo's client writes for each server error that came without words of its own. */
const APOLLO_NO_WORDS = 'Error message not found.';
/**
 * An error's own message, unless it is only Apollo's stand-in for errors without words: a user must
 * never read that line instead of the screen's own failure text.
 */
const ownMessage = (object: Record<string, unknown>): string | undefined => {
  const message = object.message;
  if (!hasText(message)) return undefined;
  return message.split('\n').some((line) => line.trim() !== '' && line.trim() !== APOLLO_NO_WORDS)
    ? message
    : undefined;
};

function asObject(value: unknown): Record<string, unknown> | null {
  return value !== null && typeof value === 'object' ? (value as Record<string, unknown>) : null;
}

/** The server's errors an answer or an Apollo error carries, in order. */
function graphQLErrorsOf(error: Record<string, unknown>): GraphQLErrorLike[] {
  for (const key of ['graphQLErrors', 'errors'] as const) {
    const list = error[key];
    if (Array.isArray(list) && list.length > 0) return list as GraphQLErrorLike[];
  }
  const body = asObject(asObject(error.networkError)?.result)?.errors;
  return Array.isArray(body) ? (body as GraphQLErrorLike[]) : [];
}

/** A failed request with no answer at all: fetch's own TypeError, or Apollo's network error without a status. */
function neverReachedServer(error: Record<string, unknown>): boolean {
  if (error instanceof TypeError) return true;
  const network = asObject(error.networkError);
  return network !== null && typeof network.statusCode !== 'number';
}

// What browsers and Node say when a fetch found no connection; nothing in these words helps a user.
const TRANSPORT_WORDS = /^(failed to fetch|fetch failed|load failed|network ?error\b.*|network request failed)$/i;

/**
 * The transport's own report that a request found no connection: fetch's TypeError with the
 * browser's words (or none), thrown as it is or carried as Apollo's network error, with no server
 * error beside it. A TypeError with other words is a fault in our code and keeps them; so does an
 * error our own links raise, which says what it means.
 */
function isTransportFailure(error: Record<string, unknown>): boolean {
  if (graphQLErrorsOf(error).length > 0) return false;
  const failure = error instanceof TypeError ? error : error.networkError;
  if (!(failure instanceof TypeError)) return false;
  return !hasText(failure.message) || TRANSPORT_WORDS.test(failure.message.trim());
}

/** Whether a failure is a request that found no connection at all (as opposed to any answer of the server). */
export function isNoConnection(error: unknown): boolean {
  const object = asObject(error);
  return object !== null && isTransportFailure(object);
}

/** What a user reads for a request that found no connection, wherever it was made. */
export const NO_CONNECTION_TEXT = 'Could not reach the server. Check your connection and try again.';

/**
 * The code of a failure: the error's own `code` (a text), else the first server error's
 * `extensions.code`, else `OFFLINE` when the request never reached the server; undefined when none.
 */
export function errorCode(error: unknown): ErrorCode | string | undefined {
  const object = asObject(error);
  if (!object) return undefined;
  if (typeof object.code === 'string' && object.code) return object.code;
  const serverCode = graphQLErrorsOf(object)[0]?.extensions?.code;
  if (typeof serverCode === 'string' && serverCode) return serverCode;
  return neverReachedServer(object) ? ERROR_CODES.offline : undefined;
}

/** Whether a failure carries one of the codes. */
export function hasErrorCode(error: unknown, ...codes: readonly ErrorCode[]): boolean {
  const code = errorCode(error);
  return code !== undefined && (codes as readonly string[]).includes(code);
}

export const isLockError = (error: unknown): boolean => hasErrorCode(error, ERROR_CODES.databaseLocked);

/**
 * The text a user sees for any failure: a text thrown as it is; for a request that found no
 * connection, `NO_CONNECTION_TEXT` instead of the transport's words; else the error's message, else
 * the server's first message; else the fallback when given, else whatever the value prints as ('' for none).
 */
export function errorText(error: unknown, fallback?: string): string {
  if (hasText(error)) return error;
  const object = asObject(error);
  if (object) {
    if (isTransportFailure(object)) return NO_CONNECTION_TEXT;
    const own = ownMessage(object);
    if (own) return own;
    const first = graphQLErrorsOf(object)[0]?.message;
    if (hasText(first)) return first;
  }
  if (fallback !== undefined) return fallback;
  if (error === null || error === undefined || typeof error === 'string') return '';
  if (object && typeof object.message === 'string') return '';
  return String(error);
}

/** What the user is told about a failed sync: a storage failure as it is, anything else with its cause. */
export function syncFailureText(error: unknown): string {
  if (isStorageFailure(error)) return error.message;
  return `The last sync did not finish: ${errorText(error)}`;
}

export const SIGN_IN_OFFLINE_TEXT = 'Could not log in. Check your internet connection and try again.';
export const SYSTEM_ERROR_TEXT = 'System error — please try again.';

/** The text of a failed sign-in request: the server's own words, else what kind of failure it was. */
export function signInFailureText(error: unknown): string {
  const object = asObject(error);
  if (object && isTransportFailure(object)) return SIGN_IN_OFFLINE_TEXT;
  const withoutWords = hasErrorCode(error, ERROR_CODES.offline) ? SIGN_IN_OFFLINE_TEXT : SYSTEM_ERROR_TEXT;
  return errorText(error, withoutWords);
}

/**
 * The text of a failed server operation: the first of the answer's `errors`, else the first of an
 * Apollo error's `graphQLErrors`, else the error's own message, else the fallback. Screens that show
 * the server's own words first, whatever the client made of them, use it.
 */
export function describeServerError(error: unknown, fallback: string): string {
  const object = asObject(error);
  if (!object) return hasText(error) ? error : fallback;
  if (isTransportFailure(object)) return NO_CONNECTION_TEXT;
  for (const key of ['errors', 'graphQLErrors'] as const) {
    const list = object[key];
    const first = Array.isArray(list) ? asObject(list[0])?.message : undefined;
    if (hasText(first)) return first;
  }
  return ownMessage(object) ?? fallback;
}
