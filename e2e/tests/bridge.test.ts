// The page in Chromium, served by the loopback host, reaching the shell's
// commands and services; and the host refusing sockets it did not hand out.
import { readFileSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import WebSocket from 'ws';
import type { LoopbackHost } from '../support/host';
import { startHostRig, type HostRig } from '../support/schoolRig';

let rig: HostRig;
let page: Page;

beforeAll(async () => {
  rig = await startHostRig();
  page = await rig.openPage();
});

afterAll(() => rig?.stop());

describe('the page through the loopback host', () => {
  it('lands on the page without the launch token in its address', async () => {
    // The start page sends a computer without a stored session on to sign-in.
    expect(page.url()).toBe(`${rig.host.origin}/login`);
  });

  it('greets', async () => {
    await expect(page.evaluate(() => window.qenNative.invoke('greet', { name: 'Ada' }))).resolves.toBe(
      "Hello, Ada! You've been greeted from Ostrel!",
    );
  });

  it('round-trips SQL', async () => {
    const rows = await page.evaluate(async () => {
      const n = window.qenNative;
      const db = 'sqlite:mirevald.db';
      await n.invoke('plugin:sql|load', { db });
      await n.invoke('plugin:sql|execute', {
        db,
        query: 'CREATE TABLE IF NOT EXISTS notes (id TEXT PRIMARY KEY, body TEXT)',
        values: [],
      });
      await n.invoke('plugin:sql|execute', { db, query: 'INSERT INTO notes VALUES (?, ?)', values: ['n1', 'café'] });
      return n.invoke('plugin:sql|select', { db, query: 'SELECT * FROM notes', values: [] });
    });
    expect(rows).toEqual([{ id: 'n1', body: 'café' }]);
  });

  it('delivers an emitted event to a listener', async () => {
    const payload = await page.evaluate(
      () =>
        new Promise((resolve) => {
          void window.qenNative
            .listen('hello', (e) => resolve(e.payload))
            .then(() => window.qenNative.emit('hello', { from: 'page' }));
        }),
    );
    expect(payload).toEqual({ from: 'page' });
  });

  it('rejects a call outside the permission set with its message', async () => {
    await expect(page.evaluate(() => window.qenNative.invoke('plugin:process|exit').catch((m) => m))).resolves.toBe(
      'Command plugin:process|exit not allowed by ACL',
    );
  });

  it('serves page routes and keeps working after a reload', async () => {
    await page.goto(`${rig.host.origin}/login/admin`);
    await page.waitForSelector('[data-shell-status="connected"]');
    await expect(page.evaluate(() => window.qenNative.invoke('greet', { name: 'again' }))).resolves.toContain('again');
  });
});

describe('bridge sockets', () => {
  const bridgeUrl = (h: LoopbackHost) => `${h.origin.replace('http', 'ws')}/__qen/bridge`;

  function upgrade(url: string, origin?: string, cookie?: string): Promise<number | 'open'> {
    return new Promise((resolve) => {
      const ws = new WebSocket(url, { ...(origin ? { origin } : {}), headers: cookie ? { Cookie: cookie } : {} });
      ws.on('open', () => {
        ws.close();
        resolve('open');
      });
      ws.on('unexpected-response', (_req, res) => resolve(res.statusCode ?? 0));
      ws.on('error', () => resolve(0));
    });
  }

  it.each([
    ['no cookie', bridgeUrl, (h: LoopbackHost) => h.origin, () => undefined],
    [
      'a wrong cookie',
      bridgeUrl,
      (h: LoopbackHost) => h.origin,
      (h: LoopbackHost) => h.cookie.replace(h.token, '0'.repeat(64)),
    ],
    [
      'the token in the address instead',
      (h: LoopbackHost) => `${bridgeUrl(h)}?token=${h.token}`,
      (h: LoopbackHost) => h.origin,
      () => undefined,
    ],
    ['another Origin', bridgeUrl, () => 'http://evil.example', (h: LoopbackHost) => h.cookie],
    ['no Origin', bridgeUrl, () => undefined, (h: LoopbackHost) => h.cookie],
  ])('are refused with %s', async (_name, url, origin, cookie) => {
    expect(await upgrade(url(rig.host), origin(rig.host), cookie(rig.host))).toBe(403);
  });

  it('open with the launch cookie and the host Origin', async () => {
    expect(await upgrade(bridgeUrl(rig.host), rig.host.origin, rig.host.cookie)).toBe('open');
  });

  it('close on an oversized message and keep serving', async () => {
    const url = bridgeUrl(rig.host);
    const options = { origin: rig.host.origin, headers: { Cookie: rig.host.cookie } };
    const code = await new Promise<number>((resolve) => {
      const ws = new WebSocket(url, options);
      ws.on('open', () => ws.send('x'.repeat(65 * 1024 * 1024)));
      ws.on('close', (c) => resolve(c));
      ws.on('error', () => {});
    });
    // The host answers "message too big" as soon as the frame's header names the size, and reads what the
    // client still writes of it until the client closes: the close frame is never overtaken by a reset.
    expect(code).toBe(1009);
    const answer = await new Promise<unknown>((resolve) => {
      const ws = new WebSocket(url, options);
      ws.on('open', () => ws.send(JSON.stringify({ id: 1, cmd: 'greet', args: { name: 'still here' } })));
      ws.on('message', (data) => {
        resolve(JSON.parse(String(data)));
        ws.close();
      });
    });
    expect(answer).toEqual({
      kind: 'reply',
      id: 1,
      ok: true,
      payload: "Hello, still here! You've been greeted from Ostrel!",
    });
  });

  it('listen on 127.0.0.1 only', () => {
    const port = Number(new URL(rig.host.origin).port);
    // /proc/net/tcp lists local address:port in hex; state 0A is LISTEN.
    const listening = readFileSync('/proc/net/tcp', 'utf8')
      .split('\n')
      .slice(1)
      .map((l) => l.trim().split(/\s+/))
      .filter((f) => f.length > 3 && f[3] === '0A' && parseInt(f[1].split(':')[1], 16) === port)
      .map((f) => f[1].split(':')[0]);
    expect(listening).toEqual(['0100007F']);
    const v6 = readFileSync('/proc/net/tcp6', 'utf8');
    expect(v6).not.toMatch(new RegExp(`:${port.toString(16).toUpperCase().padStart(4, '0')} [0-9A-F]+:[0-9A-F]+ 0A`));
  });
});
