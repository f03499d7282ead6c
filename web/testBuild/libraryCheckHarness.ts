/**
 * What the library check's rows share: the libraries the page carries, the outcome each row reports,
 * and running a check once (alone, or a second one on the first one's result) with its failure
 * reported as the row's detail, and whether a canvas drew anything. A check waits each frame, never by a fixed delay, and gives up
 * after a minute.
 */
import { useEffect, useRef } from 'react';

export const LIBRARIES = [
  'pdfmake',
  'pdf.js',
  '@react-pdf/renderer',
  'SheetJS',
  'JSZip',
  'mammoth',
  'Tiptap',
  'KaTeX',
  'DOMPurify',
  'recharts',
  'Chart.js',
  'Leaflet',
  'qrcode',
  'lodash',
  'react-feather',
  'styled-components',
  'react-error-boundary',
  'rc-slider',
] as const;

export type Library = (typeof LIBRARIES)[number];
export type Outcome = { ok: true; detail: string } | { ok: false; detail: string };
export type Report = (library: Library, outcome: Outcome) => void;

/**
 * The longest a check may take before its row says it never finished: a bound on a check that
 * never finishes, not on a busy machine, where the editor alone once took over a minute to appear.
 */
const GIVE_UP_MS = 180_000;

/** Waits until `probe` answers something truthy (checked each frame), or fails after GIVE_UP_MS. */
export async function waitFor<T>(what: string, probe: () => T | null | undefined | false): Promise<T> {
  const deadline = performance.now() + GIVE_UP_MS;
  for (;;) {
    const value = probe();
    if (value) return value;
    if (performance.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await new Promise((resolve) => requestAnimationFrame(resolve));
  }
}

export function expectThat(condition: boolean, message: string): void {
  if (!condition) throw new Error(message);
}

/** Runs `check` once and reports its outcome for `library`. */
export function useCheck(library: Library, report: Report, check: () => Promise<string>): void {
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    check().then(
      (detail) => report(library, { ok: true, detail }),
      (err: unknown) => report(library, { ok: false, detail: err instanceof Error ? err.message : String(err) }),
    );
  });
}

/** Runs `first`, then `second` with its result, reporting each for its own library. */
export function useChainedChecks<T>(
  report: Report,
  first: [Library, () => Promise<[T, string]>],
  second: [Library, (value: T) => Promise<string>],
): void {
  useCheck(first[0], report, async () => {
    const [value, detail] = await first[1]();
    second[1](value).then(
      (secondDetail) => report(second[0], { ok: true, detail: secondDetail }),
      (err: unknown) => report(second[0], { ok: false, detail: err instanceof Error ? err.message : String(err) }),
    );
    return detail;
  });
}

/** Whether anything dark was drawn on `canvas`. */
export function inked(canvas: HTMLCanvasElement): boolean {
  const pixels = canvas.getContext('2d')!.getImageData(0, 0, canvas.width, canvas.height).data;
  for (let i = 0; i < pixels.length; i += 4) {
    if (pixels[i + 3] > 0 && pixels[i] < 160) return true;
  }
  return false;
}
