/**
 * The rich-text editor, its dialogs and `RenderHTML` on one page of the test build ("/rich-text-test"),
 * for the browser test until a screen of the app carries them. The main editor's HTML is stored in
 * local storage as it changes and read back on load, as a saved record would be.
 */
import { useEffect, useState } from 'react';
import { Provider } from 'react-redux';
import { store } from '@/core/app/store/store';
import { Portals } from '@/core/ui/kit/Portals';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';

export const STORED_KEY = 'richTextTest:html';

/** What the display must clean and draw: hostile parts, formulas and an escaped "<". */
export const DISPLAY_SAMPLE =
  '<p>Safe <script>window.__hit = 1</script><img src="x" onerror="window.__hit = 2">' +
  '<a href="javascript:window.__hit=3">link</a></p>' +
  '<p>Half: <span data-type="inline-math" data-latex="\\frac{1}{2}"></span></p>' +
  '<div data-type="block-math" data-latex="\\sum_{i=1}^{n} i = \\frac{n(n+1)}{2}"></div>' +
  '<p>a &lt; b</p>';

export function RichTextTestPage() {
  const [stored] = useState(() => localStorage.getItem(STORED_KEY) ?? '');
  const [html, setHtml] = useState(stored);
  const [limited, setLimited] = useState('');

  useEffect(() => {
    document.title = 'QEN Admin';
  }, []);

  const keep = (next: string) => {
    setHtml(next);
    localStorage.setItem(STORED_KEY, next);
  };

  return (
    <Provider store={store}>
      <main style={{ padding: '1rem 2rem', display: 'grid', gap: '1.5rem' }}>
        <h1>Rich text on this page</h1>
        <section data-testid="main-editor">
          <h2>Editor</h2>
          <RichTextEditor label="Question" state={stored || undefined} onChange={keep} />
        </section>
        <section data-testid="stored-view">
          <h2>As stored</h2>
          <RenderHTML text={html} />
        </section>
        <section data-testid="limited-editor">
          <h2>At most 10 characters</h2>
          <RichTextEditor label="Short answer" max={10} onChange={setLimited} />
          <output data-testid="limited-html">{limited}</output>
        </section>
        <section data-testid="display-sample">
          <h2>Display</h2>
          <RenderHTML text={DISPLAY_SAMPLE} />
        </section>
      </main>
      <Portals />
    </Provider>
  );
}
