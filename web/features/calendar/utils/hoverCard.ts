/** Where the hover card of a bar goes, so it stays whole inside the window. */

export const CARD_WIDTH = 280;
/** The card keeps this far from the window's sides and from the bar. */
export const CARD_GAP = 8;
/** Below the bar only while at least this much of the window is left under the card's top. */
export const ROOM_BELOW = 180;

export interface BarBox {
  left: number;
  top: number;
  bottom: number;
}

export interface WindowSize {
  width: number;
  height: number;
}

/** Fixed-position offsets: `top` when the card hangs below the bar, `bottom` when it sits above it. */
export interface CardPlace {
  left: number;
  top?: number;
  bottom?: number;
}

export function hoverCardPlace(bar: BarBox, view: WindowSize): CardPlace {
  const maxLeft = view.width - CARD_GAP - CARD_WIDTH;
  const left = Math.max(CARD_GAP, Math.min(bar.left, maxLeft));
  const top = bar.bottom + CARD_GAP;
  if (view.height - top >= ROOM_BELOW) return { left, top };
  return { left, bottom: view.height - (bar.top - CARD_GAP) };
}
