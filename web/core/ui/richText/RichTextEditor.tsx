import { lazyPart } from '../kit/lazyPart';

export type { RichTextEditorProps } from './editor/FullRichTextEditor';
export type { RichTextEditorCoreProps } from './editor/RichTextEditorCore';
export type { TextCounts } from './editor/editorText';

/**
 * The rich-text editor every screen uses (Tiptap on ProseMirror, formulas typeset with KaTeX), with
 * its limit and notices shown as toasts and the "AI" writing assistant. It loads with the first
 * editor shown; show what it writes through `RenderHTML`.
 */
export const RichTextEditor = lazyPart(() => import('./editor/FullRichTextEditor'), 'Loading the editor…');

/** The editor without toasts or assistant, for a caller that handles limit and notices itself. */
export const RichTextEditorCore = lazyPart(() => import('./editor/RichTextEditorCore'), 'Loading the editor…');
