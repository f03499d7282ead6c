// What the page can reach of the machine, tried from Chromium through the
// loopback host as an injected script would: the Content-Security-Policy on
// every page response, a call nested too deep refused while the host keeps
// answering, and the launch token nowhere page script can read it.
import { get } from 'node:http';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import WebSocket from 'ws';
import { NO_SCHOOL_SERVER } from '../support/host';
import { startHostRig, type HostRig } from '../support/schoolRig';

/** The map tile server the test build names (web/.env.loopback). */
const MAP_TILES = 'http://map-tiles.test';

let rig: HostRig;
let page: Page;

beforeAll(async () => {
  rig = await startHostRig();
  page = await rig.openPage();
});

afterAll(() => rig?.stop());

/** A response's text, fetched by the page itself. */
function fetchInPage(path: string): Promise<string> {
  return page.evaluate(async (address) => (await fetch(address)).text(), path);
}

/**
 * The policy the host answers a request for `path` with, the request naming `dest` as its destination
 * the way a browser does (none: a client that names none). The policy names a hash for every script of
 * the build, past the 16 KB of headers Node's fetch accepts.
 */
function policyFor(path: string, dest?: string): Promise<string> {
  return new Promise((resolve, reject) => {
    const headers = dest ? { 'Sec-Fetch-Dest': dest } : {};
    get(`${rig.host.origin}${path}`, { headers, maxHeaderSize: 1 << 20 }, (response) => {
      response.resume();
      resolve(String(response.headers['content-security-policy'] ?? ''));
    }).on('error', reject);
  });
}

describe('the Content-Security-Policy', () => {
  it('comes with every document and worker and allows scripts only from the assets', async () => {
    const policy = await policyFor('/', 'document');
    expect(policy).not.toBe('');
    const script = /<script type="module" crossorigin src="([^"]+)"/.exec(await fetchInPage('/'))![1];
    // A policy governs the document or worker a response becomes; on a module, a style sheet or what
    // fetch() reads it does nothing, and those responses go without it.
    const cases: Array<[path: string, dest: string | undefined, expected: string]> = [
      ['/login/admin', 'document', policy],
      ['/', 'iframe', policy],
      [script, 'worker', policy],
      [script, undefined, policy],
      [script, 'script', ''],
      ['/', 'empty', ''],
    ];
    for (const [path, dest, expected] of cases)
      expect(await policyFor(path, dest), `${path} as ${dest}`).toBe(expected);

    const directives = new Map(
      policy
        .split(';')
        .map((d) => d.trim().split(/\s+/))
        .map(([name, ...sources]) => [name, sources]),
    );
    const [self, wasm, ...hashes] = directives.get('script-src') ?? [];
    expect([self, wasm]).toEqual(["'self'", "'wasm-unsafe-eval'"]);
    expect(hashes.length).toBeGreaterThan(0);
    expect(hashes.filter((s) => !/^'sha256-[A-Za-z0-9+/=]+'$/.test(s))).toEqual([]);
    expect(policy).not.toMatch(/'unsafe-eval'|\*/);
    // The host itself and its bridge socket, the server the build points at, the test build's map
    // tiles and the server the host was started with.
    const hostSocket = rig.host.origin.replace('http', 'ws');
    const namedSocket = NO_SCHOOL_SERVER.replace('http', 'ws');
    expect(directives.get('connect-src')).toEqual([
      "'self'",
      'data:',
      'blob:',
      'http://127.0.0.1:4000',
      'ws://127.0.0.1:4000',
      MAP_TILES,
      NO_SCHOOL_SERVER,
      namedSocket,
      hostSocket,
    ]);
    expect(directives.get('img-src')).toEqual([
      "'self'",
      'data:',
      'blob:',
      'http://127.0.0.1:4000',
      MAP_TILES,
      NO_SCHOOL_SERVER,
    ]);
    expect(directives.get('style-src')).toEqual(["'self'", "'unsafe-inline'"]);
    expect(directives.get('object-src')).toEqual(["'none'"]);
  });

  it('keeps an injected inline script, an inline handler, eval and new Function from running', async () => {
    const ran = await page.evaluate(async () => {
      const w = window as unknown as Record<string, unknown>;
      const seen: string[] = [];
      document.addEventListener('securitypolicyviolation', (e) => seen.push(e.violatedDirective));
      const script = document.createElement('script');
      script.textContent = 'window.injectedRan = true';
      document.body.appendChild(script);
      const button = document.createElement('button');
      button.setAttribute('onclick', 'window.handlerRan = true');
      document.body.appendChild(button);
      button.click();
      button.remove();
      // In a task of the page's own: the test driver's own evaluation may use eval by design.
      const { evalRan, functionRan } = await new Promise<{ evalRan: boolean; functionRan: boolean }>((resolve) =>
        setTimeout(() => {
          const result = { evalRan: false, functionRan: false };
          try {
            globalThis.eval('1');
            result.evalRan = true;
          } catch {
            /* refused */
          }
          try {
            new Function('return 1')();
            result.functionRan = true;
          } catch {
            /* refused */
          }
          resolve(result);
        }, 0),
      );
      // Violation events are dispatched as tasks of their own: wait for each refused piece's.
      const refused = [!w.injectedRan, !w.handlerRan, !evalRan, !functionRan].filter(Boolean).length;
      while (seen.length < refused) await new Promise((r) => setTimeout(r, 20));
      return { injected: !!w.injectedRan, handler: !!w.handlerRan, evalRan, functionRan, seen: seen.sort() };
    });
    expect(ran).toEqual({
      injected: false,
      handler: false,
      evalRan: false,
      functionRan: false,
      seen: ['script-src', 'script-src', 'script-src-attr', 'script-src-elem'],
    });
  });
});

describe('a call nested 150,000 deep', () => {
  it('is refused with a message, and the host keeps answering', async () => {
    const url = `${rig.host.origin.replace('http', 'ws')}/__qen/bridge`;
    const socket = new WebSocket(url, { origin: rig.host.origin, headers: { Cookie: rig.host.cookie } });
    const replies = new Map<number, unknown>();
    let arrived: () => void = () => {};
    socket.on('message', (data) => {
      const message = JSON.parse(String(data)) as { id: number };
      replies.set(message.id, message);
      arrived();
    });
    await new Promise((resolve, reject) => {
      socket.once('open', resolve);
      socket.once('error', reject);
    });
    const reply = async (id: number) => {
      while (!replies.has(id)) await new Promise<void>((r) => (arrived = r));
      return replies.get(id);
    };
    const depth = 150_000;
    socket.send(`{"id":1,"cmd":"greet","args":{"name":${'['.repeat(depth)}${']'.repeat(depth)}}}`);
    expect(await reply(1)).toEqual({
      kind: 'reply',
      id: 1,
      ok: false,
      payload: 'The call was refused: its arguments nest deeper than 64 levels.',
    });
    socket.send(JSON.stringify({ id: 2, cmd: 'greet', args: { name: 'still here' } }));
    expect(await reply(2)).toMatchObject({
      id: 2,
      ok: true,
      payload: "Hello, still here! You've been greeted from Ostrel!",
    });
    socket.close();
  });
});

describe('the launch token', () => {
  it('is out of page script’s reach once traded for the cookie, and the bridge still answers', async () => {
    // A page of its own: the sockets above replaced the first page's bridge.
    const launched = await rig.openPage();
    const seen = await launched.evaluate(() => ({
      address: location.href,
      navigations: performance.getEntriesByType('navigation').map((e) => e.name),
      cookies: document.cookie,
      session: JSON.stringify({ ...sessionStorage }),
      local: JSON.stringify({ ...localStorage }),
      document: document.documentElement.outerHTML,
    }));
    for (const [where, text] of Object.entries(seen)) expect(text, where).not.toContain(rig.host.token);
    expect(seen.navigations).toEqual([`${rig.host.origin}/`]);
    expect(seen.cookies).toBe('');

    const [cookie] = await launched.context().cookies();
    expect(cookie).toMatchObject({
      name: rig.host.cookie.split('=')[0],
      value: rig.host.token,
      httpOnly: true,
      sameSite: 'Strict',
      secure: false,
      path: '/',
    });
    await expect(launched.evaluate(() => window.qenNative.invoke('greet', { name: 'Ada' }))).resolves.toBe(
      "Hello, Ada! You've been greeted from Ostrel!",
    );
    await launched.close();
  });

  it('is refused when wrong, with no cookie and no bridge for the page', async () => {
    const context = await rig.browser.newContext();
    const stranger = await context.newPage();
    const response = await stranger.goto(`${rig.host.origin}/?launch=${'0'.repeat(64)}`);
    expect(response?.status()).toBe(403);
    expect(await stranger.textContent('body')).toContain('This launch address is not valid');
    expect(await context.cookies()).toEqual([]);
    await stranger.goto(`${rig.host.origin}/login`);
    await stranger.waitForSelector('[data-shell-status="unavailable"]');
    await context.close();
  });
});
