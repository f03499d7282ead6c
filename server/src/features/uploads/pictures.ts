import { InputRefused, parsePlainJson } from '../../graphql/plainInput.js';

/** What kind of picture a file is, judged by its first bytes rather than its name or declared type. */
export type PictureKind = 'png' | 'jpeg' | 'webp';

export const CONTENT_TYPES: Record<PictureKind | 'svg', string> = {
  png: 'image/png',
  jpeg: 'image/jpeg',
  webp: 'image/webp',
  svg: 'image/svg+xml',
};

const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

const startsWith = (bytes: Uint8Array, prefix: number[], offset = 0) =>
  bytes.length >= offset + prefix.length && prefix.every((b, i) => bytes[offset + i] === b);

const ascii = (text: string) => [...text].map((c) => c.charCodeAt(0));

/** The picture kind of the bytes, or null for anything that is not a PNG, JPEG or WebP file. */
export function sniffPicture(bytes: Uint8Array): PictureKind | null {
  if (startsWith(bytes, PNG_SIGNATURE)) return 'png';
  if (startsWith(bytes, [0xff, 0xd8, 0xff])) return 'jpeg';
  if (startsWith(bytes, ascii('RIFF')) && startsWith(bytes, ascii('WEBP'), 8)) return 'webp';
  return null;
}

export interface Point {
  x: number;
  y: number;
}

export interface Drawing {
  strokes: Point[][];
  width: number;
  height: number;
}

const MAX_STROKES = 500;
const MAX_POINTS = 20_000;

/**
 * Reads the page's drawing from its JSON text. Only finite numbers inside a sane drawing space
 * pass, so the picture made from it can hold nothing but geometry.
 */
export function parseDrawing(text: string): Drawing {
  let value: unknown;
  try {
    value = parsePlainJson(text, 'the drawing');
  } catch (err) {
    if (err instanceof InputRefused) throw new UploadError(400, err.message);
    throw err;
  }
  const { strokes, width, height } = (value ?? {}) as Record<string, unknown>;
  const size = (n: unknown) => typeof n === 'number' && Number.isFinite(n) && n > 0 && n <= 10_000;
  if (!size(width) || !size(height)) throw new UploadError(400, 'The drawing needs a width and a height.');
  if (!Array.isArray(strokes) || strokes.length === 0) throw new UploadError(400, 'The drawing has no strokes.');
  if (strokes.length > MAX_STROKES) throw new UploadError(400, 'The drawing has too many strokes.');
  let points = 0;
  const clean = strokes.map((stroke) => {
    if (!Array.isArray(stroke) || stroke.length === 0)
      throw new UploadError(400, 'Every stroke needs at least one point.');
    points += stroke.length;
    if (points > MAX_POINTS) throw new UploadError(400, 'The drawing has too many points.');
    return stroke.map((p) => {
      const { x, y } = (p ?? {}) as Record<string, unknown>;
      if (typeof x !== 'number' || typeof y !== 'number' || !Number.isFinite(x) || !Number.isFinite(y)) {
        throw new UploadError(400, 'Every point needs numeric x and y.');
      }
      return { x, y };
    });
  });
  return { strokes: clean, width: width as number, height: height as number };
}

const fmt = (n: number) => String(Math.round(n * 100) / 100);

/**
 * The drawing as an SVG picture on a transparent background, traced the way the signature pad
 * draws it: a dot for a single point, otherwise quadratic curves through the midpoints.
 */
export function drawingToSvg({ strokes, width, height }: Drawing): string {
  const paths = strokes.map((stroke) => {
    const [first] = stroke;
    let d = `M${fmt(first.x)} ${fmt(first.y)}`;
    if (stroke.length === 1) return `${d} L${fmt(first.x + 0.01)} ${fmt(first.y)}`;
    for (let i = 1; i < stroke.length - 1; i += 1) {
      const p = stroke[i];
      const next = stroke[i + 1];
      d += ` Q${fmt(p.x)} ${fmt(p.y)} ${fmt((p.x + next.x) / 2)} ${fmt((p.y + next.y) / 2)}`;
    }
    const last = stroke[stroke.length - 1];
    return `${d} L${fmt(last.x)} ${fmt(last.y)}`;
  });
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${fmt(width)}" height="${fmt(height)}" viewBox="0 0 ${fmt(width)} ${fmt(height)}">`,
    `<g fill="none" stroke="#111111" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round">`,
    ...paths.map((d) => `<path d="${d}"/>`),
    '</g></svg>',
  ].join('');
}

/** An upload refused with an HTTP status and a message for the user. */
export class UploadError extends Error {
  constructor(
    readonly status: number,
    message: string,
  ) {
    super(message);
  }
}
