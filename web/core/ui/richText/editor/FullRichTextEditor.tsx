import type { Editor } from '@tiptap/react';
import { useState } from 'react';
import { useNotify } from '../../kit/useNotify';
import { AiWritingAssistant } from '../ai/AiWritingAssistant';
import { RichTextEditorCore, type RichTextEditorCoreProps } from './RichTextEditorCore';

export type RichTextEditorProps = Omit<RichTextEditorCoreProps, 'onLimitExceeded' | 'onNotice' | 'toolbarExtra'>;

/** Puts the assistant's answer in place of the selection, or at the cursor; lines become paragraphs. */
export function insertAssistantText(editor: Editor, text: string): void {
  const lines = text.split('\n');
  const content =
    lines.length === 1
      ? [{ type: 'text', text }]
      : lines.map((line) => ({ type: 'paragraph', content: line ? [{ type: 'text', text: line }] : [] }));
  const chain = editor.chain().focus();
  if (!editor.state.selection.empty) chain.deleteSelection();
  chain.insertContent(content).run();
}

/** The editor as screens use it: its limit and notices as toasts, and the "AI" writing assistant. */
export function FullRichTextEditor(props: RichTextEditorProps) {
  const notify = useNotify();
  const [assistant, setAssistant] = useState<{ editor: Editor; selectionText: string } | null>(null);

  return (
    <>
      <RichTextEditorCore
        {...props}
        onLimitExceeded={(max) => notify('error', `Text should not exceed ${max} characters`)}
        onNotice={(message) => notify('info', message)}
        toolbarExtra={({ editor, selectionText }) => (
          <button
            type="button"
            className="rte-btn rte-ai-btn"
            title="AI Writing Assistant"
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => setAssistant({ editor, selectionText: selectionText() })}
          >
            <span aria-hidden="true">✦</span> AI
          </button>
        )}
      />
      {assistant && (
        <AiWritingAssistant
          selectionText={assistant.selectionText}
          fullText={assistant.editor.getText({ blockSeparator: '\n' })}
          onInsert={(text) => {
            insertAssistantText(assistant.editor, text);
            setAssistant(null);
          }}
          onClose={() => setAssistant(null)}
        />
      )}
    </>
  );
}

export default FullRichTextEditor;
