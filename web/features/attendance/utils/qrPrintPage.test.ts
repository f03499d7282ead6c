import { describe, expect, it } from 'vitest';
import { dataUrlToBlob, qrPrintPage } from './qrPrintPage';

const IMG = 'data:image/png;base64,iVBORw0KGgo=';

describe('qrPrintPage', () => {
  it('escapes the title and every line, and draws the image at 320 px', () => {
    const page = String(
      qrPrintPage({ title: 'JSS 1 <b>Section</b> A', lines: ['Scan & "check in"', '<script>x()</script>'], img: IMG }),
    );
    expect(page).toContain('<title>JSS 1 &lt;b&gt;Section&lt;/b&gt; A</title>');
    expect(page).toContain('<h2>JSS 1 &lt;b&gt;Section&lt;/b&gt; A</h2>');
    expect(page).toContain('<p>Scan &amp; &quot;check in&quot;</p>');
    expect(page).toContain('<p>&lt;script&gt;x()&lt;/script&gt;</p>');
    expect(page).not.toContain('<script>');
    expect(page).toContain(`<img src="${IMG}" width="320" height="320"`);
  });

  it('makes no paragraph without lines', () => {
    expect(String(qrPrintPage({ title: 'Gate', img: IMG }))).not.toContain('<p>');
  });

  it('keeps a quote in the image address from closing its attribute', () => {
    expect(String(qrPrintPage({ title: 'T', img: 'x" onerror="y' }))).toContain('src="x&quot; onerror=&quot;y"');
  });
});

describe('dataUrlToBlob', () => {
  it.each([
    ['a typed Base64 address', 'data:image/png;base64,AAEC/w==', 'image/png', [0, 1, 2, 255]],
    ['an address without a type', 'data:;base64,SGk=', 'application/octet-stream', [72, 105]],
    ['a text address', 'data:text/plain;base64,LA==', 'text/plain', [44]],
  ])('%s', async (_, url, type, bytes) => {
    const blob = dataUrlToBlob(url);
    expect(blob.type).toBe(type);
    expect([...new Uint8Array(await blob.arrayBuffer())]).toEqual(bytes);
  });
});
