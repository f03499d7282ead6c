import { createClient } from 'graphql-ws';
import WebSocket from 'ws';
import { startServer, type RunningServer, type ServerOptions } from '../server.js';
import { DEMO_PASSWORDS } from '../seed/demo.js';
import { copySeededSchool } from './seededSchool.js';

/** A started test server with small helpers around it. */
export interface Harness {
  server: RunningServer;
  url: string;
  /** Posts a GraphQL request; answers the HTTP status and the parsed body. */
  gql: (query: string, variables?: Record<string, unknown>, token?: string | null) => Promise<GqlAnswer>;
  /** Runs one operation over graphql-ws; answers its result, or the errors it was refused with. */
  ws: (
    query: string,
    variables?: Record<string, unknown>,
    token?: string | null,
  ) => Promise<{ data?: any; errors?: GqlAnswer['errors'] }>;
  /** Signs in one of the demo accounts and answers its token and id. */
  signIn: (who: 'admin' | 'teacher1' | 'teacher2' | 'staff') => Promise<{ token: string; id: string }>;
  /** Sets test faults through the control port. */
  faults: (patch: Record<string, unknown>) => Promise<void>;
  close: () => Promise<void>;
}

export interface GqlAnswer {
  status: number;
  headers: Headers;
  data: any;
  errors: Array<{ message: string; extensions?: { code?: string } }> | undefined;
}

/** The code of the first error an answer was refused with (FORBIDDEN, BAD_USER_INPUT…), if any. */
export const codeOf = (answer: { errors?: GqlAnswer['errors'] | null }) => answer.errors?.[0]?.extensions?.code;

const SIGN_IN: Record<string, [string, string, string, string]> = {
  admin: ['login', 'admin', 'admin@demo.school', DEMO_PASSWORDS.admin],
  teacher1: ['teacherLogin', 'teacher', 'teacher1@demo.school', DEMO_PASSWORDS.teacher],
  teacher2: ['teacherLogin', 'teacher', 'teacher2@demo.school', DEMO_PASSWORDS.teacher],
  staff: ['staffLogin', 'staff', 'staff@demo.school', DEMO_PASSWORDS['non-teaching-staff']],
};

/**
 * Starts a server in test mode on a free loopback port with the demo school (a copy of the run's
 * seeded school where there is one, else seeded in memory); `options` add to that (a test's own
 * modules, for one).
 */
export async function startHarness(options: ServerOptions = {}): Promise<Harness> {
  // The run's seeded school, copied, unless the test asks for data of its own.
  const ownData = options.dataDir !== undefined || options.seed === false || options.reset;
  const copy = ownData ? null : copySeededSchool();
  const started = await startServer({ port: 0, dataDir: copy?.dataDir ?? null, testMode: true, ...options });
  const server: RunningServer = copy ? { ...started, demo: copy.demo } : started;
  const gql: Harness['gql'] = async (query, variables, token) => {
    const res = await fetch(`${server.url}/graphql`, {
      method: 'POST',
      headers: { 'content-type': 'application/json', authorization: token ? `Bearer ${token}` : '' },
      body: JSON.stringify({ query, variables }),
    });
    const body = (await res.json()) as { data?: unknown; errors?: GqlAnswer['errors'] };
    return { status: res.status, headers: res.headers, data: body.data, errors: body.errors };
  };
  const ws: Harness['ws'] = async (query, variables, token) => {
    const client = createClient({
      url: server.url.replace('http', 'ws') + '/graphql',
      webSocketImpl: WebSocket,
      connectionParams: token ? { authorization: `Bearer ${token}` } : {},
      retryAttempts: 0,
    });
    try {
      return await new Promise((resolve, reject) => {
        client.subscribe(
          { query, variables },
          {
            next: (result) => resolve(result as { data?: unknown; errors?: GqlAnswer['errors'] }),
            error: (err) => (Array.isArray(err) ? resolve({ errors: err as GqlAnswer['errors'] }) : reject(err)),
            complete: () => undefined,
          },
        );
      });
    } finally {
      await client.dispose();
    }
  };
  return {
    server,
    url: server.url,
    gql,
    ws,
    signIn: async (who) => {
      const [field, key, email, password] = SIGN_IN[who];
      const answer = await gql(
        `mutation($email: String!, $password: String!) { ${field}(email: $email, password: $password) { token ${key} { id } } }`,
        { email, password },
      );
      if (answer.errors) throw new Error(answer.errors[0].message);
      return { token: answer.data[field].token, id: answer.data[field][key].id };
    },
    faults: async (patch) => {
      const res = await fetch(`${server.controlUrl}/__test/faults`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify(patch),
      });
      if (!res.ok) throw new Error(await res.text());
    },
    close: async () => {
      await server.close();
      copy?.remove();
    },
  };
}

/** The pull document of an operation with a small typed selection. */
export const pullDoc = (field: string, selection = 'id updatedAt _deleted deletedAt') =>
  `query($input: SyncInput!) { ${field}(input: $input) { hasMore cursor lastSync items { ${selection} } } }`;

/** The push document of an operation, with the page's SyncResult fragment. */
export const pushDoc = (field: string) => `
  mutation($input: SyncMutationInput!) { ${field}(input: $input) { ...SyncResult } }
  fragment SyncResult on SyncMutationResult {
    success syncedIds conflicts { id kind reason serverVersion clientVersion } idMappings { tempId realId }
  }`;

/** Waits until `check` holds, polling; throws when it does not within `maxMs`. */
export async function waitFor(check: () => boolean | Promise<boolean>, maxMs = 30_000): Promise<void> {
  const end = Date.now() + maxMs;
  while (!(await check())) {
    if (Date.now() > end) throw new Error('condition not met in time');
    await new Promise((r) => setTimeout(r, 10));
  }
}
