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
  it('strips the token from the address', async () => {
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
  function upgrade(url: string, origin?: string): Promise<number | 'open'> {
    return new Promise((resolve) => {
      const ws = new WebSocket(url, origin ? { origin } : {});
      ws.on('open', () => {
        ws.close();
        resolve('open');
      });
      ws.on('unexpected-response', (_req, res) => resolve(res.statusCode ?? 0));
      ws.on('error', () => resolve(0));
    });
  }

  it.each([
    ['no token', (h: LoopbackHost) => `${h.origin.replace('http', 'ws')}/__qen/bridge`, (h: LoopbackHost) => h.origin],
    [
      'a wrong token',
      (h: LoopbackHost) => `${h.origin.replace('http', 'ws')}/__qen/bridge?token=${'0'.repeat(64)}`,
      (h: LoopbackHost) => h.origin,
    ],
    [
      'another Origin',
      (h: LoopbackHost) => `${h.origin.replace('http', 'ws')}/__qen/bridge?token=${h.token}`,
      () => 'http://evil.example',
    ],
    [
      'no Origin',
      (h: LoopbackHost) => `${h.origin.replace('http', 'ws')}/__qen/bridge?token=${h.token}`,
      () => undefined,
    ],
  ])('are refused with %s', async (_name, url, origin) => {
    expect(await upgrade(url(rig.host), origin(rig.host))).toBe(403);
  });

  it('open with the token and the host Origin', async () => {
    expect(
      await upgrade(`${rig.host.origin.replace('http', 'ws')}/__qen/bridge?token=${rig.host.token}`, rig.host.origin),
    ).toBe('open');
  });

  it('close on an oversized message and keep serving', async () => {
    const url = `${rig.host.origin.replace('http', 'ws')}/__qen/bridge?token=${rig.host.token}`;
    const code = await new Promise<number>((resolve) => {
      const ws = new WebSocket(url, { origin: rig.host.origin });
      ws.on('open', () => ws.send('x'.repeat(65 * 1024 * 1024)));
      ws.on('close', (c) => resolve(c));
      ws.on('error', () => {});
    });
    // The host answers "message too big" (1009) as soon as the frame's header names the size; a client still
    // writing the rest of an uncompressed 65 MB frame may see the connection drop first (1006).
    expect([1009, 1006]).toContain(code);
    const answer = await new Promise<unknown>((resolve) => {
      const ws = new WebSocket(url, { origin: rig.host.origin });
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
