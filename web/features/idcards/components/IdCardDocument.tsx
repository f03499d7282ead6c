import type { ReactPdf } from '@/core/ui/documents/reactPdf';
import { CARD_FONT_FAMILY } from '../utils/cardFonts';
import { A4_MM, cardGeometry, sheetGrid, sheetGroups, sheetPosition } from '../utils/cardLayout';
import { mmToPt, type IdCardSettings } from '../utils/cardSettings';
import { CARD_COLOURS, documentTitle, themeColour, type CardSchool, type IdCard } from '../utils/cardText';
import { Face, type CardAssets, type FaceContext } from './IdCardFace';

export type { CardAssets } from './IdCardFace';

export type CardLayout = 'card' | 'sheet';

const { ink } = CARD_COLOURS;

export interface IdCardDocumentProps {
  /** The library, handed in by `renderReactPdf`, so that it loads only with the first document. */
  pdf: ReactPdf;
  cards: readonly IdCard[];
  school: CardSchool | null | undefined;
  assets: CardAssets;
  settings: IdCardSettings;
  layout?: CardLayout;
}

/**
 * The cards as a PDF: "card" gives a front and a back page a card at the exact card size with its
 * bleed (for a card maker); "sheet" gives A4 pages of cards and then their backs, mirrored so each
 * lands behind its front when printed on both sides.
 */
export function IdCardDocument({ pdf, cards, school, assets, settings, layout = 'card' }: IdCardDocumentProps) {
  const { Document, Page, View } = pdf;
  const g = cardGeometry(settings);
  const ctx: FaceContext = { pdf, g, school, assets, settings, theme: themeColour(school) };
  const pageStyle = { fontFamily: CARD_FONT_FAMILY, fontSize: 3 * g.u, color: ink };
  const title = documentTitle(cards);

  if (layout === 'sheet') {
    const grid = sheetGrid(g.widthMm, g.heightMm);
    const a4: [number, number] = [mmToPt(A4_MM.width), mmToPt(A4_MM.height)];
    return (
      <Document title={title}>
        {sheetGroups(cards, grid.perPage).flatMap((group, page) =>
          (['front', 'back'] as const).map((side) => (
            <Page key={`${page}-${side}`} size={a4} style={pageStyle} wrap={false}>
              {/* The sheet itself holds the cards, so the page keeps its full height around them. */}
              <View style={{ position: 'relative', width: a4[0], height: a4[1] }}>
                {group.map((card, index) => {
                  const { left, top } = sheetPosition(grid, g.widthMm, g.heightMm, index, side);
                  return (
                    <View key={`${card.id}-${index}`} style={{ position: 'absolute', left, top }}>
                      <Face ctx={ctx} card={card} side={side} bleed={0} cutLine />
                    </View>
                  );
                })}
              </View>
            </Page>
          )),
        )}
      </Document>
    );
  }

  const size: [number, number] = [g.w + 2 * g.b, g.h + 2 * g.b];
  return (
    <Document title={title}>
      {cards.flatMap((card, index) =>
        (['front', 'back'] as const).map((side) => (
          <Page key={`${card.id}-${index}-${side}`} size={size} style={pageStyle} wrap={false}>
            <Face ctx={ctx} card={card} side={side} bleed={g.b} cutLine={false} />
          </Page>
        )),
      )}
    </Document>
  );
}
