import { lazyPart } from '../kit/lazyPart';

export interface RichTextEditorProps {
  /** The editor's accessible name ("Lesson note"). */
  label: string;
  /** The HTML to start from; the editor keeps only what its schema knows. */
  initialHtml?: string;
  /** Called with the editor's HTML after each change; show it through `RichTextView`. */
  onChange?: (html: string) => void;
}

/**
 * The rich text editor (Tiptap on ProseMirror): paragraphs, headings, lists, links, and formulas
 * typed as LaTeX and typeset with KaTeX. It loads with the first editor shown.
 */
export const RichTextEditor = lazyPart(() => import('./TiptapEditor'), 'Loading the editor…');
