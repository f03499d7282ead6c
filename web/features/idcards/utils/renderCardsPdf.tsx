import { renderReactPdf } from '@/core/ui/documents/reactPdf';
import { IdCardDocument, type CardAssets, type CardLayout } from '../components/IdCardDocument';
import { CARD_FONT_FILES, registerCardFonts, type CardFontFiles } from './cardFonts';
import type { IdCardSettings } from './cardSettings';
import type { CardSchool, IdCard } from './cardText';

export interface CardsPdfOptions {
  /** Prepared cards (`prepareCard`): photograph and QR code as data addresses. */
  cards: readonly IdCard[];
  school: CardSchool | null | undefined;
  assets: CardAssets;
  settings: IdCardSettings;
  layout?: CardLayout;
  /** Where the card font is read from; the page's own assets unless given. */
  fonts?: CardFontFiles;
}

/** The PDF's bytes. */
export function renderCardsPdfBytes({ fonts = CARD_FONT_FILES, ...props }: CardsPdfOptions): Promise<Uint8Array> {
  return renderReactPdf((pdf) => {
    registerCardFonts(pdf, fonts);
    return <IdCardDocument pdf={pdf} {...props} />;
  });
}

/** The cards as a PDF file, for the download centre. */
export async function renderCardsPdf(options: CardsPdfOptions): Promise<Blob> {
  const bytes = await renderCardsPdfBytes(options);
  return new Blob([bytes as BlobPart], { type: 'application/pdf' });
}
