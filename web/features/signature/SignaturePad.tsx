import { mdiEraser } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useCallback, useEffect, useRef, useState, type PointerEvent } from 'react';
import {
  DRAWING_HEIGHT,
  DRAWING_WIDTH,
  pixelRatio,
  toDrawingPoint,
  traceStroke,
  type Drawing,
  type Point,
} from './drawing';
import styles from './SignatureSetup.module.css';

export interface SignaturePadProps {
  busy?: boolean;
  onCancel: () => void;
  onDone: (drawing: Drawing) => void;
}

/** A drawing surface that records pointer strokes in a 600 × 220 space. */
export function SignaturePad({ busy = false, onCancel, onDone }: SignaturePadProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const strokes = useRef<Point[][]>([]);
  const drawing = useRef(false);
  const [empty, setEmpty] = useState(true);

  const redraw = useCallback(() => {
    const surface = canvas.current;
    const ctx = surface?.getContext('2d');
    if (!surface || !ctx) return;
    ctx.setTransform(surface.width / DRAWING_WIDTH, 0, 0, surface.width / DRAWING_WIDTH, 0, 0);
    ctx.clearRect(0, 0, DRAWING_WIDTH, DRAWING_HEIGHT);
    ctx.lineWidth = 2.6;
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    ctx.strokeStyle = '#111111';
    for (const stroke of strokes.current) traceStroke(ctx, stroke);
  }, []);

  useEffect(() => {
    const surface = canvas.current;
    if (!surface) return;
    const ratio = pixelRatio(window.devicePixelRatio);
    surface.width = DRAWING_WIDTH * ratio;
    surface.height = DRAWING_HEIGHT * ratio;
    redraw();
  }, [redraw]);

  const pointOf = (event: PointerEvent<HTMLCanvasElement>) =>
    toDrawingPoint(event.clientX, event.clientY, event.currentTarget.getBoundingClientRect());

  const onPointerDown = (event: PointerEvent<HTMLCanvasElement>) => {
    if (busy) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    strokes.current.push([pointOf(event)]);
    drawing.current = true;
    setEmpty(false);
    redraw();
  };
  const onPointerMove = (event: PointerEvent<HTMLCanvasElement>) => {
    if (!drawing.current) return;
    strokes.current[strokes.current.length - 1].push(pointOf(event));
    redraw();
  };
  const endStroke = () => {
    drawing.current = false;
  };
  const clear = () => {
    strokes.current = [];
    setEmpty(true);
    redraw();
  };

  return (
    <div className={styles.pad}>
      <canvas
        ref={canvas}
        className={styles.surface}
        aria-label="Signature pad. Draw your signature here."
        role="img"
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={endStroke}
        onPointerCancel={endStroke}
      />
      <p className={styles.hint}>Sign inside the box with your mouse, pen or finger.</p>
      <div className={styles.buttons}>
        <button
          type="button"
          disabled={busy || empty}
          onClick={() =>
            onDone({ strokes: strokes.current.map((s) => [...s]), width: DRAWING_WIDTH, height: DRAWING_HEIGHT })
          }
        >
          {busy ? 'Saving…' : 'Use this signature'}
        </button>
        <button type="button" disabled={busy || empty} onClick={clear}>
          <Icon path={mdiEraser} size={0.7} aria-hidden="true" /> Clear
        </button>
        <button type="button" disabled={busy} onClick={onCancel}>
          Cancel
        </button>
      </div>
    </div>
  );
}
