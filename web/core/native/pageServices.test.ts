// @vitest-environment jsdom
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installLinkOpener, installNotification, type InvokeFn } from './pageServices';

type Call = { cmd: string; args?: Record<string, unknown> };

function recorder(answers: Record<string, unknown> = {}) {
  const calls: Call[] = [];
  const invoke = (async (cmd: string, args?: Record<string, unknown>) => {
    calls.push({ cmd, args });
    if (cmd in answers) return answers[cmd];
    return null;
  }) as InvokeFn;
  return { calls, invoke };
}

describe('link opener', () => {
  // One window listener for the whole file, as a page load installs it once.
  const { calls, invoke } = recorder();
  beforeAll(() => installLinkOpener(window, invoke));
  beforeEach(() => {
    document.body.innerHTML = '';
  });

  function click(href: string, target = '', init: MouseEventInit = {}) {
    const a = document.createElement('a');
    a.href = href;
    if (target) a.target = target;
    const span = document.createElement('span');
    a.appendChild(span);
    document.body.appendChild(a);
    const ev = new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init });
    span.dispatchEvent(ev);
    return ev;
  }

  it.each([
    ['https://example.org/help', '_blank', {}, true],
    ['http://example.org', '_blank', {}, true],
    ['mailto:office@school.example', '_blank', {}, true],
    ['tel:+233201234567', '_blank', {}, true],
    ['https://example.org', '', { ctrlKey: true }, true],
    ['https://example.org', '', { shiftKey: true }, true],
    ['https://example.org', '', {}, 'asked'], // a plain link elsewhere never takes the page away
    ['mailto:office@school.example', '', {}, 'asked'],
    [`${window.location.origin}/admin/students`, '', {}, false], // one of the page's own stays with its router
    ['javascript:void(0)', '', {}, false],
    ['https://example.org', '_blank', { altKey: true }, false],
    ['https://example.org', '_blank', { metaKey: true }, false],
    ['https://example.org', '_blank', { button: 1 }, false],
    ['javascript:void(0)', '_blank', {}, false],
    ['file:///etc/passwd', '_blank', {}, false],
    ['ftp://example.org/x', '_blank', {}, false],
  ] as const)('%s target=%s %j → opened: %s', (href, target, init, opened) => {
    const before = calls.length;
    const ev = click(href, target, init as MouseEventInit);
    const mine = calls.slice(before).filter((c) => c.cmd === 'plugin:opener|open_url');
    expect(mine.length > 0).toBe(opened !== false);
    expect(ev.defaultPrevented).toBe(opened !== false);
    if (opened === true) expect(mine[0].args).toEqual({ url: new URL(href).href });
    if (opened === 'asked') expect(mine[0].args).toEqual({ url: new URL(href).href, confirm: true });
  });

  it('leaves a click the page already handled alone', () => {
    const before = calls.length;
    const a = document.createElement('a');
    a.href = 'https://example.org';
    a.target = '_blank';
    a.addEventListener('click', (e) => e.preventDefault());
    document.body.appendChild(a);
    a.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, button: 0 }));
    expect(calls.slice(before).filter((c) => c.cmd === 'plugin:opener|open_url')).toEqual([]);
  });
});

describe('Notification', () => {
  it('reads "denied" until asked, then what the service answered', async () => {
    const { calls, invoke } = recorder({ 'plugin:notification|request_permission': 'granted' });
    installNotification(window, invoke);
    expect(Notification.permission).toBe('denied');
    await expect(Notification.requestPermission()).resolves.toBe('granted');
    expect(Notification.permission).toBe('granted');
    expect(calls.map((c) => c.cmd)).toEqual(['plugin:notification|request_permission']);
  });

  it.each([
    ['prompt', 'default'],
    ['prompt-with-rationale', 'default'],
    ['denied', 'denied'],
  ])('stores the answer %s as %s', async (answer, stored) => {
    const { invoke } = recorder({ 'plugin:notification|request_permission': answer });
    installNotification(window, invoke);
    await Notification.requestPermission();
    expect(Notification.permission).toBe(stored);
  });

  it('sends the title and options with notify and fires show', async () => {
    const { calls, invoke } = recorder();
    installNotification(window, invoke);
    const shown = vi.fn();
    const n = new Notification('Download complete', { body: 'report.pdf', tag: 'dl' });
    n.onshow = shown;
    await vi.waitFor(() => expect(shown).toHaveBeenCalled());
    expect(calls).toEqual([
      {
        cmd: 'plugin:notification|notify',
        args: { options: { title: 'Download complete', body: 'report.pdf', tag: 'dl' } },
      },
    ]);
  });
});
