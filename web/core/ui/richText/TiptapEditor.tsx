import { useState } from 'react';
import { Mathematics } from '@tiptap/extension-mathematics';
import { EditorContent, useEditor } from '@tiptap/react';
import StarterKit from '@tiptap/starter-kit';
import { KATEX_OPTIONS } from './katex';
import type { RichTextEditorProps } from './RichTextEditor';
import styles from './RichText.module.css';

/** The loaded half of `RichTextEditor`; import `RichTextEditor` instead. */
export default function TiptapEditor({ label, initialHtml = '', onChange }: RichTextEditorProps) {
  const [formula, setFormula] = useState('');
  const editor = useEditor({
    extensions: [
      StarterKit.configure({ link: { openOnClick: false } }),
      Mathematics.configure({ katexOptions: KATEX_OPTIONS }),
    ],
    content: initialHtml,
    editorProps: { attributes: { 'aria-label': label, 'aria-multiline': 'true', role: 'textbox' } },
    onUpdate: ({ editor: changed }) => onChange?.(changed.getHTML()),
  });

  const insertFormula = () => {
    if (!editor || !formula.trim()) return;
    editor.chain().focus().insertInlineMath({ latex: formula.trim() }).run();
    setFormula('');
  };

  return (
    <div className={styles.editor}>
      <EditorContent editor={editor} className={styles.content} />
      <div className={styles.formulaBar}>
        <input
          aria-label="Formula (LaTeX)"
          placeholder="Formula, e.g. x^2 + y^2 = r^2"
          value={formula}
          onChange={(e) => setFormula(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault();
              insertFormula();
            }
          }}
        />
        <button type="button" onClick={insertFormula} disabled={!formula.trim()}>
          Insert formula
        </button>
      </div>
    </div>
  );
}
