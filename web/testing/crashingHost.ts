/**
 * Loopback hosts that die mid-write and start again on the same data folder,
 * for tests of what the page finds after a crash:
 *
 *   const hosts = useRestartableHosts();
 *   const home = hosts.freshHome();
 *   const first = await hosts.startDoomed(home);
 *   const db = new LocalDatabase({ load: killOn(first, (sql) => sql.startsWith('UPDATE …')) });
 *   …
 *   await first.exited;
 *   await hosts.start(home);                       // stopped after the test
 */
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach } from 'vitest';
import { loadDatabase, type SqlHandle } from '../core/data/sqlBridge';
import { startLoopbackHost, type LoopbackHost } from './loopbackHost';

export interface DoomedHost {
  host: LoopbackHost;
  /** Resolves once the host process has gone. */
  exited: Promise<unknown>;
}

export interface RestartableHosts {
  /** A data folder for hosts of one test; removed after the file. */
  freshHome(): string;
  /** A host that the test kills; it is not stopped afterwards. */
  startDoomed(dataHome: string): Promise<DoomedHost>;
  /** A host stopped after the test. */
  start(dataHome: string): Promise<LoopbackHost>;
}

export function useRestartableHosts(): RestartableHosts {
  const homes: string[] = [];
  const running: LoopbackHost[] = [];
  afterEach(async () => {
    for (const host of running.splice(0)) await host.stop();
  });
  afterAll(() => {
    for (const home of homes) rmSync(home, { recursive: true, force: true });
  });
  return {
    freshHome() {
      const home = mkdtempSync(join(tmpdir(), 'qen-crash-'));
      homes.push(home);
      return home;
    },
    async startDoomed(dataHome) {
      const host = await startLoopbackHost({ dataHome });
      return { host, exited: new Promise((resolve) => host.process.once('exit', resolve)) };
    },
    async start(dataHome) {
      const host = await startLoopbackHost({ dataHome });
      running.push(host);
      return host;
    },
  };
}

/**
 * A database loader whose handles kill `host` (SIGKILL) just before sending the statement `when`
 * picks, alone or as part of a batch.
 */
export function killOn(
  host: LoopbackHost,
  when: (query: string) => boolean,
): (connection: string) => Promise<SqlHandle> {
  return async (connection) => {
    const handle = await loadDatabase(connection);
    return {
      ...handle,
      execute: (query, values) => {
        if (when(query)) host.process.kill('SIGKILL');
        return handle.execute(query, values);
      },
      batch: (statements) => {
        if (statements.some((s) => when(s.query))) host.process.kill('SIGKILL');
        return handle.batch(statements);
      },
    };
  };
}
