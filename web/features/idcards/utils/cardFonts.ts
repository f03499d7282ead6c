import type { ReactPdf } from '@/core/ui/documents/reactPdf';
// Liberation Sans has Helvetica's measures, so the card keeps its layout, and it holds every Latin
// letter a name may carry (ọ, ẹ, ş, ł …), which the PDF standard fonts do not. The files come from
// Debian's fonts-liberation2 and are copied into the page's assets by the build.
import bold from '@debian-fonts/liberation2/LiberationSans-Bold.ttf?url';
import regular from '@debian-fonts/liberation2/LiberationSans-Regular.ttf?url';

export const CARD_FONT_FAMILY = 'Liberation Sans';

export interface CardFontFiles {
  regular: string;
  bold: string;
}

export const CARD_FONT_FILES: CardFontFiles = { regular, bold };

const registered = new WeakSet<object>();

/** Registers the card font once with the library (a second registration would only add duplicates). */
export function registerCardFonts(pdf: ReactPdf, files: CardFontFiles = CARD_FONT_FILES): void {
  if (registered.has(pdf.Font)) return;
  registered.add(pdf.Font);
  pdf.Font.register({
    family: CARD_FONT_FAMILY,
    fonts: [{ src: files.regular }, { src: files.bold, fontWeight: 'bold' }],
  });
}
