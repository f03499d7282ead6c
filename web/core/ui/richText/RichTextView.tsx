import { useEffect, useMemo, useRef } from 'react';
import { sanitizeHtml } from './sanitizeHtml';

/** Where the editor keeps a formula: its LaTeX in `data-latex`, typeset only when shown. */
const MATH_NODES = '[data-type="inline-math"][data-latex], [data-type="block-math"][data-latex]';

export interface RichTextViewProps {
  /** HTML from the editor, the server or a converted document; sanitised here. */
  html: string;
  className?: string;
}

/**
 * Shows rich text: the only place page code writes HTML into the page. Formulas saved by the editor
 * are typeset with KaTeX, which is loaded only when the text holds one.
 */
export function RichTextView({ html, className }: RichTextViewProps) {
  const clean = useMemo(() => sanitizeHtml(html), [html]);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const formulas = box.current ? Array.from(box.current.querySelectorAll<HTMLElement>(MATH_NODES)) : [];
    if (formulas.length === 0) return;
    let current = true;
    void import('./katex').then(({ typeset }) => {
      if (!current) return;
      for (const node of formulas) typeset(node.dataset.latex ?? '', node, node.dataset.type === 'block-math');
    });
    return () => {
      current = false;
    };
  }, [clean]);

  return <div ref={box} className={className} dangerouslySetInnerHTML={{ __html: clean }} />;
}
