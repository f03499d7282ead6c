import { useEffect, useMemo, useRef } from 'react';
import { sanitizeHtml } from './sanitizeHtml';

/** Where a formula is kept: its LaTeX in `data-latex`, drawn only when shown. */
const MATH_NODES = '[data-latex]';

export interface RichTextViewProps {
  /** HTML from the editor, the server or a converted document; sanitised here. */
  html: string;
  className?: string;
}

/** The formulas to draw: not inside an editor, not blank, not drawn already from the same LaTeX. */
function formulasToDraw(box: HTMLElement): HTMLElement[] {
  return Array.from(box.querySelectorAll<HTMLElement>(MATH_NODES)).filter((node) => {
    const latex = node.getAttribute('data-latex') ?? '';
    return latex.trim() !== '' && !node.closest('.ProseMirror') && node.getAttribute('data-math-drawn') !== latex;
  });
}

/**
 * Shows rich text: the only place page code writes HTML into the page. Formulas are typeset with
 * KaTeX, loaded only when the text holds one: in display style for a block formula or a div; a
 * formula KaTeX cannot read shows its source.
 */
export function RichTextView({ html, className }: RichTextViewProps) {
  const clean = useMemo(() => sanitizeHtml(html), [html]);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const formulas = box.current ? formulasToDraw(box.current) : [];
    if (formulas.length === 0) return;
    let current = true;
    void import('./katex').then(({ typeset }) => {
      if (!current) return;
      for (const node of formulas) {
        const latex = node.getAttribute('data-latex') ?? '';
        try {
          typeset(latex, node, node.dataset.type === 'block-math' || node.localName === 'div');
        } catch {
          node.textContent = latex;
        }
        node.setAttribute('data-math-drawn', latex);
      }
    });
    return () => {
      current = false;
    };
  }, [clean]);

  return <div ref={box} className={className} dangerouslySetInnerHTML={{ __html: clean }} />;
}
