// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { html, htmlDocument, type SafeHtml } from './html';
import { printHtml, PRINT_AFTER_MS, REMOVE_FRAME_AFTER_MS } from './printHtml';

const page = htmlDocument({ title: 'Result cards', body: html`<p>${'PIN <1234>'}</p>` });
const frames = () => document.querySelectorAll('iframe');

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = '';
});

describe('printHtml', () => {
  it('writes the document into an off-screen frame, prints that frame after 400 ms and removes it 1 s later', async () => {
    const printed: Array<{ title: string; text: string; isTop: boolean }> = [];
    const done = printHtml(page, {
      print: (w) =>
        printed.push({
          title: w.document.title,
          text: (w.document.body.textContent ?? '').trim(),
          isTop: w === window,
        }),
    });
    const [frame] = frames();
    expect(frame.getAttribute('style')).toBe('position:fixed;left:-9999px;top:-9999px;width:1px;height:1px;border:0;');
    expect(frame.getAttribute('aria-hidden')).toBe('true');
    // Nothing in a printed document may run: no scripts in the frame.
    expect(frame.getAttribute('sandbox')).toBe('allow-same-origin allow-modals');
    expect(frame.contentDocument!.body.innerHTML.trim()).toBe('<p>PIN &lt;1234&gt;</p>');

    await vi.advanceTimersByTimeAsync(PRINT_AFTER_MS - 1);
    expect(printed).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(printed).toEqual([{ title: 'Result cards', text: 'PIN <1234>', isTop: false }]);

    await vi.advanceTimersByTimeAsync(REMOVE_FRAME_AFTER_MS - 1);
    expect(frames()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(frames()).toHaveLength(0);
  });

  it('removes the frame and rejects when the print cannot start', async () => {
    const done = printHtml(page, {
      print: () => {
        throw new Error('Printing is not available.');
      },
    });
    const outcome = expect(done).rejects.toThrow('Printing is not available.');
    await vi.advanceTimersByTimeAsync(PRINT_AFTER_MS);
    await outcome;
    expect(frames()).toHaveLength(0);
  });

  it('refuses text that was not built with the escaping builders, before making a frame', async () => {
    const raw = '<p><img src=x onerror=alert(1)></p>' as unknown as SafeHtml;
    await expect(printHtml(raw)).rejects.toThrow(TypeError);
    expect(frames()).toHaveLength(0);
  });
});
