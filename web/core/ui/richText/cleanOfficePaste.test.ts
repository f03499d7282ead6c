// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { cleanOfficePaste, filterPastedStyle } from './cleanOfficePaste';

/** A Word list paragraph as Word puts it on the clipboard: a revealed marker span between conditionals. */
function wordItem(marker: string, text: string, level = 1): string {
  return (
    `<p class=MsoListParagraphCxSpMiddle style='text-indent:-18.0pt;mso-list:l0 level${level} lfo1'>` +
    `<![if !supportLists]><span style='font-family:Symbol'><span style='mso-list:Ignore'>${marker}` +
    `<span style='font:7.0pt "Times New Roman"'>&nbsp;&nbsp;&nbsp; </span></span></span><![endif]>` +
    `${text}<o:p></o:p></p>`
  );
}

/** The same paragraph with the marker only between the comments (no Ignore span). */
function commentItem(marker: string, text: string): string {
  return `<p class=MsoListParagraph style='mso-list:l1 level1 lfo2'><![if !supportLists]>${marker}&nbsp;<![endif]>${text}</p>`;
}

const WORD_HEAD =
  '<html xmlns:o="urn:schemas-microsoft-com:office:office"><head><meta name=Generator content="Microsoft Word 15">' +
  '<style>p.MsoNormal{margin:0}</style></head><body lang=EN-GB>';

function clean(body: string) {
  return cleanOfficePaste(`${WORD_HEAD}<!--StartFragment-->${body}<!--EndFragment--></body></html>`);
}

describe('cleanOfficePaste: Word lists', () => {
  it.each([
    [
      'numbers with an indented "a)" nest the letter list inside the first item',
      wordItem('1.', 'One') + wordItem('a)', 'Sub', 2) + wordItem('2.', 'Two'),
      '<ol><li><p>One</p><ol><li><p>Sub</p></li></ol></li><li><p>Two</p></li></ol>',
    ],
    ['"·" bullets', wordItem('·', 'A') + wordItem('·', 'B'), '<ul><li><p>A</p></li><li><p>B</p></li></ul>'],
    ['an "o" bullet', wordItem('o', 'A'), '<ul><li><p>A</p></li></ul>'],
    ['an "iv)" marker is numbered', wordItem('iv)', 'Four'), '<ol><li><p>Four</p></li></ol>'],
    ['a "-" marker is a bullet', wordItem('-', 'Dash'), '<ul><li><p>Dash</p></li></ul>'],
    ['a "(b)" marker is numbered', wordItem('(b)', 'Bee'), '<ol><li><p>Bee</p></li></ol>'],
    [
      'mixed kinds at one level give sibling lists',
      wordItem('1.', 'Num') + wordItem('·', 'Dot'),
      '<ol><li><p>Num</p></li></ol><ul><li><p>Dot</p></li></ul>',
    ],
    [
      'markers found only between the conditional comments',
      commentItem('1.', 'First') + commentItem('2.', 'Second'),
      '<ol><li><p>First</p></li><li><p>Second</p></li></ol>',
    ],
    [
      'a plain paragraph ends the run',
      wordItem('1.', 'A') + '<p class=MsoNormal>Between</p>' + wordItem('1.', 'B'),
      '<ol><li><p>A</p></li></ol><p>Between</p><ol><li><p>B</p></li></ol>',
    ],
    [
      'a first item deeper than the next starts a list of its own',
      wordItem('a)', 'Deep', 2) + wordItem('1.', 'Top'),
      '<ol><li><p>Deep</p></li></ol><ol><li><p>Top</p></li></ol>',
    ],
  ])('%s', (_case, body, expected) => {
    expect(clean(body).html.trim()).toBe(expected);
  });

  it('keeps the paragraph alignment on the rebuilt item', () => {
    const html = `<p class=MsoListParagraph style='mso-list:l0 level1 lfo1;text-align:center'><span style='mso-list:Ignore'>1.</span>Mid</p>`;
    expect(clean(html).html).toBe('<ol><li><p style="text-align: center">Mid</p></li></ol>');
  });

  it('cleans a paste of a megabyte', () => {
    const paragraph = `<p class=MsoNormal><span style='font-size:11pt;mso-bidi-font-family:Calibri'>${'word '.repeat(40)}</span></p>`;
    const body = paragraph.repeat(Math.ceil(1_000_000 / paragraph.length));
    const html = clean(body).html;
    expect(html.startsWith('<p>word word')).toBe(true);
    expect(html).not.toMatch(/class=|style=|<span/);
  });

  it('survives lists nested twenty deep', () => {
    const body = Array.from({ length: 20 }, (_, i) => wordItem(`${i + 1}.`, `L${i + 1}`, i + 1)).join('');
    const html = clean(body).html;
    expect(html.match(/<ol>/g)).toHaveLength(20);
    expect(html).toContain('L20');
  });
});

describe('cleanOfficePaste: pictures and Office elements', () => {
  it('drops pictures with local or embedded addresses and counts them with shapes', () => {
    const result = clean(
      '<p><img src="file:///C:/x.png"><img src="cid:image001"><v:shape id="s1"><v:imagedata src="x.png"/></v:shape>' +
        '<img src="https://example.org/a.png"><img src="C:\\pics\\b.png"><img src="blob:http://x/1"><img></p>',
    );
    expect(result.droppedImages).toBe(6);
    expect(result.html).toBe('<p><img src="https://example.org/a.png"></p>');
  });

  it('keeps a data: picture', () => {
    const result = clean('<p><img src="data:image/png;base64,iVBOR" width=20 height=20></p>');
    expect(result).toEqual({ html: '<p><img src="data:image/png;base64,iVBOR"></p>', droppedImages: 0 });
  });

  it.each([
    ['an o:p holding a non-breaking space goes without trace', '<p>a<o:p>&nbsp;</o:p></p>', '<p>a</p>'],
    ['an o:p holding text becomes that text', '<p>a<o:p>x</o:p></p>', '<p>ax</p>'],
    ['a w: element goes', '<p>a<w:sdt>hidden</w:sdt>b</p>', '<p>ab</p>'],
    ['another namespaced element is unwrapped', '<p><st1:place>Lagos</st1:place></p>', '<p>Lagos</p>'],
    [
      "Google Docs' guid wrapper goes, its content stays",
      '<meta charset="utf-8"><b style="font-weight:normal;" id="docs-internal-guid-1a2b"><p dir="ltr"><span style="font-size:11pt;font-weight:700">Bold</span></p></b>',
      '<p><span style="font-weight: 700">Bold</span></p>',
    ],
    [
      'hidden conditional blocks go, revealed ones keep their content',
      '<p><!--[if gte vml 1]><v:shape><v:imagedata src="a.png"/></v:shape><![endif]--><![if !vml]>seen<![endif]></p>',
      '<p>seen</p>',
    ],
    ['scripts and style sheets go', '<p>a<script>alert(1)</script></p><style>p{}</style>', '<p>a</p>'],
  ])('%s', (_case, body, expected) => {
    expect(clean(body).html).toBe(expected);
  });
});

describe('cleanOfficePaste: styles and attributes', () => {
  it.each([
    ['a body-size black span is unwrapped', '<p><span style="font-size: 11pt; color: black">x</span></p>', '<p>x</p>'],
    ['16px is body size', '<p><span style="font-size: 16px">x</span></p>', '<p>x</p>'],
    ['20px stays', '<p><span style="font-size: 20px">x</span></p>', '<p><span style="font-size: 20px">x</span></p>'],
    [
      '14pt becomes pixels',
      '<p><span style="font-size: 14pt">x</span></p>',
      '<p><span style="font-size: 18.666666666666668px">x</span></p>',
    ],
    ['left alignment stays on a p', '<p style="text-align: left">x</p>', '<p style="text-align: left">x</p>'],
    [
      'left alignment goes from a td',
      '<table><tbody><tr><td style="text-align: left">x</td></tr></tbody></table>',
      '<table><tbody><tr><td>x</td></tr></tbody></table>',
    ],
    [
      'align="center" on a td becomes a style',
      '<table><tbody><tr><td align="center" valign="top" width="40">x</td></tr></tbody></table>',
      '<table><tbody><tr><td style="text-align: center">x</td></tr></tbody></table>',
    ],
    ['a font element without attributes is unwrapped', '<p><font face="Arial" size="2">x</font></p>', '<p>x</p>'],
    [
      'classes and ids go; a span keeps its colour',
      '<p class="MsoNormal" id="p1"><span class="x" style="color: #c0392b">x</span></p>',
      '<p><span style="color: #c0392b">x</span></p>',
    ],
  ])('%s', (_case, body, expected) => {
    expect(clean(body).html).toBe(expected);
  });
});

describe('filterPastedStyle', () => {
  it.each([
    ['background: white', 'span', ''],
    ['mso-highlight: yellow', 'span', 'background-color: yellow'],
    ['color: windowtext; font-weight: normal; font-style: normal; text-decoration: none', 'span', ''],
    ['color: rgb(0, 0, 0)', 'span', ''],
    ['color: RGB(0,0,0)', 'span', ''],
    ['color: red !important', 'span', 'color: red'],
    ['COLOR : Red', 'span', 'color: Red'],
    ['text-align: justify', 'p', 'text-align: justify'],
    ['text-align: justify', 'td', ''],
    ['text-align: right', 'td', 'text-align: right'],
    ['margin: 0; mso-line-height-rule: exactly; font-family: Calibri', 'p', ''],
    ['font-size: 12.5pt', 'span', ''],
    ['font-size: 9pt', 'span', 'font-size: 12px'],
    ['font-size: 1.2em', 'span', ''],
    ['vertical-align: super', 'span', 'vertical-align: super'],
    ['no colon; : empty; color:', 'span', ''],
    ['background: url(https://tracker.example/x.png)', 'span', ''],
    ['color: expression(alert(1))', 'span', ''],
  ])('%s on %s gives "%s"', (style, tag, expected) => {
    expect(filterPastedStyle(style, tag)).toBe(expected);
  });
});
