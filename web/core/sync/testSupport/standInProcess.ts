/**
 * Starts the stand-in school server in test mode as a child process on a free
 * loopback port, for tests of the page's server and socket clients and for the
 * benchmarks. Imports no test framework, so programs outside Vitest can use it.
 */
import { spawn, type ChildProcess } from 'node:child_process';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const REPO_ROOT = fileURLToPath(new URL('../../../..', import.meta.url));

/** The demo administrator's sign-in: the bearer token and the school id. */
export interface AdminSession {
  token: string;
  schoolId: string;
}

export interface StandInServer {
  url: string;
  /** The server's process (a launcher whose child runs the server). */
  pid: number;
  probeUrls: [string, string];
  /** Demo accounts by role: [email, password]. */
  accounts: Record<string, [string, string]>;
  /** Switches test faults through the control port. */
  faults(patch: Record<string, unknown>): Promise<void>;
  /** Stores records of one store for a school directly, without pushes (at most 10,000 a call). */
  seedRecords(store: string, schoolId: string, records: readonly object[]): Promise<void>;
  /** Signs in the demo administrator; answers the token and school id. */
  signInAdmin(): Promise<AdminSession>;
  stop(): Promise<void>;
}

export async function startStandInServer(): Promise<StandInServer> {
  // The server compiles under its own tsconfig, not the one a caller's tsx was started with.
  const { TSX_TSCONFIG_PATH: _callersConfig, ...env } = process.env;
  const child: ChildProcess = spawn(
    `${REPO_ROOT}node_modules/.bin/tsx`,
    ['src/main.ts', '--port', '0', '--data', 'memory', '--test-mode'],
    {
      cwd: `${REPO_ROOT}server`,
      env,
      stdio: ['ignore', 'pipe', 'inherit'],
    },
  );
  const lines: Record<string, string> = {};
  const accounts: Record<string, [string, string]> = {};
  await new Promise<void>((resolve, reject) => {
    // Seeding the demo school takes a while on a machine busy with other test files. A server that
    // never got ready is stopped, or its open output would keep the test run from ending.
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error('The stand-in server did not start within 60 s'));
    }, 60_000);
    child.once('exit', (code) => reject(new Error(`The stand-in server exited with code ${code}`)));
    createInterface({ input: child.stdout! }).on('line', (line) => {
      const setting = /^(QEN_[A-Z_]+)=(.*)$/.exec(line.trim());
      if (setting) lines[setting[1]] = setting[2];
      const account = /^\s+(\S+)\s+(\S+@\S+)\s+(\S+)$/.exec(line);
      if (account) accounts[account[1]] = [account[2], account[3]];
      if (lines.QEN_SERVER_URL && lines.QEN_SERVER_CONTROL_URL && lines.QEN_PROBE_URLS && accounts.admin) {
        clearTimeout(timer);
        resolve();
      }
    });
  });
  const url = lines.QEN_SERVER_URL;
  const postControl = async (path: string, body: unknown) => {
    const res = await fetch(`${lines.QEN_SERVER_CONTROL_URL}${path}`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify(body),
    });
    if (!res.ok) throw new Error(await res.text());
  };
  const [probeA, probeB] = lines.QEN_PROBE_URLS.split(',');
  return {
    url,
    pid: child.pid!,
    probeUrls: [probeA, probeB],
    accounts,
    faults: (patch) => postControl('/__test/faults', patch),
    seedRecords: (store, schoolId, records) => postControl('/__test/records', { store, schoolId, records }),
    async signInAdmin() {
      const [email, password] = accounts.admin;
      const res = await fetch(`${url}/graphql`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({
          query:
            'mutation login($email: String!, $password: String!) { login(email: $email, password: $password) { token admin { id } } }',
          variables: { email, password },
        }),
      });
      const body = (await res.json()) as {
        data?: { login?: { token: string; admin: { id: string } } };
        errors?: { message: string }[];
      };
      if (!body.data?.login) throw new Error(body.errors?.[0]?.message ?? 'sign-in failed');
      return { token: body.data.login.token, schoolId: body.data.login.admin.id };
    },
    async stop() {
      if (child.exitCode !== null) return;
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      await exited;
    },
  };
}
