import { useEffect, useState } from 'react';
import { cardDimensions, type IdCardSettings } from '../utils/cardSettings';
import { PREVIEW_DELAY_MS, PREVIEW_DPI, PREVIEW_LONG_SIDE_PX, type SideFilter } from '../utils/cardDesigner';
import { canvasPngUrl, rasterisePdf } from '../utils/cardImages';
import type { CardSchool, IdCard } from '../utils/cardText';
import { prepareCard } from '../utils/prepareCard';
import { renderCardsPdf } from '../utils/renderCardsPdf';
import type { CardAssets } from './IdCardDocument';
import styles from './IdCardDesigner.module.css';

export interface IdCardPreviewProps {
  card: IdCard | null | undefined;
  school: CardSchool | null | undefined;
  assets: CardAssets | null;
  settings: IdCardSettings;
  view: SideFilter;
}

interface Faces {
  front: string;
  back: string;
}

/**
 * Both sides of one card, drawn from the card's own PDF by pdf.js, so what shows here is what the
 * downloads print. A change waits a moment for the next one; a drawing overtaken by a newer change
 * is dropped.
 */
export function IdCardPreview({ card, school, assets, settings, view }: IdCardPreviewProps) {
  const [faces, setFaces] = useState<Faces | null>(null);
  const [drawing, setDrawing] = useState(false);
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    if (!card || !assets) return undefined;
    let current = true;
    setDrawing(true);
    const timer = setTimeout(async () => {
      try {
        const prepared = await prepareCard(card);
        const pdf = await renderCardsPdf({ cards: [prepared], school, assets, settings, layout: 'card' });
        const [front, back] = await rasterisePdf(pdf, PREVIEW_DPI);
        const next = { front: canvasPngUrl(front), back: canvasPngUrl(back) };
        if (!current) return;
        setFaces(next);
        setFailed(false);
      } catch (error) {
        if (!current) return;
        console.error('[IdCardPreview] could not draw the card:', error);
        setFailed(true);
      } finally {
        if (current) setDrawing(false);
      }
    }, PREVIEW_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [card, school, assets, settings]);

  const size = cardDimensions(settings);
  const fullWidth = size.widthMm + 2 * size.bleedMm;
  const fullHeight = size.heightMm + 2 * size.bleedMm;
  const scale = PREVIEW_LONG_SIDE_PX / Math.max(fullWidth, fullHeight);
  const bleedPx = size.bleedMm * scale;
  const sides = (['front', 'back'] as const).filter((side) => view === 'both' || view === side);

  if (failed) {
    return (
      <p className={styles.problem} role="alert">
        The preview could not be drawn on this computer. The PDF downloads still work.
      </p>
    );
  }
  if (!faces) return <p aria-live="polite">Drawing…</p>;
  return (
    <div className={styles.faces} data-drawing={drawing ? 'yes' : 'no'}>
      {sides.map((side) => {
        const caption = side === 'front' ? 'Front' : 'Back';
        return (
          <figure key={side} className={styles.face}>
            <div
              className={size.bleedMm > 0 ? styles.faceBleed : styles.faceRound}
              style={{ width: fullWidth * scale, height: fullHeight * scale, opacity: drawing ? 0.5 : 1 }}
            >
              <img src={faces[side]} alt={`${caption} of the card`} width={fullWidth * scale} />
              {size.bleedMm > 0 && (
                <span className={styles.trim} style={{ inset: bleedPx }} data-testid="card-trim" aria-hidden />
              )}
            </div>
            <figcaption>{caption}</figcaption>
          </figure>
        );
      })}
      {size.bleedMm > 0 && <p className={styles.hint}>The dashed line is where the card is cut.</p>}
    </div>
  );
}
