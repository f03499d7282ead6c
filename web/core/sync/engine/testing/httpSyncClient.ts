/**
 * A bare GraphQL-over-HTTP client for tests and benchmarks against the stand-in server: the
 * engine's two calls, with the bearer token, answering GraphQL errors the way the real client
 * does (a rejected promise carrying `graphQLErrors`, or with `errorPolicy: 'all'` the data beside
 * its errors).
 */
import { print, type DocumentNode } from 'graphql';
import type { SyncClient } from '../ports';

export interface HttpSyncClient extends SyncClient {
  /** Milliseconds spent waiting for the server so far. */
  serverMs: number;
}

export function httpSyncClient(serverUrl: string, token: string, fetchImpl: typeof fetch = fetch): HttpSyncClient {
  const client: HttpSyncClient = {
    serverMs: 0,
    query: (options) => send(options.query, options.variables, options.errorPolicy === 'all') as never,
    mutate: (options) => send(options.mutation, options.variables) as never,
  };
  async function send(document: DocumentNode, variables: Record<string, unknown> = {}, keepErrors = false) {
    const started = performance.now();
    try {
      const response = await fetchImpl(`${serverUrl}/graphql`, {
        method: 'POST',
        headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` },
        body: JSON.stringify({ query: print(document), variables }),
      });
      const body = (await response.json()) as {
        data?: Record<string, unknown>;
        errors?: Array<{ message: string; path?: Array<string | number> }>;
      };
      if (keepErrors && body.data) return { data: body.data, errors: body.errors };
      if (body.errors?.length) throw Object.assign(new Error(body.errors[0].message), { graphQLErrors: body.errors });
      return { data: body.data ?? null };
    } finally {
      client.serverMs += performance.now() - started;
    }
  }
  return client;
}
