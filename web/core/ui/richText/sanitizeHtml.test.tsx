// @vitest-environment jsdom
import { render, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { RichTextView } from './RichTextView';
import { sanitizeHtml } from './sanitizeHtml';

describe('sanitizeHtml', () => {
  it.each([
    ['an inline handler', '<p onclick="alert(1)">Hi</p>', '<p>Hi</p>'],
    ['a script', '<p>Hi<script>alert(1)</script></p>', '<p>Hi</p>'],
    ['a javascript: link', '<a href="javascript:alert(1)">go</a>', '<a>go</a>'],
    ['a picture whose error runs code', '<img src="x" onerror="alert(1)">', '<img src="x">'],
    ['a style sheet that would restyle the page', '<style>body{display:none}</style><p>Hi</p>', '<p>Hi</p>'],
    [
      'a form posing as the app',
      '<form action="https://evil.example"><input name="password"><button>Go</button></form>',
      'Go',
    ],
    ['an SVG that runs code', '<svg onload="alert(1)"><circle r="2"/></svg>', '<svg><circle r="2"></circle></svg>'],
    // What the editor and the Word conversion write must come through untouched.
    [
      'formatted text',
      '<p><strong>Term</strong> <em>report</em></p><ul><li>one</li></ul>',
      '<p><strong>Term</strong> <em>report</em></p><ul><li>one</li></ul>',
    ],
    [
      'a plain link',
      '<a href="https://school.example/fees">fees</a>',
      '<a href="https://school.example/fees">fees</a>',
    ],
    [
      'a saved formula',
      '<span data-type="inline-math" data-latex="x^2"></span>',
      '<span data-type="inline-math" data-latex="x^2"></span>',
    ],
    [
      'a sized span as KaTeX writes it',
      '<span class="strut" style="height: 0.8em;"></span>',
      '<span class="strut" style="height: 0.8em;"></span>',
    ],
  ])('%s', (_case, dirty, clean) => {
    expect(sanitizeHtml(dirty)).toBe(clean);
  });
});

describe('RichTextView', () => {
  it('shows sanitised text and typesets a saved formula', async () => {
    const { container } = render(
      <RichTextView
        html={'<p onclick="alert(1)">Area <span data-type="inline-math" data-latex="\\pi r^2"></span></p>'}
      />,
    );
    expect(container.querySelector('[onclick]')).toBeNull();
    // KaTeX is loaded on first use.
    await waitFor(() => expect(container.querySelector('.katex-html')?.textContent).toContain('π'));
  });
});
