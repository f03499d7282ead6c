import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { DOCUMENT_READING_BOUNDS, DOCUMENT_UPLOADS } from '@qen/contract';
import { strToU8, zipSync, type Zippable } from 'fflate';
import { PDFDocument, PDFName, StandardFonts } from 'pdf-lib';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { THREE_WEEK_NOTES, wordFile } from '../../../testing/documents.js';
import { startHarness, type Harness } from '../../../testing/harness.js';
import type { UploadStore } from '../../uploads/uploadStore.js';
import { READING_MEMORY_MESSAGE, READING_SLOW_MESSAGE, readLessonNoteFileOffThread } from '../lessonNoteReader.js';

const MIB = 1024 * 1024;
const B = DOCUMENT_READING_BOUNDS;

let h: Harness;
let teacher: { token: string };

beforeAll(async () => {
  h = await startHarness();
  teacher = await h.signIn('teacher1');
});
afterAll(() => h.close());

async function upload(bytes: Uint8Array, fileName: string) {
  const body = new FormData();
  body.append('file', new Blob([bytes]), fileName);
  const res = await fetch(h.url + DOCUMENT_UPLOADS.lessonNoteFile.path, {
    method: 'POST',
    body,
    headers: { authorization: `Bearer ${teacher.token}` },
  });
  return { status: res.status, body: (await res.json()) as { message?: string; readable?: boolean } };
}

const storedNotes = () => {
  try {
    return readdirSync(join((h.server.services.uploads as UploadStore).dir, DOCUMENT_UPLOADS.lessonNoteFile.folder))
      .length;
  } catch {
    return 0;
  }
};

/** A Word file with extra parts beside its document; each part compresses to almost nothing. */
function wordFileWith(parts: Zippable): Uint8Array {
  return zipSync(
    {
      '[Content_Types].xml': strToU8('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'),
      'word/document.xml': strToU8('<w:document/>'),
      ...parts,
    },
    { level: 9 },
  );
}

const spaces = (bytes: number) => new Uint8Array(bytes).fill(0x20);

/**
 * An archive whose directory declares every part 100 bytes long, whatever it inflates to: readers
 * that trust the declared size are fooled by it.
 */
function lyingSizes(zip: Uint8Array): Uint8Array {
  const out = zip.slice();
  const view = new DataView(out.buffer);
  for (let at = 0; at + 4 <= out.length; at += 1) {
    const signature = view.getUint32(at, true);
    if (signature === 0x04034b50) view.setUint32(at + 22, 100, true);
    if (signature === 0x02014b50) view.setUint32(at + 24, 100, true);
  }
  return out;
}

/** A PDF of `pages` pages that all draw the one content stream given. */
async function pdfSharingContent(pages: number, content: string): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const stream = doc.context.register(doc.context.flateStream(content));
  for (let n = 0; n < pages; n += 1) {
    const page = doc.addPage([595, 842]);
    page.node.setFontDictionary(PDFName.of('F1'), font.ref);
    page.node.set(PDFName.of('Contents'), stream);
  }
  return doc.save();
}

/** A line of print repeated until the page's content stream is `bytes` long. */
const printedLines = (bytes: number) => {
  const line = 'BT /F1 9 Tf 40 400 Td (aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa) Tj ET\n';
  return line.repeat(Math.ceil(bytes / line.length));
};

describe('the bounds on reading an uploaded lesson-note file', () => {
  it.each([
    [
      'a Word part that inflates past the bound',
      () => wordFileWith({ 'word/media/blank.bin': spaces(B.maxPartBytes + 1) }),
      'notes.docx',
      'one of its parts unpacks to more than 16MB',
    ],
    [
      'a Word part whose directory understates what it inflates to',
      () => lyingSizes(wordFileWith({ 'word/media/blank.bin': spaces(B.maxPartBytes + 1) })),
      'notes.docx',
      'one of its parts unpacks to more than 16MB',
    ],
    [
      'Word parts that each keep to the bound but together pass theirs',
      () =>
        wordFileWith(Object.fromEntries([1, 2, 3, 4, 5].map((n) => [`word/media/blank${n}.bin`, spaces(15 * MIB)]))),
      'notes.docx',
      'its parts unpack to more than 64MB',
    ],
    [
      'a Word file with more parts than the bound',
      () =>
        wordFileWith(
          Object.fromEntries(
            Array.from({ length: B.maxZipParts }, (_, n) => [`word/media/p${n}.bin`, new Uint8Array(1)]),
          ),
        ),
      'notes.docx',
      `it has more than ${B.maxZipParts} parts`,
    ],
    [
      'a PDF stream that inflates past the bound',
      () => pdfSharingContent(1, ' '.repeat(B.maxPdfStreamBytes + 1)),
      'notes.pdf',
      'one of its streams unpacks to more than 16MB',
    ],
    [
      'a PDF whose ten pages share one stream printing more text than the bound',
      () => pdfSharingContent(10, printedLines(4 * MIB)),
      'notes.pdf',
      'too much text to read',
    ],
    [
      'a PDF with more pages than the bound',
      () => pdfSharingContent(B.maxPdfPages + 1, printedLines(100)),
      'notes.pdf',
      `at most ${B.maxPdfPages} can be read`,
    ],
  ])('refuses %s and keeps nothing', async (_, make, fileName, message) => {
    const stored = storedNotes();
    const { status, body } = await upload(await make(), fileName);
    expect(status).toBe(413);
    expect(body.message).toContain(message);
    expect(storedNotes()).toBe(stored);
  });

  it('keeps serving while two such files are read at once, and reads a sound file after them', async () => {
    const bomb = wordFileWith({ 'word/document2.xml': spaces(B.maxPartBytes + 1) });
    const [first, second, other] = await Promise.all([
      upload(bomb, 'a.docx'),
      upload(bomb, 'b.docx'),
      h.gql('{ __typename }', {}, teacher.token),
    ]);
    expect([first.status, second.status]).toEqual([413, 413]);
    expect(other.data).toEqual({ __typename: 'Query' });
    const sound = await upload(wordFile(THREE_WEEK_NOTES), 'notes.docx');
    expect(sound.status).toBe(200);
    expect(sound.body.readable).toBe(true);
  });
});

describe('the reading worker', () => {
  const TEST_READERS = new URL('./fixtures/testReaders.mjs', import.meta.url);

  it('reads off the request thread: a reader that holds its thread leaves the server answering', async () => {
    const flag = new Int32Array(new SharedArrayBuffer(4));
    let settled = false;
    const reading = readLessonNoteFileOffThread(new Uint8Array(flag.buffer), 'spin', {
      entry: TEST_READERS,
      timeLimitMs: 10 * 60_000,
    }).finally(() => {
      settled = true;
    });
    const answer = await h.gql('{ __typename }', {}, teacher.token);
    expect(answer.data).toEqual({ __typename: 'Query' });
    expect(settled).toBe(false);
    Atomics.store(flag, 0, 1);
    await expect(reading).rejects.toThrow('Released by the test.');
  });

  it.each([
    ['stops a reader past the time limit', 'spin', { timeLimitMs: 200 }, READING_SLOW_MESSAGE],
    ['stops a reader that outgrows its heap', 'hungry', {}, READING_MEMORY_MESSAGE],
  ])('%s', async (_, kind, options, message) => {
    const bytes = new Uint8Array(new SharedArrayBuffer(4));
    await expect(readLessonNoteFileOffThread(bytes, kind, { entry: TEST_READERS, ...options })).rejects.toThrow(
      message,
    );
  });
});
