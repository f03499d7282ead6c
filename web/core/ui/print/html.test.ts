import { describe, expect, it } from 'vitest';
import { html, htmlDocument, isSafeHtml } from './html';

// The formatter lays out html`…` templates like markup; white space between tags means nothing here.
const squeeze = (text: string) => text.replace(/>\s+</g, '><').replace(/>\s+/g, '>').replace(/\s+</g, '<').trim();

describe('html', () => {
  it('escapes values, keeps built pieces and lists of them, and leaves nothing for null, undefined and false', () => {
    const rows = ['<i>a</i>', 'b & c'].map(
      (name) =>
        html`<tr>
          <td>${name}</td>
        </tr>`,
    );
    const built = html`<table title="${'say "hi"'}">
        ${rows}
      </table>
      ${false}${null}${undefined}${0}`;
    expect(squeeze(built.toString())).toBe(
      '<table title="say &quot;hi&quot;"><tr><td>&lt;i&gt;a&lt;/i&gt;</td></tr><tr><td>b &amp; c</td></tr></table>0',
    );
    expect(isSafeHtml(built)).toBe(true);
  });

  it('escapes a look-alike object or a string claiming to be built', () => {
    const forged = { kind: 'safe-html', toString: () => '<img src=x onerror=alert(1)>' };
    expect(isSafeHtml(forged)).toBe(false);
    expect(squeeze(html`<p>${forged}</p>`.toString())).toBe('<p>&lt;img src=x onerror=alert(1)&gt;</p>');
  });
});

describe('htmlDocument', () => {
  it('is a whole UTF-8 document with the escaped title, the styles and the body', () => {
    const page = squeeze(
      htmlDocument({
        title: 'Scores </title><script>x</script>',
        css: 'td { padding: 4px; }',
        body: html`<h1>${'JSS 1'}</h1>`,
      }).toString(),
    );
    expect(page.startsWith('<!doctype html>')).toBe(true);
    expect(page).toMatch(/<meta charset="utf-8" ?\/?>/);
    expect(page).toContain('<title>Scores &lt;/title&gt;&lt;script&gt;x&lt;/script&gt;</title>');
    expect(page).toContain('<style>td { padding: 4px; }</style>');
    expect(page).toContain('<body><h1>JSS 1</h1></body>');
  });

  it('refuses styles that close their own element', () => {
    expect(() => htmlDocument({ title: 't', css: 'a{}</STYLE><script>', body: html`` })).toThrow(/<style>/);
  });
});
