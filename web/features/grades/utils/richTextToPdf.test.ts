import { describe, expect, it } from 'vitest';
import { richTextToPdf, type PdfRichElement } from './richTextToPdf';

const texts = (elements: PdfRichElement[] | null) =>
  (elements ?? []).map((e) =>
    e.type === 'text' ? `${e.text}${e.bold ? '[b]' : ''}` : e.type === 'item' ? `${e.indent}:${e.marker}` : e.type,
  );

describe('rich text in a PDF', () => {
  it.each([
    ['nothing for empty text', '', null],
    [
      'a bold middle word as three runs, the spaces beside the tags lost',
      '<p>A <b>bold</b> word</p>',
      ['A', 'bold[b]', 'word'],
    ],
    ['bold switched off by its closing tag in any case', '<B>x</B>y', ['x[b]', 'y']],
    [
      'a numbered list inside a bulleted one numbered from 1 at the second indent, the outer bulleted again',
      '<ul><li>a</li><li>b<ol><li>c</li><li>d</li></ol></li><li>e</li></ul>',
      ['15:•', 'a', 'break', '15:•', 'b', '30:1.', 'c', 'break', '30:2.', 'd', 'break', 'break', '15:•', 'e', 'break'],
    ],
    ['an item outside any list as nothing', '<li>x', ['x']],
    ['line breaks in all three spellings', 'a<br>b<br/>c<br />d', ['a', 'break', 'b', 'break', 'c', 'break', 'd']],
    ['a script as the words it holds', '<script>alert(1)</script><p onerror="x">hi</p>', ['alert(1)', 'hi']],
    ['character references left as they are', '<p>&nbsp;</p>', ['&nbsp;']],
  ])('%s', (_, html, expected) => {
    const elements = richTextToPdf(html);
    expect(expected === null ? elements : texts(elements)).toEqual(expected);
  });

  it.each([
    ['without a size at 100 × 80', '<img src="a.png">', { src: 'a.png', width: 100, height: 80 }],
    [
      'with single quotes and its own size',
      "<img width='40' src='b.png' height='30'>",
      { src: 'b.png', width: 40, height: 30 },
    ],
    [
      'with a huge size kept on the page',
      '<img src="c.png" width="90000" height="90000">',
      { src: 'c.png', width: 545, height: 700 },
    ],
  ])('prints a picture %s', (_, html, expected) => {
    expect(richTextToPdf(html)).toEqual([{ type: 'image', margin: 4, ...expected }]);
  });

  it('prints superscript and subscript small, raised and lowered', () => {
    expect(richTextToPdf('H<sub>2</sub>O x<sup>2</sup>')).toEqual([
      expect.objectContaining({ text: 'H', size: 12 }),
      expect.objectContaining({ text: '2', size: 8, align: 'bottom' }),
      expect.objectContaining({ text: 'O x', size: 12 }),
      expect.objectContaining({ text: '2', size: 8, align: 'top' }),
    ]);
  });
});
