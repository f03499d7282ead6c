/**
 * The measures of a card and of the printed pages, in PDF points, worked out apart from the renderer
 * so that they can be checked on their own.
 */
import { cardDimensions, mmToPt, type IdCardSettings } from './cardSettings';

export const A4_MM = Object.freeze({ width: 210, height: 297 });
export const SHEET_MARGIN_MM = 10;
export const SHEET_GAP_MM = 4;

/** A card's size in points: w × h without bleed, b the bleed, u the unit every measure of the face uses. */
export interface CardGeometry {
  w: number;
  h: number;
  b: number;
  /** One millimetre on a card 54 mm on its shorter side: all of the face scales with the card. */
  u: number;
  portrait: boolean;
  widthMm: number;
  heightMm: number;
}

export function cardGeometry(settings: IdCardSettings): CardGeometry {
  const { widthMm, heightMm, bleedMm, portrait } = cardDimensions(settings);
  const w = mmToPt(widthMm);
  const h = mmToPt(heightMm);
  return { w, h, b: mmToPt(bleedMm), u: Math.min(w, h) / 54, portrait, widthMm, heightMm };
}

/** The coloured bands of a face, with the bleed they reach into (`b` is 0 on a sheet). */
export function faceBands(geometry: Pick<CardGeometry, 'h' | 'u' | 'portrait'>, b: number, side: 'front' | 'back') {
  const { h, u, portrait } = geometry;
  if (side === 'back') return { top: b + 2.5 * u, bottom: null };
  return {
    top: b + (portrait ? 20 : 13) * u,
    bottom: { top: b + h - 5 * u, height: 5 * u + b },
  };
}

export interface SheetGrid {
  columns: number;
  rows: number;
  perPage: number;
  /** Millimetres from the sheet's left edge to the first column, so the grid sits centred. */
  leftMm: number;
  topMm: number;
}

/** How many cards of this size fit on an A4 sheet, at least one even when the card is larger. */
export function sheetGrid(widthMm: number, heightMm: number): SheetGrid {
  const usableW = A4_MM.width - 2 * SHEET_MARGIN_MM;
  const usableH = A4_MM.height - 2 * SHEET_MARGIN_MM;
  const columns = Math.max(1, Math.floor((usableW + SHEET_GAP_MM) / (widthMm + SHEET_GAP_MM)));
  const rows = Math.max(1, Math.floor((usableH + SHEET_GAP_MM) / (heightMm + SHEET_GAP_MM)));
  const leftMm = (A4_MM.width - (columns * widthMm + (columns - 1) * SHEET_GAP_MM)) / 2;
  return { columns, rows, perPage: columns * rows, leftMm, topMm: SHEET_MARGIN_MM };
}

/**
 * Where the `index`th card of a sheet's group sits, in points from the top left. Backs are mirrored
 * column by column, so each back lands behind its front when the sheet is printed on both sides.
 */
export function sheetPosition(
  grid: SheetGrid,
  widthMm: number,
  heightMm: number,
  index: number,
  side: 'front' | 'back',
): { left: number; top: number } {
  const row = Math.floor(index / grid.columns);
  const frontColumn = index % grid.columns;
  const column = side === 'back' ? grid.columns - 1 - frontColumn : frontColumn;
  return {
    left: mmToPt(grid.leftMm + column * (widthMm + SHEET_GAP_MM)),
    top: mmToPt(grid.topMm + row * (heightMm + SHEET_GAP_MM)),
  };
}

/** The cards split into the groups that share one sheet. */
export function sheetGroups<T>(cards: readonly T[], perPage: number): T[][] {
  const groups: T[][] = [];
  for (let at = 0; at < cards.length; at += perPage) groups.push(cards.slice(at, at + perPage));
  return groups;
}
