// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';

/** The settings module as a page of the given build served with `head` would load it. */
async function settingsServedWith(head: string, mode = 'loopback') {
  document.head.innerHTML = head;
  vi.stubEnv('MODE', mode);
  vi.resetModules();
  return import('./serverSettings');
}

describe('server addresses', () => {
  afterEach(() => {
    document.head.innerHTML = '';
    vi.unstubAllEnvs();
  });

  it.each([
    {
      why: 'a page without the tag keeps the built-in stand-in address',
      head: '<title>QEN Admin</title>',
      server: 'http://127.0.0.1:4000',
    },
    {
      why: 'the loopback host names the stand-in of its test',
      head: '<meta name="qen-server" content="http://127.0.0.1:41234">',
      server: 'http://127.0.0.1:41234',
    },
    {
      why: 'an empty tag names nothing',
      head: '<meta name="qen-server" content="">',
      server: 'http://127.0.0.1:4000',
    },
  ])('$why', async ({ head, server }) => {
    const settings = await settingsServedWith(head);
    expect(settings.SERVER_URL).toBe(server);
    expect(settings.SOCKET_SERVER_URL).toBe(server);
    expect(settings.PROBE_URLS).toEqual([`${server}/connectivity/a`, `${server}/connectivity/b`]);
  });

  it('keeps the built-in address in the product build, whatever the page holds', async () => {
    const settings = await settingsServedWith(
      '<meta name="qen-server" content="http://127.0.0.1:41234">',
      'production',
    );
    expect(settings.SERVER_URL).toBe('http://127.0.0.1:4000');
  });

  it('never reads the address from the page URL', async () => {
    window.history.replaceState({}, '', '/?server=http://127.0.0.1:9#server=http://127.0.0.1:9');
    const settings = await settingsServedWith('');
    expect(settings.SERVER_URL).toBe('http://127.0.0.1:4000');
  });
});
