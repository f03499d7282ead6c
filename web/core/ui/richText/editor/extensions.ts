import { Extension, type AnyExtension } from '@tiptap/core';
import Highlight from '@tiptap/extension-highlight';
import Image from '@tiptap/extension-image';
import { Mathematics } from '@tiptap/extension-mathematics';
import Subscript from '@tiptap/extension-subscript';
import Superscript from '@tiptap/extension-superscript';
import { Table, TableCell, TableHeader, TableRow } from '@tiptap/extension-table';
import TextAlign from '@tiptap/extension-text-align';
import { TextStyleKit } from '@tiptap/extension-text-style';
import { Placeholder } from '@tiptap/extensions';
import type { Node as ProseMirrorNode } from '@tiptap/pm/model';
import { Plugin, PluginKey } from '@tiptap/pm/state';
import StarterKit from '@tiptap/starter-kit';
import { KATEX_OPTIONS } from '../katex';
import { countDocument } from './editorText';

export type MathKind = 'inline' | 'block';

export interface EditorSetup {
  allowImages: boolean;
  placeholder: string;
  /** A click on a formula in the editor. */
  onFormulaClick: (kind: MathKind, latex: string, pos: number) => void;
  /** The character limit now in force (0 for none). */
  max: () => number;
  /** A change was refused for going over the limit. */
  onLimitExceeded: (max: number) => void;
}

/**
 * Refuses a change that takes the text over the limit, as if it had been undone at once. The
 * editor's undo would take back the whole burst of typing it groups with the last key, and a text
 * that is already too long (from an earlier limit) can still be shortened.
 */
function characterLimit(setup: EditorSetup) {
  return Extension.create({
    name: 'rteCharacterLimit',
    addProseMirrorPlugins() {
      return [
        new Plugin({
          key: new PluginKey('rteCharacterLimit'),
          filterTransaction: (tr, state) => {
            const max = setup.max();
            if (!max || !tr.docChanged) return true;
            const after = countDocument(tr.doc).char;
            if (after <= max || after <= countDocument(state.doc).char) return true;
            queueMicrotask(() => setup.onLimitExceeded(max));
            return false;
          },
        }),
      ];
    },
  });
}

const clickHandler = (setup: EditorSetup, kind: MathKind) => (node: ProseMirrorNode, pos: number) =>
  setup.onFormulaClick(kind, String(node.attrs.latex ?? ''), pos);

/** The editor's extensions, in the order their keys and parse rules take precedence. */
export function editorExtensions(setup: EditorSetup): AnyExtension[] {
  return [
    StarterKit.configure({
      bulletList: { keepMarks: true, keepAttributes: false },
      orderedList: { keepMarks: true, keepAttributes: false },
      link: { openOnClick: false },
    }),
    ...(setup.allowImages ? [Image.configure({ inline: true, allowBase64: true })] : []),
    Subscript.extend({ excludes: 'superscript' }),
    Superscript.extend({ excludes: 'subscript' }),
    TextStyleKit.configure({ fontFamily: false, lineHeight: false }),
    Highlight.configure({ multicolor: true }),
    TextAlign.configure({ types: ['heading', 'paragraph'] }),
    Mathematics.configure({
      katexOptions: KATEX_OPTIONS,
      inlineOptions: { onClick: clickHandler(setup, 'inline') },
      blockOptions: { onClick: clickHandler(setup, 'block') },
    }),
    Table.configure({ resizable: true }),
    TableRow,
    TableHeader,
    TableCell,
    Placeholder.configure({ placeholder: setup.placeholder }),
    characterLimit(setup),
  ];
}
