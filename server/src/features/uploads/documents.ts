import { DOCUMENT_KINDS, type DocumentKind } from '@qen/contract';
import { unzipSync } from 'fflate';
import { UploadError } from './pictures.js';

const ascii = (text: string) => [...text].map((c) => c.charCodeAt(0));
const startsWith = (bytes: Uint8Array, prefix: number[]) =>
  bytes.length >= prefix.length && prefix.every((b, i) => bytes[i] === b);

const PDF_SIGNATURE = ascii('%PDF-');
const ZIP_SIGNATURE = [0x50, 0x4b, 0x03, 0x04];
/** Office files are ZIP archives told apart by the part that holds the document. */
const OFFICE_PARTS: ReadonlyArray<[DocumentKind, string]> = [
  ['docx', 'word/document.xml'],
  ['xlsx', 'xl/workbook.xml'],
];
const UTF8 = new TextDecoder('utf-8', { fatal: true });
/** Control characters other than tab, line feed and carriage return never appear in CSV text. */
// eslint-disable-next-line no-control-regex
const CONTROL = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/;

/** The names of an archive's entries, read from its directory; nothing is inflated. */
function zipEntryNames(bytes: Uint8Array): Set<string> | null {
  const names = new Set<string>();
  try {
    unzipSync(bytes, {
      filter: (entry) => {
        names.add(entry.name);
        return false;
      },
    });
  } catch {
    return null;
  }
  return names;
}

/**
 * Text that a spreadsheet can read as CSV: UTF-8 (a byte-order mark allowed) with no control
 * characters, which does not open as markup, so a web page renamed ".csv" is not taken.
 */
function isCsvText(bytes: Uint8Array): boolean {
  let text: string;
  try {
    text = UTF8.decode(bytes);
  } catch {
    return false;
  }
  const body = text.replace(/^\uFEFF/, '');
  return body.trim().length > 0 && !CONTROL.test(body) && !body.trimStart().startsWith('<');
}

/**
 * What kind of document the bytes are, judged by their content, never by the name or the declared
 * type: a PDF by its header, a Word or Excel file by the parts inside its archive, CSV as plain
 * text. Null for anything else.
 */
export function sniffDocument(bytes: Uint8Array): DocumentKind | null {
  if (startsWith(bytes, PDF_SIGNATURE)) return 'pdf';
  if (startsWith(bytes, ZIP_SIGNATURE)) {
    const names = zipEntryNames(bytes);
    if (!names?.has('[Content_Types].xml')) return null;
    return OFFICE_PARTS.find(([, part]) => names.has(part))?.[0] ?? null;
  }
  return isCsvText(bytes) ? 'csv' : null;
}

/** The kind a file name claims by its extension (any case), or null. */
export function kindOfName(fileName: string): DocumentKind | null {
  const lower = fileName.toLowerCase();
  const found = Object.entries(DOCUMENT_KINDS).find(([, { extension }]) => lower.endsWith(extension));
  return found ? (found[0] as DocumentKind) : null;
}

/** "PDF", "PDF or Word (.docx)", "PDF, Word (.docx) or CSV". */
function kindList(kinds: readonly DocumentKind[]): string {
  const labels = kinds.map((kind) => DOCUMENT_KINDS[kind].label);
  return labels.length < 2 ? labels.join('') : `${labels.slice(0, -1).join(', ')} or ${labels[labels.length - 1]}`;
}

/**
 * The kind of an uploaded document that one route takes. Refused (415) when the content is none
 * of the route's kinds, or when the name claims another kind than the content is: a PDF renamed
 * ".xlsx" or a web page renamed ".pdf" never passes.
 */
export function acceptedKind(bytes: Uint8Array, fileName: string, kinds: readonly DocumentKind[]): DocumentKind {
  const kind = sniffDocument(bytes);
  if (!kind || !kinds.includes(kind)) throw new UploadError(415, `The file is not a ${kindList(kinds)} file.`);
  if (kindOfName(fileName) !== kind) {
    throw new UploadError(
      415,
      `The file's name does not match its content: it is a ${DOCUMENT_KINDS[kind].label} file.`,
    );
  }
  return kind;
}
