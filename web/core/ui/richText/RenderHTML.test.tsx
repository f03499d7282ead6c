// @vitest-environment jsdom
import { render, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { RenderHTML, unescapeLegacyMarkup } from './RenderHTML';

describe('unescapeLegacyMarkup', () => {
  it.each([
    ['wholly escaped markup becomes markup', '&lt;b&gt;x&lt;/b&gt;', '<b>x</b>'],
    ['escaped quotes too', '&lt;a href=&quot;/x&#34;&gt;', '<a href="/x">'],
    ['&amp; stays', 'a &amp;lt; b', 'a &amp;lt; b'],
    ["the editor's own escapes stay in its HTML", '<p>a &lt; b</p>', '<p>a &lt; b</p>'],
    [
      'a formula holding a quote stays intact',
      '<p><span data-type="inline-math" data-latex="\\text{&quot;}"></span></p>',
      '<p><span data-type="inline-math" data-latex="\\text{&quot;}"></span></p>',
    ],
  ])('%s', (_case, text, expected) => {
    expect(unescapeLegacyMarkup(text)).toBe(expected);
  });
});

describe('RenderHTML', () => {
  it('renders an empty div without text', () => {
    const { container } = render(<RenderHTML text={undefined} className="extra" />);
    const div = container.firstElementChild as HTMLElement;
    expect(div.innerHTML).toBe('');
    expect(div.className).toContain('extra');
  });

  it('shows escaped legacy markup as markup and the editor\'s "a &lt; b" as text', () => {
    const { container, rerender } = render(<RenderHTML text="&lt;b&gt;x&lt;/b&gt;" />);
    expect(container.querySelector('b')?.textContent).toBe('x');
    rerender(<RenderHTML text="<p>a &lt; b</p>" />);
    expect(container.querySelector('p')?.textContent).toBe('a < b');
  });

  it.each([
    ['a script', '<p>ok</p><script>window.hit = 1</script>', 'script'],
    ['an onerror handler', '<p>ok<img src="x" onerror="window.hit = 1"></p>', '[onerror]'],
    ['a javascript: link', '<p><a href="javascript:window.hit=1">ok</a></p>', 'a[href^="javascript"]'],
    ['escaped hostile markup', '&lt;img src=x onerror=&quot;window.hit=1&quot;&gt;ok', '[onerror]'],
  ])('drops %s', (_case, text, selector) => {
    const { container } = render(<RenderHTML text={text} />);
    expect(container.querySelector(selector)).toBeNull();
    expect(container.textContent).toContain('ok');
  });

  it('draws an inline fraction and a block formula in display mode', async () => {
    const { container } = render(
      <RenderHTML
        text={
          '<p>Half: <span data-type="inline-math" data-latex="\\frac{1}{2}"></span></p>' +
          '<div data-type="block-math" data-latex="x^2 + y^2 = r^2"></div>'
        }
      />,
    );
    await waitFor(() => expect(container.querySelector('.katex-display')).not.toBeNull());
    const inline = container.querySelector('span[data-latex]')!;
    expect(inline.querySelector('.mfrac')).not.toBeNull();
    expect(inline.getAttribute('data-math-drawn')).toBe('\\frac{1}{2}');
  });

  it.each([
    ['unparsable LaTeX', '\\frac{1}{'],
    ['a macro-expansion bomb', '\\def\\a{\\a\\a}\\a'],
    ['LaTeX holding a quote, < and &', 'a<b \\text{"&"}'],
  ])('shows %s without breaking the rest of the text', async (_case, latex) => {
    const escaped = latex.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
    const { container } = render(
      <RenderHTML text={`<p>before <span data-type="inline-math" data-latex="${escaped}"></span> after</p>`} />,
    );
    const node = container.querySelector('span[data-latex]')!;
    await waitFor(() => expect(node.getAttribute('data-math-drawn')).toBe(latex));
    expect(container.textContent).toContain('before');
    expect(container.textContent).toContain('after');
    expect(container.querySelector('script, [onerror]')).toBeNull();
  });

  it('leaves a blank formula alone', async () => {
    const { container } = render(<RenderHTML text={'<p>x<span data-type="inline-math" data-latex=" "></span></p>'} />);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(container.querySelector('[data-math-drawn]')).toBeNull();
  });
});
