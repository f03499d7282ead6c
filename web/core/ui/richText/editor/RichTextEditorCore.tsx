import { EditorContent, useEditor, type Editor } from '@tiptap/react';
import { BubbleMenu } from '@tiptap/react/menus';
import type { EditorView } from '@tiptap/pm/view';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import '@fontsource/fraunces/400.css';
import '@fontsource/fraunces/700.css';
import '@fontsource/dm-mono/400.css';
import { cleanOfficePaste } from '../cleanOfficePaste';
import { MathFormulaEditor } from '../math/MathFormulaEditor';
import type { PaletteTabId } from '../math/mathPalettes';
import type { MathMode } from '../mathMarkup';
import { EditorToolbar, Tool } from './EditorToolbar';
import { countDocument, statusParts, textBetween, type TextCounts } from './editorText';
import { editorExtensions, type MathKind } from './extensions';
import { NO_PICTURES_HERE, droppedPicturesNotice, isOfficeHtml, pictureFiles, readAsDataUrl } from './pastedPictures';
import './richTextEditor.css';

export interface RichTextEditorCoreProps {
  /** Rich text to show: the first value starts the editor, later ones replace its content. */
  state?: string;
  /** Called with the editor's HTML after every accepted change. */
  onChange?: (html: string) => void;
  /** Character limit; absent or 0 means none. */
  max?: number;
  /** Called with the counts when the editor starts and after every accepted change. */
  getCount?: (counts: TextCounts) => void;
  placeholder?: string;
  className?: string;
  wrapperClassName?: string;
  allowImages?: boolean;
  /** The editable area's accessible name. */
  label?: string;
  /** A change was refused for going over `max`. */
  onLimitExceeded?: (max: number) => void;
  /** Something the user should be told (a picture that could not come along). */
  onNotice?: (message: string) => void;
  /** Placed at the end of the toolbar after a separator. */
  toolbarExtra?: (context: { editor: Editor; selectionText: () => string }) => ReactNode;
}

interface FormulaDialog {
  tab: PaletteTabId;
  latex: string;
  selectionText: string;
  edit: { kind: MathKind; pos: number } | null;
}

function selectedText(editor: Editor): string {
  const { from, to } = editor.state.selection;
  return textBetween(editor.state.doc, from, to);
}

/** Inserts each picture file as a data: picture, at `pos` or over the selection. */
async function insertPictures(editor: Editor, files: File[], pos: number | null): Promise<void> {
  for (const file of files) {
    let src: string;
    try {
      src = await readAsDataUrl(file);
    } catch {
      continue;
    }
    if (editor.isDestroyed) return;
    const picture = { type: 'image', attrs: { src } };
    if (pos === null) editor.chain().focus().insertContent(picture).run();
    else editor.chain().insertContentAt(pos, picture).run();
  }
}

/** The rich-text editor proper (Tiptap on ProseMirror), with its toolbar, bubble menu and status bar. */
export function RichTextEditorCore(props: RichTextEditorCoreProps) {
  const {
    state,
    max,
    placeholder = 'Click here to start',
    className = '',
    wrapperClassName = '',
    allowImages = true,
    label = 'Rich text',
    toolbarExtra,
  } = props;
  const latest = useRef(props);
  latest.current = props;
  const [counts, setCounts] = useState<TextCounts>({ char: 0, words: 0 });
  const [dialog, setDialog] = useState<FormulaDialog | null>(null);
  const editorRef = useRef<Editor | null>(null);

  const [setup] = useState(() => ({
    allowImages,
    placeholder,
    max: () => latest.current.max ?? 0,
    onLimitExceeded: (limit: number) => latest.current.onLimitExceeded?.(limit),
    onFormulaClick: (kind: MathKind, latex: string, pos: number) =>
      setDialog({ tab: 'structures', latex, selectionText: '', edit: { kind, pos } }),
  }));

  // Made once: the editor keeps the extensions it was created with.
  const [extensions] = useState(() => editorExtensions(setup));
  const editor = useEditor({
    extensions,
    content: state ?? '',
    shouldRerenderOnTransaction: true,
    editorProps: {
      attributes: {
        'aria-label': label,
        'aria-multiline': 'true',
        role: 'textbox',
        'data-placeholder': placeholder,
        class: ['rte-content', className].join(' ').trim(),
      },
      transformPastedHTML: (html) => {
        if (!isOfficeHtml(html)) return html;
        const cleaned = cleanOfficePaste(html);
        if (cleaned.droppedImages > 0) latest.current.onNotice?.(droppedPicturesNotice(cleaned.droppedImages));
        return cleaned.html;
      },
      handlePaste: (_view: EditorView, event: ClipboardEvent) => {
        const data = event.clipboardData;
        if (!data || data.getData('text/html').trim()) return false;
        const files = Array.from(data.files ?? []).filter((file) => file.type.startsWith('image/'));
        if (files.length === 0) return false;
        event.preventDefault();
        if (!setup.allowImages) latest.current.onNotice?.(NO_PICTURES_HERE);
        else if (editorRef.current) void insertPictures(editorRef.current, pictureFiles(files), null);
        return true;
      },
      handleDrop: (view: EditorView, event: DragEvent, _slice, moved: boolean) => {
        if (moved) return false;
        const files = Array.from(event.dataTransfer?.files ?? []);
        if (!files.some((file) => file.type.startsWith('image/'))) return false;
        event.preventDefault();
        if (setup.allowImages && editorRef.current) {
          const pos = view.posAtCoords({ left: event.clientX, top: event.clientY })?.pos ?? 0;
          void insertPictures(editorRef.current, pictureFiles(files), pos);
        }
        return true;
      },
    },
    onCreate: ({ editor: created }) => {
      const first = countDocument(created.state.doc);
      setCounts(first);
      latest.current.getCount?.(first);
    },
    onUpdate: ({ editor: changed }) => {
      const next = countDocument(changed.state.doc);
      setCounts(next);
      latest.current.getCount?.(next);
      latest.current.onChange?.(changed.getHTML());
    },
  });
  editorRef.current = editor;

  // Content from outside: a new non-empty value replaces the text, as a change like any other.
  useEffect(() => {
    if (!editor || !state || !state.trim()) return;
    if (state.trim() === editor.getHTML().trim()) return;
    editor.commands.setContent(state, { emitUpdate: true });
  }, [editor, state]);

  if (!editor) return null;

  const openFormula = (tab: PaletteTabId) =>
    setDialog({ tab, latex: '', selectionText: selectedText(editor), edit: null });

  const insertFormula = (latex: string, mode: MathMode) => {
    const edit = dialog?.edit;
    if (edit) {
      if (edit.kind === 'inline') editor.chain().focus().updateInlineMath({ latex, pos: edit.pos }).run();
      else editor.chain().focus().updateBlockMath({ latex, pos: edit.pos }).run();
    } else {
      const chain = editor.chain().focus();
      if (!editor.state.selection.empty) chain.deleteSelection();
      if (mode === 'block') chain.insertBlockMath({ latex });
      else chain.insertInlineMath({ latex });
      chain.run();
    }
    setDialog(null);
  };

  const insertHtml = (html: string) => {
    editor.chain().focus().insertContent(html).run();
    setDialog(null);
  };

  const status = statusParts(counts, max);

  return (
    <div className={['rte-frame', wrapperClassName].join(' ').trim()}>
      <EditorToolbar
        editor={editor}
        allowImages={allowImages}
        openFormula={openFormula}
        extra={toolbarExtra?.({ editor, selectionText: () => selectedText(editor) })}
      />
      <BubbleMenu editor={editor} updateDelay={80} className="rte-bubble">
        <Tool title="Bold" active={editor.isActive('bold')} onClick={() => editor.chain().focus().toggleBold().run()}>
          <b>B</b>
        </Tool>
        <Tool
          title="Italic"
          active={editor.isActive('italic')}
          onClick={() => editor.chain().focus().toggleItalic().run()}
        >
          <i>I</i>
        </Tool>
        <Tool
          title="Underline"
          active={editor.isActive('underline')}
          onClick={() => editor.chain().focus().toggleUnderline().run()}
        >
          <u>U</u>
        </Tool>
        <Tool
          title="Subscript"
          active={editor.isActive('subscript')}
          onClick={() => editor.chain().focus().toggleSubscript().run()}
        >
          x₂
        </Tool>
        <Tool
          title="Superscript"
          active={editor.isActive('superscript')}
          onClick={() => editor.chain().focus().toggleSuperscript().run()}
        >
          x²
        </Tool>
        <Tool title="Turn the selection into maths" onClick={() => openFormula('structures')}>
          ∑
        </Tool>
      </BubbleMenu>
      <EditorContent editor={editor} className="rte-area" />
      <div className="rte-status" data-testid="rte-status">
        <span>{status.words}</span>
        <span aria-hidden="true">{'\u00a0·\u00a0'}</span>
        <span className={status.charsWarning ? 'rte-warning' : undefined} data-testid="rte-chars">
          {status.chars}
        </span>
        <span className="rte-tip">Tip: click a formula to change it</span>
        {status.remaining && (
          <span className={status.remainingWarning ? 'rte-warning' : undefined} data-testid="rte-remaining">
            {status.remaining}
          </span>
        )}
      </div>
      {dialog && (
        <MathFormulaEditor
          defaultTab={dialog.tab}
          initialLatex={dialog.latex}
          editing={dialog.edit !== null}
          selectionText={dialog.selectionText}
          defaultMode="inline"
          onInsert={insertFormula}
          onInsertHtml={dialog.edit ? undefined : insertHtml}
          onClose={() => setDialog(null)}
        />
      )}
    </div>
  );
}

export default RichTextEditorCore;
