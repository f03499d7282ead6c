// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';

/** The settings module as a page served with `head` would load it. */
async function settingsServedWith(head: string) {
  document.head.innerHTML = head;
  vi.resetModules();
  return import('./serverSettings');
}

describe('server addresses', () => {
  afterEach(() => {
    document.head.innerHTML = '';
  });

  it.each([
    {
      why: 'a page without the tag (the desktop window) keeps the built-in stand-in address',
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

  it('never reads the address from the page URL', async () => {
    window.history.replaceState({}, '', '/?server=http://127.0.0.1:9#server=http://127.0.0.1:9');
    const settings = await settingsServedWith('');
    expect(settings.SERVER_URL).toBe('http://127.0.0.1:4000');
  });
});
