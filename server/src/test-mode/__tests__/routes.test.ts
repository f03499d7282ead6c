import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../testing/harness.js';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(() => h.close());

const post = (path: string, body: string, headers: Record<string, string>) =>
  fetch(`${h.server.controlUrl}${path}`, { method: 'POST', headers, body });

describe('test controls', () => {
  // A page of any origin may send a "simple" text/plain POST to a loopback port without asking.
  it.each([
    [
      'a text/plain body',
      '/__test/faults',
      { 'content-type': 'text/plain' },
      'Send test controls as application/json.',
    ],
    [
      'a reset from a page of another origin',
      '/__test/reset',
      { 'content-type': 'application/json', origin: 'https://evil.example' },
      'Test controls do not answer pages of other origins.',
    ],
    [
      'faults from a page of another origin',
      '/__test/faults',
      { 'content-type': 'application/json', origin: 'null' },
      'Test controls do not answer pages of other origins.',
    ],
  ])('refuse %s and change nothing', async (_label, path, headers, error) => {
    const res = await post(path, '{"serverDown":true}', headers);
    expect(res.status).toBe(403);
    expect(await res.json()).toEqual({ error });
    expect(h.server.services.testControls!.faults.serverDown).toBe(false);
  });

  it.each([
    [
      'constructor',
      '{"constructor":1}',
      {
        errors: [
          {
            message: 'The key "constructor" is not allowed in the request body.',
            extensions: { code: 'BAD_USER_INPUT' },
          },
        ],
      },
    ],
    // Once found Object.prototype's method in the table of faults and was taken as a range.
    ['toString', '{"toString":1}', { error: 'Unknown fault "toString".' }],
    [
      '__proto__',
      '{"__proto__":{"latencyMs":5}}',
      {
        errors: [
          {
            message: 'The key "__proto__" is not allowed in the request body.',
            extensions: { code: 'BAD_USER_INPUT' },
          },
        ],
      },
    ],
  ])('refuse a "%s" key', async (_label, body, answer) => {
    const res = await post('/__test/faults', body, { 'content-type': 'application/json' });
    expect(res.status).toBe(400);
    expect(await res.json()).toEqual(answer);
    expect(h.server.services.testControls!.faults.latencyMs).toBe(0);
  });

  it("take JSON from the app's own origins", async () => {
    const res = await post('/__test/faults', '{"latencyMs":0}', {
      'content-type': 'application/json',
      origin: 'app://localhost',
    });
    expect(res.status).toBe(200);
  });
});
