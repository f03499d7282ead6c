import { spawn, type ChildProcess } from 'node:child_process';
import { once } from 'node:events';
import { resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

// The stand-in as the run command starts it: its own process, no test controls, e-mail on the console.
const serverDir = resolve(import.meta.dirname, '../..');
let child: ChildProcess;
let url = '';
const lines: string[] = [];
const waiters: Array<() => void> = [];

/** Resolves with the first console line (already printed or still to come) that matches. */
function lineMatching(pattern: RegExp): Promise<RegExpMatchArray> {
  return new Promise((done) => {
    // A waiter is woken by every new line and stays until one matches.
    const look = () => {
      for (const line of lines) {
        const m = line.match(pattern);
        if (m) return done(m);
      }
      waiters.push(look);
    };
    look();
  });
}

beforeAll(async () => {
  child = spawn(
    process.execPath,
    ['--import', 'tsx', 'src/main.ts', '--print-mail', '--port', '0', '--data', 'memory'],
    {
      cwd: serverDir,
      stdio: ['ignore', 'pipe', 'inherit'],
    },
  );
  createInterface({ input: child.stdout! }).on('line', (line) => {
    lines.push(line);
    for (const wake of waiters.splice(0)) wake();
  });
  url = (await lineMatching(/^QEN_SERVER_URL=(.+)$/))[1];
});

afterAll(async () => {
  if (child.exitCode !== null) return;
  child.kill('SIGTERM');
  await once(child, 'exit');
});

const gql = async (query: string, variables: Record<string, unknown>, token?: string) => {
  const res = await fetch(`${url}/graphql`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', ...(token ? { authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify({ query, variables }),
  });
  return (await res.json()) as { data?: any; errors?: unknown[] };
};

describe('the stand-in started by the run command', () => {
  it('prints the demo accounts and no test-control address', async () => {
    await lineMatching(/admin@demo\.school/);
    expect(lines.some((l) => l.startsWith('QEN_SERVER_CONTROL_URL='))).toBe(false);
  });

  it("prints a new school's e-mail code on its console, and that code verifies the school", async () => {
    const up = await gql(
      'mutation($email: String!, $password: String!) { signup(email: $email, password: $password) { token admin { id } } }',
      {
        email: 'first.school@example.test',
        password: 'correct-horse',
      },
    );
    expect(up.errors).toBeUndefined();
    const [, subject, code] = await lineMatching(/^\[mail\] to first\.school@example\.test: (.+) — code (\d{6})$/);
    expect(subject).toBe('Your QEN Admin verification code');

    const { token, admin } = up.data.signup;
    const verified = await gql(
      'mutation($id: ID!, $code: String!) { verifySignupEmail(id: $id, code: $code) { emailVerification { verified } } }',
      { id: admin.id, code },
      token,
    );
    expect(verified.data?.verifySignupEmail.emailVerification.verified).toBe(true);
  });
});
