// The shell's platform services as the page in Chromium reaches them through
// the loopback host: scripted file dialogs, the file service's path grants,
// recorded notifications and opened links.
import { mkdtempSync, readFileSync, existsSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { hostDoor, startHostRig, type HostRig } from '../support/schoolRig';

type PageWithNative = { qenNative: { invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown> } };

let rig: HostRig;
let page: Page;
let folder: string;

const testDoor = (route: string, body?: unknown) => hostDoor(rig.host, route, body);

/** Runs one native call in the page; answers {ok, value} so refusals can be compared. */
function call(cmd: string, args: Record<string, unknown> = {}) {
  return page.evaluate(
    async ([c, a]) => {
      try {
        return { ok: true, value: await (window as unknown as PageWithNative).qenNative.invoke(c, a) };
      } catch (err) {
        return { ok: false, value: err };
      }
    },
    [cmd, args] as const,
  );
}

beforeAll(async () => {
  folder = mkdtempSync(join(tmpdir(), 'qen-e2e-files-'));
  rig = await startHostRig();
  page = await rig.openPage();
});

afterAll(async () => {
  await rig?.stop();
  rmSync(folder, { recursive: true, force: true });
});

describe('the test door', () => {
  it.each([
    ['no token', {}],
    ['a wrong token', { 'X-QEN-Token': '0'.repeat(64) }],
  ])('refuses a request with %s', async (_name, headers) => {
    const res = await fetch(`${rig.host.origin}/__qen/test/dialog-answers`, {
      method: 'POST',
      headers,
      body: '["/etc/passwd"]',
    });
    expect(res.status).toBe(403);
    expect((await testDoor('record')).pendingDialogAnswers).toBe(0);
  });
});

describe('file dialogs and file access', () => {
  it('writes where the save dialog pointed and nowhere else', async () => {
    const chosen = join(folder, 'report.csv');
    await testDoor('dialog-answers', [chosen]);
    const saved = await call('plugin:dialog|save', { options: { title: 'Save report', defaultPath: 'report.csv' } });
    expect(saved).toEqual({ ok: true, value: chosen });

    const data = Buffer.from('name,grade\nAda,A\n').toString('base64');
    expect(await call('plugin:fs|write_file', { path: chosen, data })).toEqual({ ok: true, value: null });
    expect(readFileSync(chosen, 'utf8')).toBe('name,grade\nAda,A\n');

    for (const other of [join(folder, 'other.csv'), '/tmp/qen-e2e-never.csv', `${folder}/../escape.csv`]) {
      const refused = await call('plugin:fs|write_file', { path: other, data });
      expect(refused.ok).toBe(false);
      expect(String(refused.value)).toMatch(/^forbidden path: /);
      expect(existsSync(other)).toBe(false);
    }
    const record = await testDoor('record');
    expect(record.dialogs.at(-1)).toMatchObject({ kind: 'save', defaultPath: 'report.csv' });
  });

  it('answers null for a dismissed dialog and refuses unknown options', async () => {
    await testDoor('dialog-answers', [null]);
    expect(await call('plugin:dialog|save', { options: {} })).toEqual({ ok: true, value: null });
    expect(await call('plugin:dialog|open', { options: { colour: 'red' } })).toEqual({
      ok: false,
      value: 'Unknown dialog option `colour`.',
    });
  });
});

describe('notifications', () => {
  it('records a notification the page creates', async () => {
    await page.evaluate(async () => {
      await Notification.requestPermission();
      new Notification('Download complete', { body: 'report.pdf' });
    });
    await expect
      .poll(async () => (await testDoor('record')).notifications)
      .toContainEqual({ title: 'Download complete', body: 'report.pdf' });
    expect(await page.evaluate(() => Notification.permission)).toBe('granted');
  });
});

describe('opening links', () => {
  it.each(['javascript:alert(1)', 'file:///etc/passwd', 'data:text/html,hi'])('refuses %s', async (url) => {
    const refused = await call('plugin:opener|open_url', { url });
    expect(refused.ok).toBe(false);
    expect(String(refused.value)).toContain('cannot be opened');
  });

  it('opens web addresses, and new-window links, in the default program', async () => {
    expect(await call('plugin:opener|open_url', { url: 'https://example.org/help' })).toEqual({
      ok: true,
      value: null,
    });
    await page.evaluate(() => {
      const a = document.createElement('a');
      a.href = 'mailto:office@school.example';
      a.target = '_blank';
      a.textContent = 'Write to the office';
      a.id = 'office-link';
      document.body.appendChild(a);
    });
    await page.click('#office-link');
    await expect
      .poll(async () => (await testDoor('record')).opened)
      .toEqual(['https://example.org/help', 'mailto:office@school.example']);
    // The links opened outside: the page itself stayed where it was (the sign-in it started on).
    expect(page.url()).toBe(`${rig.host.origin}/login`);
  });
});
