import { useEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { typesetStrict } from '../katex';
import type { MathMode } from '../mathMarkup';
import { RteDialog } from '../RteDialog';
import {
  MATRIX_LIMITS,
  MATRIX_STYLES,
  emptyGrid,
  insertPaletteItem,
  matrixLatex,
  resizeGrid,
  truthTableHtml,
  truthTableSummary,
  truthTableVariables,
  type Grid,
  type MatrixStyle,
} from './formulaBuilders';
import { PALETTES, PALETTE_TABS, paletteTitle, type PaletteItem, type PaletteTabId } from './mathPalettes';
import styles from './MathFormulaEditor.module.css';

export interface MathFormulaEditorProps {
  /** Called with the trimmed formula and where it goes. */
  onInsert: (latex: string, mode: MathMode) => void;
  /** Receives a truth table's HTML; without it the table cannot be inserted. */
  onInsertHtml?: (html: string) => void;
  onClose: () => void;
  /** The text selected in the editor when the dialog opened. */
  selectionText?: string;
  defaultMode?: MathMode;
  defaultTab?: string;
  /** The formula being edited. */
  initialLatex?: string;
  editing?: boolean;
}

type TextField = HTMLInputElement | HTMLTextAreaElement;

/** The field a palette button writes into, and how to change its text. */
interface Target {
  element: TextField | null;
  set: (text: string) => void;
}

const VALUE_PAIRS: ReadonlyArray<readonly [string, string]> = [
  ['T', 'F'],
  ['1', '0'],
];

/** Keeps the focus where it is when a palette or chip button is pressed. */
const keepFocus = (event: MouseEvent) => event.preventDefault();

function tabOf(id: string | undefined): PaletteTabId {
  return PALETTE_TABS.some((tab) => tab.id === id) ? (id as PaletteTabId) : 'structures';
}

/** The dialog in which one formula is written as LaTeX, with palettes, builders and a live preview. */
export function MathFormulaEditor({
  onInsert,
  onInsertHtml,
  onClose,
  selectionText = '',
  defaultMode = 'inline',
  defaultTab = 'structures',
  initialLatex = '',
  editing = false,
}: MathFormulaEditorProps) {
  const [tab, setTab] = useState<PaletteTabId>(() => tabOf(defaultTab));
  const [latex, setLatex] = useState(() => initialLatex || (selectionText.trim() ? selectionText.trim() : ''));
  const [mode, setMode] = useState<MathMode>(defaultMode);
  const [previewError, setPreviewError] = useState<string | null>(null);
  const [grid, setGrid] = useState<Grid>(() => emptyGrid(2, 2));
  const [matrixStyle, setMatrixStyle] = useState<MatrixStyle>('pmatrix');
  const [variablesText, setVariablesText] = useState('p, q');
  const [values, setValues] = useState<readonly [string, string]>(VALUE_PAIRS[0]);
  const [extras, setExtras] = useState<string[]>(['p \\land q']);

  const formulaField = useRef<HTMLTextAreaElement>(null);
  const preview = useRef<HTMLDivElement>(null);
  const target = useRef<Target>({ element: null, set: setLatex });

  useEffect(() => {
    formulaField.current?.focus();
    target.current = { element: formulaField.current, set: setLatex };
  }, []);

  const trimmed = latex.trim();
  useEffect(() => {
    if (!preview.current) return;
    if (!trimmed) {
      setPreviewError(null);
      return;
    }
    setPreviewError(typesetStrict(trimmed, preview.current, mode === 'block'));
  }, [trimmed, mode]);

  const canInsert = trimmed !== '' && previewError === null;
  const insert = () => {
    if (canInsert) onInsert(trimmed, mode);
  };

  const aim = (element: TextField, set: (text: string) => void) => {
    target.current = { element, set };
  };
  const formulaTarget = (): Target => ({ element: formulaField.current, set: setLatex });

  /** Writes into `into` over its selection; the field gets the focus back with the caret after it. */
  const writeInto = (
    into: Target,
    make: (text: string, start: number, end: number) => ReturnType<typeof insertPaletteItem>,
  ) => {
    const field = into.element;
    if (!field) return;
    const text = field.value;
    const start = field.selectionStart ?? text.length;
    const end = field.selectionEnd ?? start;
    const next = make(text, start, end);
    into.set(next.text);
    setTimeout(() => {
      field.focus();
      field.setSelectionRange(next.caret, next.caret);
    });
  };

  const pressPaletteItem = (entry: PaletteItem) => {
    const current = target.current.element?.isConnected ? target.current : formulaTarget();
    writeInto(current, (text, start, end) => insertPaletteItem(text, start, end, entry));
  };

  const addMatrix = () => {
    const built = matrixLatex(grid, matrixStyle);
    const into = formulaTarget();
    target.current = into;
    writeInto(into, (text, start, end) => ({
      text: text.slice(0, start) + built + text.slice(end),
      caret: start + built.length,
    }));
  };

  const variables = truthTableVariables(variablesText);
  const insertTable = () => {
    if (variables.length && onInsertHtml) onInsertHtml(truthTableHtml(variables, values, extras));
  };

  const onFormulaKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      insert();
    }
    // Escape is the dialog's own: it closes from any field.
  };

  const setCell = (r: number, c: number, value: string) =>
    setGrid((old) => old.map((row, i) => (i === r ? row.map((cell, j) => (j === c ? value : cell)) : row)));
  const rows = grid.length;
  const columns = grid[0].length;

  const stepper = (name: 'Rows' | 'Columns', count: number, change: (n: number) => void) => (
    <div className={styles.stepper}>
      <span>{name}</span>
      <button
        type="button"
        aria-label={`Fewer ${name}`}
        disabled={count <= MATRIX_LIMITS.min}
        onClick={() => change(count - 1)}
      >
        −
      </button>
      <span aria-live="polite">{count}</span>
      <button
        type="button"
        aria-label={`More ${name}`}
        disabled={count >= MATRIX_LIMITS.max}
        onClick={() => change(count + 1)}
      >
        +
      </button>
    </div>
  );

  const footer = (
    <>
      {!editing && (
        <div className={styles.chips} role="radiogroup" aria-label="Where the formula goes">
          <button type="button" role="radio" aria-checked={mode === 'inline'} onClick={() => setMode('inline')}>
            In the line
          </button>
          <button type="button" role="radio" aria-checked={mode === 'block'} onClick={() => setMode('block')}>
            On its own line
          </button>
        </div>
      )}
      <button type="button" onClick={onClose}>
        Cancel
      </button>
      <button type="button" data-primary disabled={!canInsert} onClick={insert}>
        {editing ? 'Save (Ctrl+Enter)' : 'Insert (Ctrl+Enter)'}
      </button>
    </>
  );

  return (
    <RteDialog
      label="Insert maths"
      title={editing ? '∑ Edit formula' : '∑ Insert maths'}
      onClose={onClose}
      wide
      footer={footer}
    >
      <div className={styles.tabs} role="tablist">
        {PALETTE_TABS.map(({ id, label }) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={tab === id}
            onMouseDown={keepFocus}
            onClick={() => setTab(id)}
          >
            {label}
          </button>
        ))}
      </div>

      {PALETTES[tab].length > 0 && (
        <div className={styles.palette}>
          {PALETTES[tab].map((entry) => (
            <button
              key={entry.label + entry.tex}
              type="button"
              title={paletteTitle(entry)}
              aria-label={paletteTitle(entry)}
              onMouseDown={keepFocus}
              onClick={() => pressPaletteItem(entry)}
            >
              {entry.glyph}
            </button>
          ))}
        </div>
      )}

      {/* Both builders stay on the page under other tabs, so a symbol from another tab still
              lands in the box that had the focus. */}
      <section className={styles.builder} hidden={tab !== 'matrix'}>
        <h3>Matrix, determinant or simultaneous equations</h3>
        <div className={styles.row}>
          {stepper('Rows', rows, (n) => setGrid((g) => resizeGrid(g, n, columns)))}
          {stepper('Columns', columns, (n) => setGrid((g) => resizeGrid(g, rows, n)))}
        </div>
        <div className={styles.chips}>
          {MATRIX_STYLES.map((style) => (
            <button
              key={style.id}
              type="button"
              title={style.title}
              aria-pressed={matrixStyle === style.id}
              onMouseDown={keepFocus}
              onClick={() => setMatrixStyle(style.id)}
            >
              {style.chip}
            </button>
          ))}
        </div>
        <div className={styles.grid} style={{ gridTemplateColumns: `repeat(${columns}, minmax(3rem, 1fr))` }}>
          {grid.map((row, r) =>
            row.map((cell, c) => (
              <input
                key={`${r}-${c}`}
                aria-label={`Row ${r + 1}, column ${c + 1}`}
                placeholder={matrixStyle === 'cases' ? (c === 0 ? '2x + y = 3' : undefined) : `a${r + 1}${c + 1}`}
                value={cell}
                onChange={(event) => setCell(r, c, event.target.value)}
                onFocus={(event) => aim(event.target, (text) => setCell(r, c, text))}
              />
            )),
          )}
        </div>
        <p className={styles.hint}>
          Type numbers or letters (2x, -3, 1/2). Click a symbol in another tab to put it in the box you are in.
        </p>
        <button type="button" onMouseDown={keepFocus} onClick={addMatrix}>
          Add to formula ↓
        </button>
      </section>

      <section className={styles.builder} hidden={tab !== 'logic'}>
        <h3>Truth table</h3>
        <label className={styles.row}>
          Variables
          <input
            placeholder="p, q, r"
            value={variablesText}
            onChange={(event) => setVariablesText(event.target.value)}
          />
          <span>{truthTableSummary(variables.length)}</span>
        </label>
        <div className={styles.chips} aria-label="Values">
          Values
          {VALUE_PAIRS.map((pair) => (
            <button
              key={pair[0]}
              type="button"
              aria-pressed={values === pair}
              onMouseDown={keepFocus}
              onClick={() => setValues(pair)}
            >
              {`${pair[0]} / ${pair[1]}`}
            </button>
          ))}
        </div>
        <p className={styles.hint}>Extra columns, left empty to be filled in (use the symbols above):</p>
        {extras.map((extra, i) => (
          <div key={i} className={styles.row}>
            <input
              aria-label={`Extra column ${i + 1}`}
              placeholder="p \land q"
              value={extra}
              onChange={(event) => setExtras((all) => all.map((x, j) => (j === i ? event.target.value : x)))}
              onFocus={(event) =>
                aim(event.target, (text) => setExtras((all) => all.map((x, j) => (j === i ? text : x))))
              }
            />
            <button
              type="button"
              aria-label="Remove column"
              onClick={() => setExtras((all) => all.filter((_, j) => j !== i))}
            >
              ×
            </button>
          </div>
        ))}
        <button type="button" onClick={() => setExtras((all) => [...all, ''])}>
          + Column
        </button>
        <button type="button" disabled={!variables.length || !onInsertHtml} onClick={insertTable}>
          Insert table into the text
        </button>
      </section>

      <label className={styles.formula}>
        Formula (LaTeX; built by the buttons above, or type it)
        <textarea
          ref={formulaField}
          rows={3}
          spellCheck={false}
          placeholder={'e.g.  \\frac{-b \\pm \\sqrt{b^2-4ac}}{2a}'}
          value={latex}
          onChange={(event) => setLatex(event.target.value)}
          onFocus={(event) => aim(event.target, setLatex)}
          onKeyDown={onFormulaKey}
        />
      </label>

      <div className={styles.previewBox}>
        <span className={styles.previewLabel}>Preview</span>
        <div ref={preview} data-testid="formula-preview" hidden={!trimmed || previewError !== null} />
        {!trimmed && <p className={styles.placeholder}>the formula appears here…</p>}
        {trimmed && previewError !== null && (
          <p className={styles.error} role="alert">
            {`⚠ ${previewError}`}
          </p>
        )}
      </div>
    </RteDialog>
  );
}
