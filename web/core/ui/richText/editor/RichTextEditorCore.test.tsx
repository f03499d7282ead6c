// @vitest-environment jsdom
import { cleanup, act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { Editor } from '@tiptap/react';
import { Slice } from '@tiptap/pm/model';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { insertAssistantText } from './FullRichTextEditor';
import { RichTextEditorCore, type RichTextEditorCoreProps } from './RichTextEditorCore';
import { droppedPicturesNotice } from './pastedPictures';

function mount(props: Partial<RichTextEditorCoreProps> = {}) {
  const handlers = {
    onChange: vi.fn(),
    getCount: vi.fn(),
    onLimitExceeded: vi.fn(),
    onNotice: vi.fn(),
  };
  let editor: Editor | null = null;
  const view = render(
    <RichTextEditorCore
      {...handlers}
      {...props}
      toolbarExtra={({ editor: e }) => {
        editor = e;
        return null;
      }}
    />,
  );
  return {
    ...handlers,
    ...view,
    editor: () => {
      if (!editor) throw new Error('no editor yet');
      return editor;
    },
  };
}

const chars = () => screen.getByTestId('rte-chars');
const remaining = () => screen.getByTestId('rte-remaining');

/** A paste as the clipboard hands it over: the handlers see the event, the HTML goes through the clean-up. */
function pasteFiles(editor: Editor, files: File[]) {
  const event = {
    clipboardData: { getData: () => '', files },
    preventDefault: vi.fn(),
  } as unknown as ClipboardEvent;
  act(() => {
    editor.view.someProp('handlePaste', (handle) => handle(editor.view, event, Slice.empty));
  });
  return event;
}

/** A drop of files from outside the editor at the document's start. */
function dropFiles(editor: Editor, files: File[]) {
  const event = {
    dataTransfer: { files },
    clientX: 0,
    clientY: 0,
    preventDefault: vi.fn(),
  } as unknown as DragEvent;
  let handled = false;
  act(() => {
    handled = !!editor.view.someProp('handleDrop', (handle) => handle(editor.view, event, Slice.empty, false));
  });
  return { event, handled };
}

const PNG = () => new File([new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10])], 'dot.png', { type: 'image/png' });

beforeAll(() => {
  // jsdom lays nothing out; ProseMirror asks where the selection is to scroll it into view.
  const noRects = () => Object.assign([], { item: () => null }) as unknown as DOMRectList;
  const zeroRect = () => ({ top: 0, left: 0, right: 0, bottom: 0, width: 0, height: 0, x: 0, y: 0 }) as DOMRect;
  Range.prototype.getClientRects = noRects;
  Range.prototype.getBoundingClientRect = zeroRect;
  document.elementFromPoint ??= () => null;
  // ProseMirror makes a paste event of its own for pasteHTML.
  globalThis.ClipboardEvent ??= class extends Event {} as unknown as typeof ClipboardEvent;
});

afterEach(() => {
  cleanup();
});

describe('RichTextEditorCore: counting and the limit', () => {
  it('counts two paragraphs "one" and "two" as 1 word of 6 characters when it starts', async () => {
    const { getCount, onChange } = mount({ state: '<p>one</p><p>two</p>' });
    await waitFor(() => expect(getCount).toHaveBeenCalledWith({ char: 6, words: 1 }));
    expect(screen.getByTestId('rte-status').textContent).toContain('1 word');
    expect(chars().textContent).toBe('6 chars');
    expect(onChange).not.toHaveBeenCalled();
  });

  it('refuses the eleventh character with max 10 and shows the limit in the warning colour', async () => {
    const view = mount({ state: '<p>abcdefghi</p>', max: 10 });
    await waitFor(() => expect(chars().textContent).toBe('9 / 10 chars'));
    expect(chars().className).not.toContain('rte-warning');
    expect(remaining().textContent).toBe('1 remaining');
    expect(remaining().className).not.toContain('rte-warning');

    act(() => void view.editor().chain().focus('end').insertContent('j').run());
    expect(view.onChange).toHaveBeenLastCalledWith('<p>abcdefghij</p>');
    expect(chars().textContent).toBe('10 / 10 chars');
    expect(chars().className).toContain('rte-warning');
    expect(remaining().textContent).toBe('0 remaining');
    expect(remaining().className).toContain('rte-warning');

    view.onChange.mockClear();
    act(() => void view.editor().chain().focus('end').insertContent('k').run());
    await waitFor(() => expect(view.onLimitExceeded).toHaveBeenCalledWith(10));
    expect(view.onChange).not.toHaveBeenCalled();
    expect(view.editor().getHTML()).toBe('<p>abcdefghij</p>');
    expect(chars().textContent).toBe('10 / 10 chars');
  });

  it('refuses a large paste whole but lets a text already over the limit be shortened', async () => {
    const view = mount({ state: '<p>twelve chars</p>', max: 10 });
    await waitFor(() => expect(chars().textContent).toBe('12 / 10 chars'));
    act(() => void view.editor().commands.insertContent('x'.repeat(100_000)));
    await waitFor(() => expect(view.onLimitExceeded).toHaveBeenCalledTimes(1));
    act(() => void view.editor().chain().focus('end').deleteRange({ from: 1, to: 3 }).run());
    expect(view.onChange).toHaveBeenLastCalledWith('<p>elve chars</p>');
  });

  it('adds nothing to the count for a formula', async () => {
    const view = mount({ state: '<p>ab<span data-type="inline-math" data-latex="x^2"></span></p>' });
    await waitFor(() => expect(view.getCount).toHaveBeenCalledWith({ char: 2, words: 1 }));
  });
});

describe('RichTextEditorCore: content from outside', () => {
  it('replaces the text with a new value and reports it; an empty value clears nothing', async () => {
    const view = mount({ state: '<p>first</p>' });
    view.rerender(<RichTextEditorCore state="<p>second</p>" onChange={view.onChange} />);
    await waitFor(() => expect(view.onChange).toHaveBeenCalledWith('<p>second</p>'));
    view.rerender(<RichTextEditorCore state="" onChange={view.onChange} />);
    expect(view.editor().getHTML()).toBe('<p>second</p>');
  });

  it('holds a replacement against the limit', async () => {
    const view = mount({ state: '<p>short</p>', max: 10 });
    view.rerender(<RichTextEditorCore state="<p>much too long</p>" max={10} onLimitExceeded={view.onLimitExceeded} />);
    await waitFor(() => expect(view.onLimitExceeded).toHaveBeenCalledWith(10));
    expect(view.editor().getHTML()).toBe('<p>short</p>');
  });
});

describe('RichTextEditorCore: paste and pictures', () => {
  const WORD = (pictures: string) =>
    `<html xmlns:o="urn:schemas-microsoft-com:office:office"><body><p class=MsoNormal>Text${pictures}</p></body></html>`;

  it.each([
    [1, '<img src="file:///C:/x.png">'],
    [2, '<img src="file:///C:/x.png"><img src="file:///C:/y.png">'],
  ])('tells how many of %i Word pictures could not come along', (count, pictures) => {
    const view = mount({ state: '<p></p>' });
    act(() => view.editor().view.pasteHTML(WORD(pictures)));
    expect(view.onNotice).toHaveBeenCalledWith(droppedPicturesNotice(count));
    expect(view.editor().getHTML()).toContain('Text');
    expect(view.editor().getHTML()).not.toContain('<img');
  });

  it('words the notice for one and for several pictures', () => {
    expect(droppedPicturesNotice(1)).toBe(
      "A picture or equation from Word couldn't be pasted. Add pictures with the image button and retype equations with the maths button.",
    );
    expect(droppedPicturesNotice(2)).toBe(
      "2 pictures or equations from Word couldn't be pasted. Add pictures with the image button and retype equations with the maths button.",
    );
  });

  it('inserts a pasted picture file as a data: address', async () => {
    const view = mount({ state: '<p>x</p>' });
    const event = pasteFiles(view.editor(), [PNG()]);
    expect(event.preventDefault).toHaveBeenCalled();
    await waitFor(() => expect(view.editor().getHTML()).toMatch(/<img src="data:image\/png;base64,iVBORw0KGgo=">/));
  });

  it('refuses a pasted picture where pictures are not allowed, and says so', () => {
    const view = mount({ state: '<p>x</p>', allowImages: false });
    pasteFiles(view.editor(), [PNG()]);
    expect(view.onNotice).toHaveBeenCalledWith("Pictures can't be added here.");
    expect(view.editor().getHTML()).toBe('<p>x</p>');
    expect(screen.queryByRole('button', { name: 'Insert image (web address)' })).toBeNull();
  });

  it('inserts a dropped picture file as a data: address', async () => {
    const view = mount({ state: '<p>x</p>' });
    const { event, handled } = dropFiles(view.editor(), [PNG()]);
    expect(handled).toBe(true);
    expect(event.preventDefault).toHaveBeenCalled();
    await waitFor(() => expect(view.editor().getHTML()).toContain('<img src="data:image/png;base64,'));
  });

  it('takes a dropped picture silently where pictures are not allowed', async () => {
    const view = mount({ state: '<p>x</p>', allowImages: false });
    const { handled } = dropFiles(view.editor(), [PNG()]);
    expect(handled).toBe(true);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(view.editor().getHTML()).toBe('<p>x</p>');
    expect(view.onNotice).not.toHaveBeenCalled();
  });

  it('leaves a dropped file that is no picture to the editor', () => {
    const view = mount({ state: '<p>x</p>' });
    const text = new File(['hello'], 'notes.txt', { type: 'text/plain' });
    expect(dropFiles(view.editor(), [text]).handled).toBe(false);
  });

  it('ignores an empty picture file', async () => {
    const view = mount({ state: '<p>x</p>' });
    pasteFiles(view.editor(), [new File([], 'empty.png', { type: 'image/png' })]);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(view.editor().getHTML()).toBe('<p>x</p>');
  });

  it.each([
    ['a javascript: link', '<p><a href="javascript:alert(1)">x</a></p>', 'javascript:'],
    ['a data:text/html link', '<p><a href="data:text/html,<script>alert(1)</script>">x</a></p>', 'data:text/html'],
    ['a script', '<p>x<script>alert(1)</script></p>', '<script'],
  ])('keeps %s out of pasted HTML', (_case, html, bad) => {
    const view = mount({ state: '<p></p>' });
    act(() => view.editor().view.pasteHTML(html));
    expect(view.editor().getHTML()).not.toContain(bad);
    expect(view.editor().getHTML()).toContain('x');
  });
});

describe('RichTextEditorCore: formulas', () => {
  it('turns the selection into a fraction and edits the formula in place when clicked', async () => {
    const view = mount({ state: '<p>half is 1</p>' });
    act(() => void view.editor().commands.setTextSelection({ from: 9, to: 10 }));
    fireEvent.click(screen.getByRole('button', { name: 'Square root, power, fraction…' }));
    const field = screen.getByLabelText(/Formula \(LaTeX/) as HTMLTextAreaElement;
    expect(field.value).toBe('1');
    field.setSelectionRange(0, 1);
    fireEvent.click(screen.getByRole('button', { name: 'Fraction (wraps selected text)' }));
    fireEvent.click(screen.getByRole('button', { name: 'Insert (Ctrl+Enter)' }));
    expect(view.editor().getHTML()).toBe(
      '<p>half is <span data-latex="\\frac{1}{b}" data-type="inline-math"></span></p>',
    );

    fireEvent.click(view.container.querySelector('.ProseMirror [data-type="inline-math"]')!);
    expect(screen.getByRole('heading', { name: '∑ Edit formula' })).toBeTruthy();
    const edit = screen.getByLabelText(/Formula \(LaTeX/) as HTMLTextAreaElement;
    expect(edit.value).toBe('\\frac{1}{b}');
    fireEvent.change(edit, { target: { value: '\\frac{1}{2}' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save (Ctrl+Enter)' }));
    expect(view.editor().getHTML()).toBe(
      '<p>half is <span data-latex="\\frac{1}{2}" data-type="inline-math"></span></p>',
    );
  });

  it('stores a formula holding quotes, < and & so that it reads back the same', () => {
    const latex = 'a<b \\text{"&"}';
    const view = mount({ state: '<p></p>' });
    act(() => void view.editor().commands.insertInlineMath({ latex }));
    const html = view.editor().getHTML();
    const parsed = new DOMParser().parseFromString(html, 'text/html');
    expect(parsed.querySelector('[data-latex]')?.getAttribute('data-latex')).toBe(latex);
  });

  it('inserts a truth table from the logic tab', () => {
    const view = mount({ state: '<p></p>' });
    fireEvent.click(screen.getByRole('button', { name: 'Logic and truth tables' }));
    fireEvent.click(screen.getByRole('button', { name: 'Insert table into the text' }));
    const html = view.editor().getHTML();
    expect(html).toContain('<table');
    expect(html).toContain('data-latex="p \\land q"');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('insertAssistantText', () => {
  it.each([
    ['replaces the selection', { from: 1, to: 4 }, 'NEW', '<p>NEW two</p>'],
    ['inserts lines as paragraphs at the cursor', { from: 8, to: 8 }, '• a\n• b', '<p>one two</p><p>• a</p><p>• b</p>'],
    ['keeps markup-looking text as text', { from: 4, to: 4 }, ' a < b', '<p>one a &lt; b two</p>'],
  ])('%s', (_case, selection, text, expected) => {
    const view = mount({ state: '<p>one two</p>' });
    act(() => {
      view.editor().commands.setTextSelection(selection);
      insertAssistantText(view.editor(), text);
    });
    expect(view.editor().getHTML()).toBe(expected);
  });
});
