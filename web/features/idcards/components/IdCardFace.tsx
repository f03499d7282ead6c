/**
 * One side of one ID card for the PDF: the front (photo, name, fields, footer), the back (QR code,
 * the design's blocks, signature and stamp) in landscape or portrait, and the face that lays either
 * on the theme's bands, with the bleed or with a cut line. The document places the faces on pages.
 */
import type { ReactNode } from 'react';
import type { ReactPdf } from '@/core/ui/documents/reactPdf';
import { faceBands, type CardGeometry } from '../utils/cardLayout';
import { type IdCardSettings } from '../utils/cardSettings';
import {
  CARD_COLOURS,
  backBlocks,
  cardFields,
  cardInitials,
  cardKindLine,
  cardName,
  qrCaption,
  type CardField,
  type CardSchool,
  type IdCard,
} from '../utils/cardText';

/** The school's pictures as data addresses, each none when the school has not uploaded it. */
export interface CardAssets {
  logo?: string | null;
  signature?: string | null;
  stamp?: string | null;
}

export interface FaceContext {
  pdf: ReactPdf;
  g: CardGeometry;
  school: CardSchool | null | undefined;
  assets: CardAssets;
  settings: IdCardSettings;
  theme: string;
}

const { ink, muted, line, white, photoBox } = CARD_COLOURS;

function Field({ pdf, u, field, centred }: { pdf: ReactPdf; u: number; field: CardField; centred?: boolean }) {
  const { View, Text } = pdf;
  const align = centred ? 'center' : 'left';
  return (
    <View style={{ marginTop: 1.1 * u, alignItems: centred ? 'center' : 'flex-start' }}>
      <Text style={{ fontSize: 1.9 * u, color: muted, letterSpacing: 0.2 * u, textAlign: align }}>
        {field.label.toUpperCase()}
      </Text>
      <Text style={{ fontSize: 2.9 * u, color: ink, fontWeight: 'bold', textAlign: align }}>{field.value}</Text>
    </View>
  );
}

function PhotoBox({ ctx, card, width, height }: { ctx: FaceContext; card: IdCard; width: number; height: number }) {
  const { View, Text, Image } = ctx.pdf;
  const { u } = ctx.g;
  return (
    <View
      style={{
        width,
        height,
        borderRadius: 1.2 * u,
        backgroundColor: photoBox,
        overflow: 'hidden',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      {card.photo ? (
        <Image src={card.photo} style={{ width, height, objectFit: 'cover' }} />
      ) : (
        <Text style={{ fontSize: 9 * u, fontWeight: 'bold', color: muted }}>{cardInitials(card)}</Text>
      )}
    </View>
  );
}

function Footer({ ctx, card }: { ctx: FaceContext; card: IdCard }) {
  const { View, Text } = ctx.pdf;
  const { u } = ctx.g;
  return (
    <View style={{ height: 5 * u, alignItems: 'center', justifyContent: 'center' }}>
      <Text style={{ fontSize: 2.3 * u, fontWeight: 'bold', color: white, letterSpacing: 0.6 * u }}>
        {cardKindLine(card)}
      </Text>
    </View>
  );
}

/**
 * The front. Landscape: the header in a row (logo, then name and motto), the photograph beside the
 * name and fields. Portrait: everything centred in one column under a taller header.
 */
function Front({ ctx, card }: { ctx: FaceContext; card: IdCard }) {
  const { View, Text, Image } = ctx.pdf;
  const { u, w, h, portrait } = ctx.g;
  const motto = ctx.school?.profile?.motto?.trim();
  const { first, pair } = cardFields(card);
  const align = portrait ? 'center' : 'left';
  const header = portrait
    ? { height: 20 * u, paddingHorizontal: 3 * u, alignItems: 'center' as const, justifyContent: 'center' as const }
    : { height: 13 * u, paddingHorizontal: 4 * u, alignItems: 'center' as const, flexDirection: 'row' as const };
  const body = portrait
    ? { flex: 1, alignItems: 'center' as const, paddingTop: 3 * u, paddingHorizontal: 3 * u }
    : { flex: 1, flexDirection: 'row' as const, padding: 3.5 * u, paddingBottom: 2 * u };
  const name = (
    <Text
      style={{ fontSize: 4.3 * u, fontWeight: 'bold', color: ink, textAlign: align, marginTop: portrait ? 2.5 * u : 0 }}
    >
      {cardName(card)}
    </Text>
  );
  const fields = (
    <>
      {first && <Field pdf={ctx.pdf} u={u} field={first} centred={portrait} />}
      <View style={{ flexDirection: 'row', justifyContent: portrait ? 'center' : 'flex-start' }}>
        {pair.map((field) => (
          <View key={field.label} style={portrait ? { marginHorizontal: 2.5 * u } : { marginRight: 5 * u }}>
            <Field pdf={ctx.pdf} u={u} field={field} centred={portrait} />
          </View>
        ))}
      </View>
    </>
  );
  return (
    <View style={{ width: w, height: h }}>
      <View style={header}>
        {ctx.assets.logo && (
          <Image
            src={ctx.assets.logo}
            style={{
              width: 9 * u,
              height: 9 * u,
              objectFit: 'contain',
              ...(portrait ? { marginBottom: 1.2 * u } : { marginRight: 2.5 * u }),
            }}
          />
        )}
        <View style={portrait ? { alignItems: 'center' } : { flex: 1 }}>
          <Text style={{ fontSize: (portrait ? 3.5 : 3.7) * u, fontWeight: 'bold', color: white, textAlign: align }}>
            {ctx.school?.name ?? ''}
          </Text>
          {motto && (
            <Text style={{ fontSize: (portrait ? 2 : 2.1) * u, color: white, marginTop: 0.5 * u, textAlign: align }}>
              {motto}
            </Text>
          )}
        </View>
      </View>
      <View style={body}>
        <PhotoBox ctx={ctx} card={card} width={(portrait ? 24 : 21) * u} height={(portrait ? 29 : 27) * u} />
        {portrait ? (
          <>
            {name}
            {fields}
          </>
        ) : (
          <View style={{ flex: 1, marginLeft: 4 * u }}>
            {name}
            {fields}
          </View>
        )}
      </View>
      <Footer ctx={ctx} card={card} />
    </View>
  );
}

function QrBlock({ ctx, card, size }: { ctx: FaceContext; card: IdCard; size: number }) {
  const { View, Text, Image } = ctx.pdf;
  const { u } = ctx.g;
  return (
    <View style={{ alignItems: 'center' }}>
      {card.qr ? (
        <Image src={card.qr} style={{ width: size, height: size }} />
      ) : (
        <View
          style={{
            width: size,
            height: size,
            borderWidth: 0.3 * u,
            borderColor: line,
            alignItems: 'center',
            justifyContent: 'center',
          }}
        >
          <Text style={{ fontSize: 2.2 * u, color: muted, textAlign: 'center' }}>No card code yet</Text>
        </View>
      )}
      <Text style={{ fontSize: 1.8 * u, color: muted, marginTop: 0.8 * u }}>{qrCaption(card)}</Text>
    </View>
  );
}

function BackBlocks({ ctx, card, centred }: { ctx: FaceContext; card: IdCard; centred: boolean }) {
  const { View, Text } = ctx.pdf;
  const { u } = ctx.g;
  const align = centred ? 'center' : 'left';
  return (
    <>
      {backBlocks(card, ctx.school, ctx.settings).map((block) => (
        <View key={block.heading} style={{ marginBottom: 1.6 * u, alignItems: centred ? 'center' : 'flex-start' }}>
          <Text style={{ fontSize: 1.8 * u, color: muted, letterSpacing: 0.2 * u, textAlign: align }}>
            {block.heading.toUpperCase()}
          </Text>
          {block.strong !== '' && (
            <Text style={{ fontSize: 2.6 * u, fontWeight: 'bold', color: ink, textAlign: align }}>{block.strong}</Text>
          )}
          {block.lines.map((text) => (
            <Text key={text} style={{ fontSize: 2.3 * u, color: ink, textAlign: align }}>
              {text}
            </Text>
          ))}
        </View>
      ))}
    </>
  );
}

/** The signature and the stamp, or null when the design leaves them out or the school has neither. */
function signatureRow(ctx: FaceContext): ReactNode {
  const { View, Text, Image } = ctx.pdf;
  const { u } = ctx.g;
  const { signature, stamp } = ctx.assets;
  if (!ctx.settings.showSignature || (!signature && !stamp)) return null;
  return (
    <View style={{ flexDirection: 'row', alignItems: 'flex-end' }}>
      {signature && (
        <View style={{ marginRight: 3 * u }}>
          <Image src={signature} style={{ width: 16 * u, height: 6 * u, objectFit: 'contain' }} />
          <View style={{ width: 18 * u, height: 0.2 * u, backgroundColor: muted }} />
          <Text style={{ fontSize: 1.7 * u, color: muted, marginTop: 0.4 * u }}>Authorised signature</Text>
        </View>
      )}
      {stamp && <Image src={stamp} style={{ width: 9 * u, height: 9 * u, objectFit: 'contain' }} />}
    </View>
  );
}

function BackLandscape({ ctx, card }: { ctx: FaceContext; card: IdCard }) {
  const { View } = ctx.pdf;
  const { u, w, h } = ctx.g;
  return (
    <View style={{ width: w, height: h, flexDirection: 'row', padding: 4 * u, paddingTop: 5.5 * u }}>
      <View style={{ width: 27 * u, justifyContent: 'center', alignItems: 'center' }}>
        <QrBlock ctx={ctx} card={card} size={25 * u} />
      </View>
      <View style={{ flex: 1, marginLeft: 4 * u, justifyContent: 'space-between' }}>
        <View>
          <BackBlocks ctx={ctx} card={card} centred={false} />
        </View>
        {signatureRow(ctx)}
      </View>
    </View>
  );
}

function BackPortrait({ ctx, card }: { ctx: FaceContext; card: IdCard }) {
  const { View } = ctx.pdf;
  const { u, w, h } = ctx.g;
  return (
    <View
      style={{
        width: w,
        height: h,
        padding: 4 * u,
        paddingTop: 6.5 * u,
        alignItems: 'center',
        justifyContent: 'space-between',
      }}
    >
      <QrBlock ctx={ctx} card={card} size={27 * u} />
      <View style={{ width: '100%', marginTop: 2.5 * u }}>
        <BackBlocks ctx={ctx} card={card} centred />
      </View>
      {signatureRow(ctx) ?? <View />}
    </View>
  );
}

/**
 * One side of one card: white, the theme's bands reaching into the bleed, the content inside the
 * card's own edges. On a sheet (no bleed) a dashed outline shows where to cut.
 */
export function Face({
  ctx,
  card,
  side,
  bleed,
  cutLine,
}: {
  ctx: FaceContext;
  card: IdCard;
  side: 'front' | 'back';
  bleed: number;
  cutLine: boolean;
}) {
  const { View } = ctx.pdf;
  const { w, h, portrait } = ctx.g;
  const bands = faceBands(ctx.g, bleed, side);
  const fullW = w + 2 * bleed;
  const fullH = h + 2 * bleed;
  const content =
    side === 'front' ? (
      <Front ctx={ctx} card={card} />
    ) : portrait ? (
      <BackPortrait ctx={ctx} card={card} />
    ) : (
      <BackLandscape ctx={ctx} card={card} />
    );
  return (
    <View style={{ position: 'relative', width: fullW, height: fullH, backgroundColor: white, overflow: 'hidden' }}>
      <View
        style={{ position: 'absolute', left: 0, top: 0, width: fullW, height: bands.top, backgroundColor: ctx.theme }}
      />
      {bands.bottom && (
        <View
          style={{
            position: 'absolute',
            left: 0,
            top: bands.bottom.top,
            width: fullW,
            height: bands.bottom.height,
            backgroundColor: ctx.theme,
          }}
        />
      )}
      <View style={{ position: 'absolute', left: bleed, top: bleed, width: w, height: h }}>{content}</View>
      {cutLine && (
        <View
          style={{
            position: 'absolute',
            left: 0,
            top: 0,
            width: fullW,
            height: fullH,
            borderWidth: 0.4,
            borderStyle: 'dashed',
            borderColor: line,
          }}
        />
      )}
    </View>
  );
}
