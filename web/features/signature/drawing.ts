/** The signature pad's drawing space and how strokes are traced in it. */

export const DRAWING_WIDTH = 600;
export const DRAWING_HEIGHT = 220;

export interface Point {
  x: number;
  y: number;
}

export interface Drawing {
  strokes: Point[][];
  width: typeof DRAWING_WIDTH;
  height: typeof DRAWING_HEIGHT;
}

/** A pointer position in drawing units, whatever size the surface is shown at. */
export function toDrawingPoint(
  clientX: number,
  clientY: number,
  box: { left: number; top: number; width: number; height: number },
): Point {
  return {
    x: ((clientX - box.left) / (box.width || 1)) * DRAWING_WIDTH,
    y: ((clientY - box.top) / (box.height || 1)) * DRAWING_HEIGHT,
  };
}

/** The surface's pixel ratio: the display's, at most 3, 1 when it gives none. */
export const pixelRatio = (devicePixelRatio: number | undefined) => Math.min(3, devicePixelRatio || 1);

type Pen = Pick<CanvasRenderingContext2D, 'beginPath' | 'moveTo' | 'lineTo' | 'quadraticCurveTo' | 'stroke'>;

/** Traces one stroke: a dot for one point, else curves through the midpoints and a line to the end. */
export function traceStroke(pen: Pen, stroke: readonly Point[]): void {
  if (stroke.length === 0) return;
  const [first] = stroke;
  pen.beginPath();
  pen.moveTo(first.x, first.y);
  if (stroke.length === 1) {
    pen.lineTo(first.x + 0.01, first.y);
  } else {
    for (let i = 1; i < stroke.length - 1; i += 1) {
      const point = stroke[i];
      const next = stroke[i + 1];
      pen.quadraticCurveTo(point.x, point.y, (point.x + next.x) / 2, (point.y + next.y) / 2);
    }
    const last = stroke[stroke.length - 1];
    pen.lineTo(last.x, last.y);
  }
  pen.stroke();
}
