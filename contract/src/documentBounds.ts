/**
 * How much a user's document may hold once unpacked, before anything reads it: the stand-in's
 * lesson-note reading and the page's imports (questions, schemes of work, spreadsheets) check the
 * same bounds with the same code. A Word or Excel file is a ZIP archive whose parts may inflate a
 * thousandfold, and a PDF's streams likewise; the checks below inflate the parts themselves,
 * counting, and stop at the bound, so a small file can never make a reader hold gigabytes.
 * Plain code only (no imports): the caller hands in an inflater (fflate's `Inflate` on both sides).
 */

const MIB = 1024 * 1024;

export const DOCUMENT_READING_BOUNDS = {
  /** The largest file an import on this computer reads at all (an upload's own limit is lower). */
  maxFileBytes: 40 * MIB,
  /** Parts of a Word or Excel archive: a long document with many pictures has a few hundred. */
  maxZipParts: 2000,
  /** One part once inflated: a document's text of several hundred pages is a few megabytes. */
  maxPartBytes: 16 * MIB,
  /** All parts of an archive, or all non-picture streams of a PDF, once inflated. */
  maxTotalBytes: 64 * MIB,
  /** Pages of a PDF. */
  maxPdfPages: 300,
  /** One stream of a PDF once inflated (its pictures aside, which text reading never decodes). */
  maxPdfStreamBytes: 16 * MIB,
  /** Characters of text taken out of a document: some hundred dense pages. */
  maxTextCharacters: 2_000_000,
  /** Cells of the sheet a spreadsheet import reads (its used range, rows times columns). */
  maxSheetCells: 2_000_000,
  /** How long the server spends reading one uploaded document. */
  maxReadingMs: 20_000,
} as const;

/** A document past one of the bounds: its message says which, in words a user can act on. */
export class DocumentBoundsError extends Error {
  readonly code = 'DOCUMENT_TOO_LARGE';
  constructor(message: string) {
    super(message);
    this.name = 'DocumentBoundsError';
  }
}

/**
 * A streaming raw-deflate inflater: each `push` hands over compressed bytes and `ondata` receives
 * what they inflate to. fflate's `Inflate` is one: `(ondata) => new Inflate(ondata)`.
 */
export type MakeInflater = (ondata: (chunk: Uint8Array, final: boolean) => void) => {
  push(chunk: Uint8Array, final?: boolean): void;
};

const mb = (bytes: number) => `${Math.round(bytes / MIB)}MB`;
const TOO_LARGE = 'The file is too large to read once unpacked';
/** Compressed bytes handed to the inflater at a time: deflate grows at most about 1,032-fold, so each step inflates at most a few megabytes before the count is checked. */
const INFLATE_STEP = 4096;

/**
 * How many bytes `compressed` inflates to, counted as it inflates; stops and answers `limit + 1`
 * as soon as the count passes `limit`. Damaged data answers what inflated before the damage (the
 * reader then fails on its own).
 */
export function inflatedSize(compressed: Uint8Array, limit: number, makeInflater: MakeInflater): number {
  let size = 0;
  const inflater = makeInflater((chunk) => {
    size += chunk.length;
  });
  try {
    for (let at = 0; at < compressed.length && size <= limit; at += INFLATE_STEP) {
      const end = Math.min(at + INFLATE_STEP, compressed.length);
      inflater.push(compressed.subarray(at, end), end === compressed.length);
    }
  } catch {
    // Damaged data: what was counted stands.
  }
  return size > limit ? limit + 1 : size;
}

const u16 = (b: Uint8Array, at: number) => b[at] | (b[at + 1] << 8);
const u32 = (b: Uint8Array, at: number) => (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24)) >>> 0;
const u64 = (b: Uint8Array, at: number) => u32(b, at) + u32(b, at + 4) * 2 ** 32;

const END_OF_DIRECTORY = 0x06054b50;
const ZIP64_END_LOCATOR = 0x07064b50;
const ZIP64_END = 0x06064b50;
const DIRECTORY_ENTRY = 0x02014b50;
const LOCAL_HEADER = 0x04034b50;
const FULL32 = 0xffffffff;

interface ZipEntry {
  method: number;
  compressedSize: number;
  declaredSize: number;
  localOffset: number;
}

/** Where the archive's directory starts and how many entries it lists, or null when it has none. */
function zipDirectory(bytes: Uint8Array): { offset: number; count: number } | null {
  // The end record sits in the last 22 bytes plus a comment of at most 65,535.
  const floor = Math.max(0, bytes.length - 22 - 0xffff);
  for (let at = bytes.length - 22; at >= floor; at -= 1) {
    if (u32(bytes, at) !== END_OF_DIRECTORY) continue;
    let count = u16(bytes, at + 10);
    let offset = u32(bytes, at + 16);
    const locator = at - 20;
    if ((count === 0xffff || offset === FULL32) && locator >= 0 && u32(bytes, locator) === ZIP64_END_LOCATOR) {
      const end64 = u64(bytes, locator + 8);
      if (end64 + 56 > bytes.length || u32(bytes, end64) !== ZIP64_END) return null;
      count = u64(bytes, end64 + 32);
      offset = u64(bytes, end64 + 48);
    }
    return { offset, count };
  }
  return null;
}

/** Sizes and offset an entry keeps in its ZIP64 extra field, for those its fixed fields mark full. */
function withZip64(bytes: Uint8Array, at: number, entry: ZipEntry, extraStart: number, extraEnd: number): ZipEntry {
  for (let p = extraStart; p + 4 <= extraEnd; p += 4 + u16(bytes, p + 2)) {
    if (u16(bytes, p) !== 0x0001) continue;
    let field = p + 4;
    const next = () => {
      const value = u64(bytes, field);
      field += 8;
      return value;
    };
    if (u32(bytes, at + 24) === FULL32) entry.declaredSize = next();
    if (u32(bytes, at + 20) === FULL32) entry.compressedSize = next();
    if (u32(bytes, at + 42) === FULL32) entry.localOffset = next();
  }
  return entry;
}

/** The archive's entries as its directory lists them, or null when the bytes are no readable archive. */
function zipEntries(bytes: Uint8Array, maxParts: number): ZipEntry[] | 'too many' | null {
  const directory = zipDirectory(bytes);
  if (!directory) return null;
  if (directory.count > maxParts) return 'too many';
  const entries: ZipEntry[] = [];
  let at = directory.offset;
  for (let n = 0; n < directory.count; n += 1) {
    if (at + 46 > bytes.length || u32(bytes, at) !== DIRECTORY_ENTRY) return null;
    const nameLength = u16(bytes, at + 28);
    const extraLength = u16(bytes, at + 30);
    const extraStart = at + 46 + nameLength;
    const entry: ZipEntry = {
      method: u16(bytes, at + 10),
      compressedSize: u32(bytes, at + 20),
      declaredSize: u32(bytes, at + 24),
      localOffset: u32(bytes, at + 42),
    };
    entries.push(withZip64(bytes, at, entry, extraStart, Math.min(bytes.length, extraStart + extraLength)));
    at = extraStart + extraLength + u16(bytes, at + 32);
  }
  return entries;
}

/** The bytes an entry's data occupies, found through its local header as readers do. */
function entryData(bytes: Uint8Array, entry: ZipEntry): Uint8Array | null {
  const at = entry.localOffset;
  if (at + 30 > bytes.length || u32(bytes, at) !== LOCAL_HEADER) return null;
  const start = at + 30 + u16(bytes, at + 26) + u16(bytes, at + 28);
  return bytes.subarray(start, Math.min(bytes.length, start + entry.compressedSize));
}

/**
 * Throws a `DocumentBoundsError` when a ZIP archive (a .docx or .xlsx) has more parts than the
 * bound or a part, or all of them, inflate past theirs. Each part is inflated and counted here,
 * whatever size its directory declares. Bytes that are no archive pass: the reader refuses them
 * with its own message.
 */
export function checkZipBounds(bytes: Uint8Array, makeInflater: MakeInflater, bounds = DOCUMENT_READING_BOUNDS): void {
  const entries = zipEntries(bytes, bounds.maxZipParts);
  if (entries === 'too many')
    throw new DocumentBoundsError(`${TOO_LARGE}: it has more than ${bounds.maxZipParts} parts.`);
  if (!entries) return;
  const partTooLarge = () =>
    new DocumentBoundsError(`${TOO_LARGE}: one of its parts unpacks to more than ${mb(bounds.maxPartBytes)}.`);
  let total = 0;
  for (const entry of entries) {
    if (entry.declaredSize > bounds.maxPartBytes) throw partTooLarge();
    const data = entryData(bytes, entry);
    if (!data) continue;
    // Stored parts are as large as they are; any other method is read as deflate, the only one readers take.
    const size = entry.method === 0 ? data.length : inflatedSize(data, bounds.maxPartBytes, makeInflater);
    if (size > bounds.maxPartBytes) throw partTooLarge();
    total += size;
    if (total > bounds.maxTotalBytes)
      throw new DocumentBoundsError(`${TOO_LARGE}: its parts unpack to more than ${mb(bounds.maxTotalBytes)}.`);
  }
}

/** Where the next `keyword` starts at or after `from`, or -1. */
function indexOfAscii(bytes: Uint8Array, keyword: string, from: number): number {
  const first = keyword.charCodeAt(0);
  outer: for (let i = bytes.indexOf(first, from); i !== -1; i = bytes.indexOf(first, i + 1)) {
    for (let k = 1; k < keyword.length; k += 1) if (bytes[i + k] !== keyword.charCodeAt(k)) continue outer;
    return i;
  }
  return -1;
}

const isSpace = (byte: number) => byte === 0x20 || byte === 0x0a || byte === 0x0d || byte === 0x09 || byte === 0x0c;

/** Whether the keyword at `at` follows a dictionary's ">>" (white space between), as a stream's does. */
function followsDictionary(bytes: Uint8Array, at: number): boolean {
  let i = at - 1;
  while (i > 0 && at - i < 16 && isSpace(bytes[i])) i -= 1;
  return i > 0 && bytes[i] === 0x3e && bytes[i - 1] === 0x3e;
}

/** How far back from a stream's keyword its dictionary is looked for. */
const DICTIONARY_REACH = 2048;
const LATIN1 = new TextDecoder('latin1');

/**
 * Throws a `DocumentBoundsError` when a PDF stream that text reading decodes (page contents,
 * fonts, object streams: anything but a picture) inflates past the stream bound, or all of them
 * past the total bound. Streams are found by their keywords, so a damaged cross-reference table
 * hides none; only Flate data is inflated (the other filters cannot grow a file a thousandfold).
 */
export function checkPdfBounds(bytes: Uint8Array, makeInflater: MakeInflater, bounds = DOCUMENT_READING_BOUNDS): void {
  let total = 0;
  for (let at = indexOfAscii(bytes, 'stream', 0); at !== -1; at = indexOfAscii(bytes, 'stream', at + 6)) {
    // "endstream" holds the keyword too; a stream starts only after its dictionary's ">>".
    if (!followsDictionary(bytes, at)) continue;
    let start = at + 6;
    if (bytes[start] === 0x0d) start += 1;
    if (bytes[start] === 0x0a) start += 1;
    const end = indexOfAscii(bytes, 'endstream', start);
    const before = LATIN1.decode(bytes.subarray(Math.max(0, at - DICTIONARY_REACH), at));
    const dictionary = before.slice(before.lastIndexOf('obj') + 1);
    if (/\/(FlateDecode|Fl)\b/.test(dictionary) && !/\/Subtype\s*\/Image\b/.test(dictionary)) {
      let data = bytes.subarray(start, end === -1 ? bytes.length : end);
      // PDF's Flate data carries a two-byte zlib header before the raw deflate.
      if (data.length >= 2 && (data[0] & 0x0f) === 8 && ((data[0] << 8) | data[1]) % 31 === 0) data = data.subarray(2);
      const size = inflatedSize(data, bounds.maxPdfStreamBytes, makeInflater);
      if (size > bounds.maxPdfStreamBytes)
        throw new DocumentBoundsError(
          `${TOO_LARGE}: one of its streams unpacks to more than ${mb(bounds.maxPdfStreamBytes)}.`,
        );
      total += size;
      if (total > bounds.maxTotalBytes)
        throw new DocumentBoundsError(`${TOO_LARGE}: its contents unpack to more than ${mb(bounds.maxTotalBytes)}.`);
    }
    // Without an end the rest of the file is this stream's data; with one, the search goes on past it.
    if (end === -1) return;
    at = end + 3;
  }
}

/** Throws a `DocumentBoundsError` when a PDF has more pages than the bound. */
export function checkPdfPageCount(pages: number, bounds = DOCUMENT_READING_BOUNDS): void {
  if (pages > bounds.maxPdfPages)
    throw new DocumentBoundsError(`The PDF has ${pages} pages; at most ${bounds.maxPdfPages} can be read.`);
}

/**
 * Counts the text taken out of a document as it is read; throws a `DocumentBoundsError` once the
 * text passes the bound, so a reader stops before it has gathered it all.
 */
export function textBudget(bounds = DOCUMENT_READING_BOUNDS): (text: string) => void {
  let used = 0;
  return (text) => {
    used += text.length;
    if (used > bounds.maxTextCharacters)
      throw new DocumentBoundsError(
        `The file holds too much text to read: more than ${bounds.maxTextCharacters.toLocaleString('en')} characters.`,
      );
  };
}

/** Throws a `DocumentBoundsError` when a file is past the size an import reads. */
export function checkFileSize(size: number, bounds = DOCUMENT_READING_BOUNDS): void {
  if (size > bounds.maxFileBytes)
    throw new DocumentBoundsError(`The file is too large to read — the limit is ${mb(bounds.maxFileBytes)}.`);
}
