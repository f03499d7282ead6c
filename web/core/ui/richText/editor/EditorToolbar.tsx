import type { Editor } from '@tiptap/react';
import { useEffect, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import type { PaletteTabId } from '../math/mathPalettes';

export const TEXT_COLOURS = [
  '#000000',
  '#444444',
  '#c0392b',
  '#d35400',
  '#b7950b',
  '#1e8449',
  '#117a65',
  '#1f618d',
  '#6c3483',
  '#7b241c',
] as const;

export const HIGHLIGHT_COLOURS = [
  '#fff59d',
  '#ffe0b2',
  '#c8e6c9',
  '#b3e5fc',
  '#f8bbd0',
  '#e1bee7',
  '#d7ccc8',
  '#cfd8dc',
  '#ffccbc',
  '#dcedc8',
] as const;

export const TEXT_SIZES: ReadonlyArray<readonly [string, string]> = [
  ['', 'Size'],
  ['12px', 'Small'],
  ['18px', 'Large'],
  ['24px', 'Larger'],
  ['32px', 'Huge'],
];

const MATHS_BUTTONS: ReadonlyArray<readonly [string, string, PaletteTabId]> = [
  ['√', 'Square root, power, fraction…', 'structures'],
  ['[ ]', 'Matrix or determinant', 'matrix'],
  ['∧', 'Logic and truth tables', 'logic'],
  ['∈', 'Sets', 'sets'],
  ['≤', 'Operators and arrows', 'relations'],
  ['π', 'Greek letters', 'greek'],
];

/** Keeps the editor's selection when a toolbar button is pressed. */
export const keepSelection = (event: MouseEvent) => event.preventDefault();

interface ToolProps {
  title: string;
  onClick: () => void;
  active?: boolean;
  disabled?: boolean;
  children: ReactNode;
  className?: string;
}

export function Tool({ title, onClick, active, disabled, children, className }: ToolProps) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      aria-pressed={active === undefined ? undefined : active}
      className={['rte-btn', active ? 'rte-btn-active' : '', className ?? ''].join(' ').trim()}
      disabled={disabled}
      onMouseDown={keepSelection}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

const Separator = () => <span className="rte-sep" aria-hidden="true" />;

/** A colour button: a bar in the current colour and a menu of swatches, five to a row. */
function ColourMenu({
  title,
  glyph,
  current,
  colours,
  clearLabel,
  onPick,
  onClear,
}: {
  title: string;
  glyph: string;
  current: string | undefined;
  colours: readonly string[];
  clearLabel: string;
  onPick: (colour: string) => void;
  onClear: () => void;
}) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    if (!open) return undefined;
    const close = (event: globalThis.MouseEvent) => {
      if (!box.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', close);
    return () => document.removeEventListener('mousedown', close);
  }, [open]);
  const choose = (action: () => void) => {
    action();
    setOpen(false);
  };
  return (
    <span className="rte-colour" ref={box}>
      <Tool title={title} onClick={() => setOpen((o) => !o)} active={open}>
        <span className="rte-colour-glyph">{glyph}</span>
        <span className="rte-colour-bar" style={{ background: current ?? 'transparent' }} />
      </Tool>
      {open && (
        <span className="rte-menu" role="menu" aria-label={title}>
          <span className="rte-swatches">
            {colours.map((colour) => (
              <button
                key={colour}
                type="button"
                role="menuitem"
                title={colour}
                aria-label={colour}
                className="rte-swatch"
                style={{ background: colour }}
                onMouseDown={keepSelection}
                onClick={() => choose(() => onPick(colour))}
              />
            ))}
          </span>
          <button
            type="button"
            role="menuitem"
            className="rte-menu-clear"
            onMouseDown={keepSelection}
            onClick={() => choose(onClear)}
          >
            {clearLabel}
          </button>
        </span>
      )}
    </span>
  );
}

export interface EditorToolbarProps {
  editor: Editor;
  allowImages: boolean;
  openFormula: (tab: PaletteTabId) => void;
  extra?: ReactNode;
}

/** The editor's toolbar, left to right in groups. */
export function EditorToolbar({ editor, allowImages, openFormula, extra }: EditorToolbarProps) {
  const run = () => editor.chain().focus();
  const inTable = editor.isActive('table');
  const fontSize = (editor.getAttributes('textStyle').fontSize as string | undefined) ?? '';

  const insertImageByAddress = () => {
    const address = window.prompt('Image address:');
    if (address && address.trim()) run().setImage({ src: address.trim() }).run();
  };

  return (
    <div className="rte-toolbar" role="toolbar" aria-label="Formatting">
      <Tool title="Undo" onClick={() => run().undo().run()} disabled={!editor.can().undo()}>
        ↶
      </Tool>
      <Tool title="Redo" onClick={() => run().redo().run()} disabled={!editor.can().redo()}>
        ↷
      </Tool>
      <Separator />
      <span className="rte-label">H</span>
      {([1, 2, 3] as const).map((level) => (
        <Tool
          key={level}
          title={`Heading ${level}`}
          active={editor.isActive('heading', { level })}
          onClick={() => run().toggleHeading({ level }).run()}
        >
          {`H${level}`}
        </Tool>
      ))}
      <select
        aria-label="Text size"
        className="rte-select"
        value={TEXT_SIZES.some(([value]) => value === fontSize) ? fontSize : ''}
        onChange={(event) =>
          event.target.value ? run().setFontSize(event.target.value).run() : run().unsetFontSize().run()
        }
      >
        {TEXT_SIZES.map(([value, label]) => (
          <option key={label} value={value}>
            {label}
          </option>
        ))}
      </select>
      <Separator />
      <Tool title="Bold" active={editor.isActive('bold')} onClick={() => run().toggleBold().run()}>
        <b>B</b>
      </Tool>
      <Tool title="Italic" active={editor.isActive('italic')} onClick={() => run().toggleItalic().run()}>
        <i>I</i>
      </Tool>
      <Tool title="Underline" active={editor.isActive('underline')} onClick={() => run().toggleUnderline().run()}>
        <u>U</u>
      </Tool>
      <Tool title="Strikethrough" active={editor.isActive('strike')} onClick={() => run().toggleStrike().run()}>
        <s>S</s>
      </Tool>
      <Tool title="Subscript" active={editor.isActive('subscript')} onClick={() => run().toggleSubscript().run()}>
        x₂
      </Tool>
      <Tool title="Superscript" active={editor.isActive('superscript')} onClick={() => run().toggleSuperscript().run()}>
        x²
      </Tool>
      <ColourMenu
        title="Text colour"
        glyph="A"
        current={editor.getAttributes('textStyle').color as string | undefined}
        colours={TEXT_COLOURS}
        clearLabel="Default colour"
        onPick={(colour) => run().setColor(colour).run()}
        onClear={() => run().unsetColor().run()}
      />
      <ColourMenu
        title="Highlight"
        glyph="▌"
        current={editor.getAttributes('highlight').color as string | undefined}
        colours={HIGHLIGHT_COLOURS}
        clearLabel="No highlight"
        onPick={(color) => run().setHighlight({ color }).run()}
        onClear={() => run().unsetHighlight().run()}
      />
      <Tool title="Inline code" active={editor.isActive('code')} onClick={() => run().toggleCode().run()}>
        {'<>'}
      </Tool>
      <Separator />
      {(['left', 'center', 'right', 'justify'] as const).map((align) => (
        <Tool
          key={align}
          title={`Align ${align}`}
          active={editor.isActive({ textAlign: align })}
          onClick={() => run().setTextAlign(align).run()}
        >
          {{ left: '⇤', center: '↔', right: '⇥', justify: '☰' }[align]}
        </Tool>
      ))}
      <Separator />
      <Tool title="Bullet list" active={editor.isActive('bulletList')} onClick={() => run().toggleBulletList().run()}>
        •≡
      </Tool>
      <Tool
        title="Numbered list"
        active={editor.isActive('orderedList')}
        onClick={() => run().toggleOrderedList().run()}
      >
        1≡
      </Tool>
      <Tool title="Quote" active={editor.isActive('blockquote')} onClick={() => run().toggleBlockquote().run()}>
        ❝
      </Tool>
      <Tool title="Code block" active={editor.isActive('codeBlock')} onClick={() => run().toggleCodeBlock().run()}>
        {'{ }'}
      </Tool>
      <Tool title="Divider" onClick={() => run().setHorizontalRule().run()}>
        ―
      </Tool>
      <Separator />
      <span className="rte-label">Maths</span>
      {MATHS_BUTTONS.map(([glyph, title, tab]) => (
        <Tool key={glyph} title={title} onClick={() => openFormula(tab)}>
          {glyph}
        </Tool>
      ))}
      <Tool title="All maths symbols" onClick={() => openFormula('structures')}>
        Ω More
      </Tool>
      {allowImages && (
        <>
          <Separator />
          <Tool title="Insert image (web address)" onClick={insertImageByAddress}>
            🖼
          </Tool>
        </>
      )}
      <Separator />
      <span className="rte-label">Table</span>
      <Tool title="Insert table" onClick={() => run().insertTable({ rows: 3, cols: 3, withHeaderRow: true }).run()}>
        Insert
      </Tool>
      {inTable && (
        <>
          <Tool
            title="Add column before"
            disabled={!editor.can().addColumnBefore()}
            onClick={() => run().addColumnBefore().run()}
          >
            ⇷
          </Tool>
          <Tool
            title="Add column after"
            disabled={!editor.can().addColumnAfter()}
            onClick={() => run().addColumnAfter().run()}
          >
            ⇸
          </Tool>
          <Tool
            title="Delete column"
            disabled={!editor.can().deleteColumn()}
            onClick={() => run().deleteColumn().run()}
          >
            ✕|
          </Tool>
          <Tool
            title="Add row before"
            disabled={!editor.can().addRowBefore()}
            onClick={() => run().addRowBefore().run()}
          >
            ⤒
          </Tool>
          <Tool title="Add row after" disabled={!editor.can().addRowAfter()} onClick={() => run().addRowAfter().run()}>
            ⤓
          </Tool>
          <Tool title="Delete row" disabled={!editor.can().deleteRow()} onClick={() => run().deleteRow().run()}>
            ✕―
          </Tool>
          <Tool title="Merge cells" disabled={!editor.can().mergeCells()} onClick={() => run().mergeCells().run()}>
            ⊞
          </Tool>
          <Tool title="Split cell" disabled={!editor.can().splitCell()} onClick={() => run().splitCell().run()}>
            ⊟
          </Tool>
          <Tool title="Delete table" onClick={() => run().deleteTable().run()}>
            ✕▦
          </Tool>
        </>
      )}
      {extra && (
        <>
          <Separator />
          {extra}
        </>
      )}
    </div>
  );
}
