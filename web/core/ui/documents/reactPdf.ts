import type { DocumentProps } from '@react-pdf/renderer';
import type { ReactElement } from 'react';
// One copy of Roboto serves both PDF makers: the files pdfmake ships, embedded in the page's assets.
import robotoItalic from 'pdfmake/fonts/Roboto/Roboto-Italic.ttf?url';
import robotoBold from 'pdfmake/fonts/Roboto/Roboto-Medium.ttf?url';
import robotoRegular from 'pdfmake/fonts/Roboto/Roboto-Regular.ttf?url';
// Noto Sans and Noto Sans Thaana (Debian's fonts-noto-core): documents that print what students and
// teachers typed, in English or Dhivehi, name both families and the library picks per glyph.
import notoBold from '@debian-fonts/noto/NotoSans-Bold.ttf?url';
import notoItalic from '@debian-fonts/noto/NotoSans-Italic.ttf?url';
import notoRegular from '@debian-fonts/noto/NotoSans-Regular.ttf?url';
import thaanaBold from '@debian-fonts/noto/NotoSansThaana-Bold.ttf?url';
import thaanaRegular from '@debian-fonts/noto/NotoSansThaana-Regular.ttf?url';

export type ReactPdf = typeof import('@react-pdf/renderer');

/** The family every react-pdf document uses; set it on the page style. */
export const PDF_FONT_FAMILY = 'Roboto';

/** The families of documents that print free text, Latin and Thaana, as one style value. */
export const PDF_TEXT_FONTS = ['Noto Sans', 'Noto Sans Thaana'];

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
    lib.Font.register({
      family: PDF_TEXT_FONTS[0],
      fonts: [{ src: notoRegular }, { src: notoBold, fontWeight: 'bold' }, { src: notoItalic, fontStyle: 'italic' }],
    });
    lib.Font.register({
      family: PDF_TEXT_FONTS[1],
      fonts: [{ src: thaanaRegular }, { src: thaanaBold, fontWeight: 'bold' }],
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
