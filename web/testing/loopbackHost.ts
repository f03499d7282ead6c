/**
 * Starts the shell's loopback host for a Node test and connects `core/native` to
 * it, so the page's data layer runs against the real C++ SQL bridge.
 *
 *   const host = await startLoopbackHost();   // in beforeAll
 *   ...invoke('plugin:sql|load', …)
 *   await host.stop();                        // in afterAll
 *
 * Each host gets its own empty application data folder (XDG_DATA_HOME).
 */
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';
import WebSocket from 'ws';
import { connectLoopback, disconnect, type SocketLike } from '../core/native';

const REPO_ROOT = fileURLToPath(new URL('../..', import.meta.url));
export const LOOPBACK_HOST_BIN = process.env.QEN_LOOPBACK_HOST_BIN ?? join(REPO_ROOT, 'shell/build/qen-loopback-host');

export interface LoopbackHost {
  /** Address of the host, such as "http://127.0.0.1:41234". */
  origin: string;
  /** The launch token: the test door's "X-QEN-Token" header. */
  token: string;
  /**
   * The launch cookie as a `Cookie` header's value, for clients other than a
   * browser (Node's WebSocket): the bridge socket takes nothing else.
   */
  cookie: string;
  /** The printed launch address for `path`: a browser trades it for the cookie and lands on `path`. */
  launchUrl(path?: string): string;
  /** The host's XDG_DATA_HOME; the application data folder is inside it. */
  dataHome: string;
  /** The application data folder (database files, backups, …). */
  appDataDir: string;
  process: ChildProcess;
  stop(): Promise<void>;
}

export interface StartOptions {
  /** Connect `core/native` to the host (default true). */
  connect?: boolean;
  /** Reuse an existing data folder instead of a fresh one. */
  dataHome?: string;
  /**
   * Starts the host through another program (the host's path and arguments
   * follow the ones given), such as `unshare` putting it in its own mounts.
   */
  launcher?: readonly string[];
  /** More command-line options of the host, such as "--save-to-downloads". */
  args?: readonly string[];
  /** More environment of the host. */
  env?: Readonly<Record<string, string>>;
  /** The school server the served page talks to, instead of its built-in address. */
  serverUrl?: string;
  /** Another build of the host, such as the one with a stand-in speech engine. */
  bin?: string;
}

/** Spawns the host, waits for its address line and (by default) connects to it. */
export async function startLoopbackHost(options: StartOptions = {}): Promise<LoopbackHost> {
  const bin = options.bin ?? LOOPBACK_HOST_BIN;
  if (!existsSync(bin)) {
    throw new Error(`Loopback host not built: ${bin} (run the shell build first)`);
  }
  const dataHome = options.dataHome ?? mkdtempSync(join(tmpdir(), 'qen-host-'));
  const args = [
    '--port',
    '0',
    ...(options.serverUrl ? ['--server-url', options.serverUrl] : []),
    ...(options.args ?? []),
  ];
  const [file, ...launch] = [...(options.launcher ?? []), bin, ...args];
  const child = spawn(file, launch, {
    env: { ...process.env, XDG_DATA_HOME: dataHome, ...options.env },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const { origin, token } = await new Promise<{ origin: string; token: string }>((resolveLine, reject) => {
    const lines = createInterface({ input: child.stdout! });
    const timer = setTimeout(() => reject(new Error('Loopback host did not start within 60 s')), 60_000);
    child.once('exit', (code) => reject(new Error(`Loopback host exited early with code ${code}`)));
    lines.on('line', (line) => {
      const m = /^QEN_LOOPBACK_URL=(http:\/\/127\.0\.0\.1:\d+)\/\?launch=([0-9a-f]{64})$/.exec(line.trim());
      if (!m) return;
      clearTimeout(timer);
      resolveLine({ origin: m[1], token: m[2] });
    });
  });
  // The host names its cookie after its port: cookies are shared across the ports of a host.
  const cookie = `qen-loopback-${new URL(origin).port}=${token}`;
  if (options.connect !== false) {
    await connectLoopback({
      origin,
      // A zero mask: the web view reaches the shell by script messages, not a socket, and masking
      // every frame on loopback (a copy and an XOR of each batch) only adds to what tests and
      // benchmarks measure. The host unmasks with whatever key a frame carries.
      openSocket: (url) =>
        new WebSocket(url, {
          origin,
          headers: { Cookie: cookie },
          generateMask: (mask) => mask.fill(0),
        }) as unknown as SocketLike,
    });
  }
  return {
    origin,
    token,
    cookie,
    launchUrl: (path = '/') => `${origin}${path}?launch=${token}`,
    dataHome,
    appDataDir: join(dataHome, 'olvex.mirevaldtanso.admin'),
    process: child,
    async stop() {
      disconnect();
      if (child.exitCode === null) {
        const exited = new Promise((r) => child.once('exit', r));
        child.kill('SIGTERM');
        await exited;
      }
      if (!options.dataHome) rmSync(dataHome, { recursive: true, force: true });
    },
  };
}
