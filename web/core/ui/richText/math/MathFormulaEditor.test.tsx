// @vitest-environment jsdom
import { cleanup, act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MathFormulaEditor } from './MathFormulaEditor';

const formulaField = () => screen.getByLabelText(/Formula \(LaTeX/) as HTMLTextAreaElement;

function open(props: Partial<Parameters<typeof MathFormulaEditor>[0]> = {}) {
  const onInsert = vi.fn();
  const onInsertHtml = vi.fn();
  const onClose = vi.fn();
  render(<MathFormulaEditor onInsert={onInsert} onInsertHtml={onInsertHtml} onClose={onClose} {...props} />);
  return { onInsert, onInsertHtml, onClose };
}

afterEach(() => {
  vi.useRealTimers();
  cleanup();
});

describe('MathFormulaEditor', () => {
  it('wraps the text selected in the field with a fraction and inserts it inline', () => {
    const { onInsert } = open();
    const field = formulaField();
    fireEvent.change(field, { target: { value: 'a+b' } });
    field.setSelectionRange(0, 3);
    fireEvent.click(screen.getByRole('button', { name: 'Fraction (wraps selected text)' }));
    expect(field.value).toBe('\\frac{a+b}{b}');
    fireEvent.click(screen.getByRole('button', { name: 'Insert (Ctrl+Enter)' }));
    expect(onInsert).toHaveBeenCalledWith('\\frac{a+b}{b}', 'inline');
  });

  it('starts from the editor selection and inserts on its own line with Ctrl+Enter', () => {
    const { onInsert } = open({ selectionText: '  x^2  ' });
    expect(formulaField().value).toBe('x^2');
    fireEvent.click(screen.getByRole('radio', { name: 'On its own line' }));
    fireEvent.keyDown(formulaField(), { key: 'Enter', ctrlKey: true });
    expect(onInsert).toHaveBeenCalledWith('x^2', 'block');
  });

  it('shows the parse message of a broken formula and refuses to insert it', () => {
    const { onInsert } = open({ initialLatex: '\\frac{1}{' });
    expect(screen.getByRole('alert').textContent).toMatch(/^⚠ (?!KaTeX)/);
    const insert = screen.getByRole('button', { name: 'Insert (Ctrl+Enter)' }) as HTMLButtonElement;
    expect(insert.disabled).toBe(true);
    fireEvent.keyDown(formulaField(), { key: 'Enter', ctrlKey: true });
    expect(onInsert).not.toHaveBeenCalled();
  });

  it.each([
    ['a double quote, < and &', 'a<b \\text{"&"}'],
    ['a macro that expands forever', '\\def\\a{\\a\\a}\\a'],
  ])('survives LaTeX holding %s', (_case, latex) => {
    open({ initialLatex: latex });
    expect(screen.getByText('Preview')).toBeTruthy();
    expect(formulaField().value).toBe(latex);
  });

  it('edits a formula in place: Save, no mode choice, no truth-table insert', () => {
    const { onInsert } = open({ initialLatex: 'x', editing: true, onInsertHtml: undefined, defaultTab: 'logic' });
    expect(screen.getByRole('heading', { name: '∑ Edit formula' })).toBeTruthy();
    expect(screen.queryByRole('radio', { name: 'In the line' })).toBeNull();
    expect((screen.getByRole('button', { name: 'Insert table into the text' }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Save (Ctrl+Enter)' }));
    expect(onInsert).toHaveBeenCalledWith('x', 'inline');
  });

  it('falls back to the structures tab for an unknown one', () => {
    open({ defaultTab: 'nonsense' });
    expect(screen.getByRole('tab', { name: 'Structures' }).getAttribute('aria-selected')).toBe('true');
  });

  it('builds a truth table from the logic tab', () => {
    const { onInsertHtml } = open({ defaultTab: 'logic' });
    fireEvent.change(screen.getByPlaceholderText('p, q, r'), { target: { value: 'p q p r s t u' } });
    expect(screen.getByText('5 variables, 32 rows (up to 5)')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Insert table into the text' }));
    const html = onInsertHtml.mock.calls[0][0] as string;
    expect(html.match(/<tr>/g)).toHaveLength(33);
    expect(html).toContain('data-latex="p \\land q"');
  });

  it('adds a matrix at the caret of the formula field', () => {
    vi.useFakeTimers();
    open({ defaultTab: 'matrix' });
    fireEvent.change(screen.getByLabelText('Row 1, column 1'), { target: { value: '1' } });
    fireEvent.change(screen.getByLabelText('Row 2, column 2'), { target: { value: '4' } });
    fireEvent.click(screen.getByRole('button', { name: 'More Columns' }));
    fireEvent.click(screen.getByRole('button', { name: 'Fewer Columns' }));
    fireEvent.click(screen.getByRole('button', { name: 'Add to formula ↓' }));
    act(() => void vi.runAllTimers());
    expect(formulaField().value).toBe('\\begin{pmatrix} 1 &  \\\\  & 4 \\end{pmatrix}');
  });

  it('puts a palette symbol into the matrix cell last focused', () => {
    open({ defaultTab: 'matrix' });
    const cell = screen.getByLabelText('Row 1, column 2') as HTMLInputElement;
    fireEvent.focus(cell);
    fireEvent.click(screen.getByRole('tab', { name: 'Greek' }));
    fireEvent.click(screen.getByRole('button', { name: 'pi' }));
    fireEvent.click(screen.getByRole('tab', { name: 'Matrix' }));
    expect((screen.getByLabelText('Row 1, column 2') as HTMLInputElement).value).toBe('\\pi ');
  });

  it('closes on Escape, Cancel, the close button and the backdrop', () => {
    const { onClose } = open();
    fireEvent.keyDown(formulaField(), { key: 'Escape' });
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    fireEvent.mouseDown(screen.getByRole('dialog').parentElement!);
    expect(onClose).toHaveBeenCalledTimes(4);
  });
});
