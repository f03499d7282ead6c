import type { DocumentProps } from '@react-pdf/renderer';
import type { ReactElement } from 'react';
// One copy of Roboto serves both PDF makers: the files pdfmake ships, embedded in the page's assets.
import robotoItalic from 'pdfmake/fonts/Roboto/Roboto-Italic.ttf?url';
import robotoBold from 'pdfmake/fonts/Roboto/Roboto-Medium.ttf?url';
import robotoRegular from 'pdfmake/fonts/Roboto/Roboto-Regular.ttf?url';

export type ReactPdf = typeof import('@react-pdf/renderer');

/** The family every react-pdf document uses; set it on the page style. */
export const PDF_FONT_FAMILY = 'Roboto';

let reactPdf: Promise<ReactPdf> | null = null;

/** @react-pdf/renderer with the embedded fonts registered, loaded with the first document. */
function loadReactPdf(): Promise<ReactPdf> {
  reactPdf ??= import('@react-pdf/renderer').then((lib) => {
    lib.Font.register({
      family: PDF_FONT_FAMILY,
      fonts: [
        { src: robotoRegular },
        { src: robotoBold, fontWeight: 'bold' },
        { src: robotoItalic, fontStyle: 'italic' },
      ],
    });
    // Words break where they break; no hyphenation patterns to fetch.
    lib.Font.registerHyphenationCallback((word) => [word]);
    return lib;
  });
  return reactPdf;
}

/**
 * Makes a PDF from React components (certificates, report cards: pages laid out like the screen).
 * `build` receives the library, so a screen imports none of it itself and it loads only here.
 */
export async function renderReactPdf(build: (pdf: ReactPdf) => ReactElement<DocumentProps>): Promise<Uint8Array> {
  const lib = await loadReactPdf();
  const blob = await lib.pdf(build(lib)).toBlob();
  return new Uint8Array(await blob.arrayBuffer());
}
