import { describe, expect, it } from 'vitest';
import { DB_LOCKED_ERROR, DB_LOCKED_MESSAGE } from './crypto/keyRing';
import { DatabaseBusyError, DatabaseNotOpenError } from './DB';
import {
  describeServerError,
  errorCode,
  errorText,
  hasErrorCode,
  NO_CONNECTION_TEXT,
  signInFailureText,
  syncFailureText,
} from './errors';
import { RecordValidationError } from './mapping/recordValidation';
import { DISK_FULL_MESSAGE, STORAGE_FAILED_MESSAGE, StorageFailureError } from './storageFailure';
import { ReadOnlyStoreError } from './storeMap';

/** An Apollo error as the client builds it: a message, the server's errors, the transport's failure. */
function apolloError(fields: { message?: string; graphQLErrors?: unknown[]; networkError?: unknown }) {
  return Object.assign(new Error(fields.message ?? ''), { graphQLErrors: [], networkError: null, ...fields });
}

describe('errorCode', () => {
  it.each([
    [
      'an invalid record',
      new RecordValidationError('[DB] put(students): missing required fields: name'),
      'INVALID_RECORD',
    ],
    ['the idle lock', DB_LOCKED_ERROR, 'DB_LOCKED'],
    ['a write to a view', new ReadOnlyStoreError('studentsView'), 'READ_ONLY_STORE'],
    ['a closed database', new DatabaseNotOpenError(), 'DB_NOT_INITIALISED'],
    ['a busy database', new DatabaseBusyError(), 'DB_BUSY'],
    ['a full disk', new StorageFailureError('DISK_FULL', 'database or disk is full (code 13)'), 'DISK_FULL'],
    ['a failed disk', new StorageFailureError('STORAGE_FAILED', 'disk I/O error (code 10)'), 'STORAGE_FAILED'],
    [
      'a missing permission',
      apolloError({
        message: 'Not allowed',
        graphQLErrors: [{ message: 'Not allowed', extensions: { code: 'FORBIDDEN' } }],
      }),
      'FORBIDDEN',
    ],
    [
      'an expired token in a raw answer',
      { errors: [{ message: 'x', extensions: { code: 'UNAUTHENTICATED' } }] },
      'UNAUTHENTICATED',
    ],
    [
      'an expired token in a refused HTTP answer',
      apolloError({
        message: 'Response not successful',
        networkError: { statusCode: 401, result: { errors: [{ extensions: { code: 'UNAUTHENTICATED' } }] } },
      }),
      'UNAUTHENTICATED',
    ],
    [
      'a request that never left',
      apolloError({ message: 'Failed to fetch', networkError: new TypeError('x') }),
      'OFFLINE',
    ],
    ["fetch's own failure", new TypeError('Failed to fetch'), 'OFFLINE'],
    [
      'a server error with a status',
      apolloError({ message: 'Bad gateway', networkError: { statusCode: 502 } }),
      undefined,
    ],
    ['a plain error', new Error('missing required fields'), undefined],
    ['a text', 'DB_LOCKED', undefined],
    ['nothing', null, undefined],
  ])('%s', (_name, error, code) => {
    expect(errorCode(error)).toBe(code);
  });

  it('answers whether a failure carries one of several codes', () => {
    expect(hasErrorCode(DB_LOCKED_ERROR, 'DISK_FULL', 'DB_LOCKED')).toBe(true);
    expect(hasErrorCode(new Error('DB_LOCKED'), 'DB_LOCKED')).toBe(false);
    expect(hasErrorCode(undefined, 'OFFLINE')).toBe(false);
  });
});

describe('errorText', () => {
  it.each([
    ['an error', new Error('Class is full'), undefined, 'Class is full'],
    ['a thrown text', 'Recorder busy', undefined, 'Recorder busy'],
    ['an object with a message', { message: 'No such file' }, 'Fallback', 'No such file'],
    [
      'the server first when the error has no words',
      { message: '', graphQLErrors: [{ message: 'Fee not found' }] },
      undefined,
      'Fee not found',
    ],
    ['a raw answer', { errors: [{ message: 'Invalid term' }] }, undefined, 'Invalid term'],
    ['the storage in plain words', new StorageFailureError('DISK_FULL', 'sqlite'), undefined, DISK_FULL_MESSAGE],
    ['the fallback for an empty error', new Error(''), 'Download failed.', 'Download failed.'],
    ['the fallback for blank words', '   ', 'Resume failed.', 'Resume failed.'],
    ['the fallback for nothing', null, 'Could not save changes.', 'Could not save changes.'],
    ['the fallback for an object without words', {}, 'Could not remove.', 'Could not remove.'],
    [
      "the fallback for server errors without words, not Apollo's stand-in line",
      apolloError({ message: 'Error message not found.', graphQLErrors: [{ message: '' }] }),
      'Could not save.',
      'Could not save.',
    ],
    ['nothing for nothing', undefined, undefined, ''],
    ['nothing for an empty error', new Error(''), undefined, ''],
    ['what a number prints as', 42, undefined, '42'],
  ])('%s', (_name, error, fallback, text) => {
    expect(errorText(error, fallback)).toBe(text);
  });

  // The transport's words ("Failed to fetch") tell a user nothing: every screen that shows a failure
  // through this module says the connection was the matter instead.
  it.each([
    ["Chromium's fetch", new TypeError('Failed to fetch'), NO_CONNECTION_TEXT],
    ["Firefox's fetch", new TypeError('NetworkError when attempting to fetch resource.'), NO_CONNECTION_TEXT],
    ["WebKit's fetch", new TypeError('Load failed'), NO_CONNECTION_TEXT],
    ["Node's fetch", new TypeError('fetch failed'), NO_CONNECTION_TEXT],
    [
      "Apollo's network error without an answer",
      apolloError({ message: 'Failed to fetch', networkError: new TypeError('Failed to fetch') }),
      NO_CONNECTION_TEXT,
    ],
    [
      'a server that answered with a status keeps its words',
      apolloError({ message: 'Received status code 500', networkError: { statusCode: 500 } }),
      'Received status code 500',
    ],
    [
      "the server's refusal beside a network error keeps its words",
      apolloError({ message: 'x', networkError: { result: { errors: [{ message: 'Term closed' }] } } }),
      'x',
    ],
    [
      'a fault in our code keeps its words',
      new TypeError("Cannot read properties of undefined (reading 'id')"),
      "Cannot read properties of undefined (reading 'id')",
    ],
  ])('a request that found no connection: %s', (_name, error, text) => {
    expect(errorText(error, 'Fallback')).toBe(text);
  });

  it('describeServerError says the same for no connection', () => {
    expect(describeServerError(new TypeError('Failed to fetch'), 'Something went wrong.')).toBe(NO_CONNECTION_TEXT);
  });
});

describe('describeServerError', () => {
  it.each([
    [
      "the answer's errors before the rest",
      { errors: [{ message: 'Taken' }], graphQLErrors: [{ message: 'B' }], message: 'C' },
      'Taken',
    ],
    [
      "the client's server errors before its own words",
      { graphQLErrors: [{ message: 'Refused' }], message: 'Wrapped' },
      'Refused',
    ],
    ["the error's own message", new Error('Failed to fetch'), 'Failed to fetch'],
    [
      'the fallback for empty lists and no words',
      { errors: [], graphQLErrors: [{}], message: '' },
      'Something went wrong.',
    ],
    ['the fallback for nothing', null, 'Something went wrong.'],
    [
      "the fallback for server errors without words, not Apollo's stand-in line",
      apolloError({
        message: 'Error message not found.\nError message not found.',
        graphQLErrors: [{ message: '' }, {}],
      }),
      'Something went wrong.',
    ],
  ])('%s', (_name, error, text) => {
    expect(describeServerError(error, 'Something went wrong.')).toBe(text);
  });
});

describe('the texts users see', () => {
  it.each([
    ['the storage as it is', new StorageFailureError('STORAGE_FAILED', 'disk I/O error'), STORAGE_FAILED_MESSAGE],
    ['the lock with its cause', DB_LOCKED_ERROR, `The last sync did not finish: ${DB_LOCKED_MESSAGE}`],
    ['a server refusal with its cause', new Error('Network down'), 'The last sync did not finish: Network down'],
  ])('a failed sync: %s', (_name, error, text) => {
    expect(syncFailureText(error)).toBe(text);
  });

  it.each([
    ["the server's words", apolloError({ message: 'Invalid email or password' }), 'Invalid email or password'],
    [
      'no connection',
      apolloError({ networkError: new TypeError('Failed to fetch') }),
      'Could not log in. Check your internet connection and try again.',
    ],
    [
      "the transport's own words",
      apolloError({ message: 'Failed to fetch', networkError: new TypeError('Failed to fetch') }),
      'Could not log in. Check your internet connection and try again.',
    ],
    [
      'a bare TypeError without words',
      new TypeError(''),
      'Could not log in. Check your internet connection and try again.',
    ],
    ['an error without words', new Error(''), 'System error — please try again.'],
    ['a thrown text', 'Server unavailable', 'Server unavailable'],
    ['nothing', undefined, 'System error — please try again.'],
    ['an empty text', '', 'System error — please try again.'],
  ])('a failed sign-in: %s', (_name, error, text) => {
    expect(signInFailureText(error)).toBe(text);
  });
});
