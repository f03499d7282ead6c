import { RichTextView } from './RichTextView';
import styles from './RenderHTML.module.css';

/**
 * Text stored with its markup escaped (older records hold "&lt;b&gt;x&lt;/b&gt;") is turned back
 * into markup; a text holding a "<" of its own is the editor's HTML, whose escapes ("a &lt; b",
 * `&quot;` inside `data-latex`) are meant as text and stay as they are.
 */
export function unescapeLegacyMarkup(text: string): string {
  if (text.includes('<')) return text;
  return text
    .replace(/&quot;|&#34;/g, '"')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>');
}

export interface RenderHTMLProps {
  text?: string | null;
  className?: string;
}

/** Shows stored rich text, sanitised, with its formulas drawn. */
export function RenderHTML({ text, className }: RenderHTMLProps) {
  const classes = [styles.richText, className].filter(Boolean).join(' ');
  return <RichTextView html={text ? unescapeLegacyMarkup(text) : ''} className={classes} />;
}
