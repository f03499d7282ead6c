import { html, htmlDocument, type SafeHtml } from '@/core/ui/print';

export interface QrPrintPageParts {
  title: string;
  lines?: readonly string[];
  /** The QR image as a data address. */
  img: string;
}

const CSS = `
body { font-family: sans-serif; text-align: center; padding: 24px; }
h2 { margin: 0 0 4px; }
p { margin: 0 0 8px; color: #555; }
img { width: 320px; height: 320px; margin-top: 8px; }
`;

/** The printable page of a code to put on a wall: the title, a line each, and the QR image. */
export function qrPrintPage({ title, lines = [], img }: QrPrintPageParts): SafeHtml {
  return htmlDocument({
    title,
    css: CSS,
    body: html`<h2>${title}</h2>
      ${lines.map((line) => html`<p>${line}</p>`)}
      <img src="${img}" width="320" height="320" alt="" />`,
  });
}

/**
 * The bytes of a data address as a Blob: the part after the first comma read as Base64, typed
 * with what stands between "data:" and the first ";" (application/octet-stream without one).
 */
export function dataUrlToBlob(dataUrl: string): Blob {
  const comma = dataUrl.indexOf(',');
  const head = comma >= 0 ? dataUrl.slice(0, comma) : '';
  const body = comma >= 0 ? dataUrl.slice(comma + 1) : dataUrl;
  const type = /^data:([^;,]+);/.exec(head)?.[1] ?? 'application/octet-stream';
  const text = atob(body);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
  return new Blob([bytes], { type });
}
