import { readdirSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import { join } from 'node:path';
import { DOCUMENT_READING_BOUNDS, DOCUMENT_UPLOADS } from '@qen/contract';
import { strToU8, zipSync, type Zippable } from 'fflate';
import { PDFDocument, PDFName, StandardFonts } from 'pdf-lib';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pdfFile, THREE_WEEK_NOTES, wordFile } from '../../../testing/documents.js';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { assignmentDays } from '../lessonNoteImport.js';
import { splitLessonNoteText } from '../lessonNoteReading.js';
import { READING_MEMORY_MESSAGE, READING_SLOW_MESSAGE, readLessonNoteFileOffThread } from '../lessonNoteReader.js';
import type { UploadStore } from '../../uploads/index.js';

const MIB = 1024 * 1024;
const B = DOCUMENT_READING_BOUNDS;

const IMPORT = `mutation($input: ImportLessonNotesInput!) { importLessonNotes(input: $input) {
  skipped assignmentsCreated assignmentsSkipped assignmentNote saved { id weekNumber content reviewStatus attachment { url } classSection { id } } } }`;
const ASSIGNMENT = `query($id: ID!) { assignment(id: $id) { id title status opensAt dueDate totalPoints weekNumber questions { question questionType points options { option } } } }`;

let h: Harness;
let teacher: { token: string; id: string };
const demo = () => h.server.demo!;
const storage = () => h.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: demo().schoolId, where: [], offset: 0, limit: 10_000 }).items;
const maths = () => live('subjects').find((s) => s.data.name === 'Mathematics')!.id;
/** JSS 2 A and B, where teacher1 takes Mathematics. */
const jss2 = () => [demo().classSectionIds[2], demo().classSectionIds[3]];
let term: string;

/** Gives the quiet term the dates a case needs (none for a term without dates). */
function dateTerm(start: string | null, end: string | null) {
  const record = storage().getRecord('terms', term)!;
  storage().saveDocument('terms', term, demo().schoolId, { ...record.data, start, end });
}

/**
 * Uploads a lesson-note file on a connection of its own. A kept-alive connection that sat idle
 * while the next case built its file may be closed by the server just as the upload goes out.
 */
async function upload(bytes: Uint8Array, fileName: string) {
  const form = new FormData();
  form.append('file', new Blob([bytes]), fileName);
  const encoded = new Request(h.url, { method: 'POST', body: form });
  const body = Buffer.from(await encoded.arrayBuffer());
  return new Promise<{ status: number; body: any }>((resolve, reject) => {
    const req = httpRequest(
      h.url + DOCUMENT_UPLOADS.lessonNoteFile.path,
      {
        method: 'POST',
        agent: false,
        headers: {
          authorization: `Bearer ${teacher.token}`,
          'content-type': encoded.headers.get('content-type')!,
          'content-length': body.length,
        },
      },
      (res) => {
        const chunks: Buffer[] = [];
        res.on('data', (chunk: Buffer) => chunks.push(chunk));
        res.on('end', () => resolve({ status: res.statusCode!, body: JSON.parse(Buffer.concat(chunks).toString()) }));
      },
    );
    req.on('error', reject);
    req.end(body);
  });
}

beforeAll(async () => {
  h = await startHarness();
  teacher = await h.signIn('teacher1');
  term = demo().termIds.find((t) => !live('lesson_notes').some((n) => n.data.termId === t))!;
});
afterAll(() => h.close());

describe('reading a lesson-note file', () => {
  it('splits a Word file at its week headings, with topics, objectives and questions', async () => {
    const { status, body } = await upload(wordFile(THREE_WEEK_NOTES), 'Maths notes.docx');
    expect(status).toBe(200);
    expect(body).toMatchObject({ readable: true, fileName: 'Maths notes.docx', kind: 'Word (.docx)', parts: [] });
    expect(body.weeks.map((w: any) => [w.weekNumber, w.topic, w.objective])).toEqual([
      [1, 'fractions and decimals', 'Students can change a fraction to a decimal.'],
      [2, 'Percentages', 'Students can change a decimal to a percentage.'],
      [3, 'Ratio', ''],
    ]);
    expect(body.weeks[0].assignment.questions).toEqual([
      { question: 'What is 1/2 as a decimal?', questionType: 'MCQ', options: ['0.2', '0.5', '1.2', '2.0'] },
      { question: 'Write 3/4 as a decimal.', questionType: 'SHORT_ANSWER', options: [] },
    ]);
    expect(body.weeks[2].assignment.questions).toEqual([]);
    expect(body.weeks[1].html).toBe(
      '<p>Week 2</p><p>Topic: Percentages</p><p>Objective: Students can change a decimal to a percentage.</p>' +
        '<p>A percentage is a fraction of one hundred.</p><p>1. What is 0.25 as a percentage?</p>',
    );
  });

  it('reads a PDF with text, and a PDF without text (a scan) as not readable', async () => {
    const read = await upload(await pdfFile(['Week 4: Angles', '1. Name an acute angle.']), 'notes.pdf');
    expect(read.body).toMatchObject({ readable: true, kind: 'PDF' });
    expect(read.body.weeks).toMatchObject([{ weekNumber: 4, topic: 'Angles', assignment: { questions: [{}] } }]);

    const scan = await upload(await pdfFile([]), 'scan.pdf');
    expect(scan.status).toBe(200);
    expect(scan.body).toMatchObject({ readable: false, html: '', weeks: [], parts: [] });
    expect(scan.body.link).toMatch(/\/uploads\/lesson-notes\//);
  });

  it.each([
    [
      'a file of two terms gives two parts',
      ['First Term', 'Week 1', 'Topic: Sets', 'Second Term', 'Week 1', 'Topic: Indices', 'Week 2'],
      {
        parts: [
          { label: 'First Term', termOrder: 1, weeks: 1 },
          { label: 'Second Term', termOrder: 2, weeks: 2 },
        ],
      },
    ],
    ['one term heading gives no choice of parts', ['Term 3', 'Week 1', 'Week 2'], { parts: [], weeks: [1, 2] }],
    ['a heading title is the topic unless a topic line says otherwise', ['Week 5 - Graphs'], { topics: ['Graphs'] }],
    ['a week named twice reads as one', ['Week 2', 'a', 'Week 1', 'Week 2', 'b'], { weeks: [1, 2] }],
    ['text without headings has no weeks', ['Just some notes.'], { weeks: [] }],
    ['week numbers past 52 are ordinary lines', ['Week 60', 'text'], { weeks: [] }],
  ])('%s', (_, lines, expected) => {
    const read = splitLessonNoteText(lines.join('\n'));
    expect(read.readable).toBe(true);
    if ('parts' in expected) {
      expect(read.parts.map((p) => ({ label: p.label, termOrder: p.termOrder, weeks: p.weeks.length }))).toEqual(
        expected.parts,
      );
    }
    if ('weeks' in expected) expect(read.weeks.map((w) => w.weekNumber)).toEqual(expected.weeks);
    if ('topics' in expected) expect(read.weeks.map((w) => w.topic)).toEqual(expected.topics);
  });

  it('escapes the text it turns into HTML', () => {
    expect(splitLessonNoteText('<script>x</script>').html).toBe('<p>&lt;script&gt;x&lt;/script&gt;</p>');
  });
});

describe('the days of a week assignment', () => {
  const TERM = { start: '2099-01-07', end: '2099-01-22' }; // a Wednesday to a Thursday
  it.each([
    ['week 1 opens on the Monday of the starting week', TERM, 1, { opens: '2099-01-05', due: '2099-01-09' }],
    ['a later week opens a week on', TERM, 2, { opens: '2099-01-12', due: '2099-01-16' }],
    ['a Friday after the term ends is due at the end', TERM, 3, { opens: '2099-01-19', due: '2099-01-22' }],
    ['a Monday after the term ends has no window', TERM, 4, null],
    [
      'a term starting on a Saturday opens the next Monday',
      { start: '2099-01-10', end: '2099-03-20' },
      1,
      {
        opens: '2099-01-12',
        due: '2099-01-16',
      },
    ],
    ['a term without dates has none', { start: null, end: null }, 1, null],
  ])('%s', (_, t, week, days) => {
    expect(assignmentDays(t, week)).toEqual(days);
  });
});

describe('importing the notes of a file', () => {
  const weeks = [
    {
      weekNumber: 1,
      content: '<p>Week 1</p>',
      assignment: {
        title: 'Week 1 assignment: Fractions',
        questions: [
          { question: 'What is 1/2 as a decimal?', questionType: 'MCQ', options: ['0.2', '0.5'] },
          { question: 'Write 3/4 as a decimal.', questionType: 'SHORT_ANSWER', options: [] },
        ],
      },
    },
    { weekNumber: 2, content: '<p>Week 2</p>' },
  ];
  const importNotes = (input: Record<string, unknown>) =>
    h.gql(IMPORT, { input: { classSections: jss2(), subject: maths(), term, ...input } }, teacher.token);

  it('writes a note per section and week, and draft assignments open from Monday to Friday in the school zone', async () => {
    dateTerm('2099-01-07', '2099-01-22');
    const first = await importNotes({ weeks });
    expect(first.errors).toBeUndefined();
    expect(first.data.importLessonNotes).toMatchObject({ skipped: 0, assignmentsCreated: 2, assignmentsSkipped: 0 });
    expect(first.data.importLessonNotes.saved).toHaveLength(4);
    expect(first.data.importLessonNotes.saved.every((n: any) => n.reviewStatus === 'PENDING')).toBe(true);

    const made = live('assignments').filter((a) => a.data.termId === term && a.data.lessonNoteId);
    expect(made.map((a) => a.data.classId).sort()).toEqual([...jss2()].sort());
    const answer = await h.gql(ASSIGNMENT, { id: made[0].id }, teacher.token);
    // The demo school is in Lagos (UTC+1): Monday 00:00 there, Friday 23:59 there.
    expect(answer.data.assignment).toMatchObject({
      title: 'Week 1 assignment: Fractions',
      status: 'DRAFT',
      weekNumber: 1,
      totalPoints: 10,
      opensAt: '2099-01-04T23:00:00.000Z',
      dueDate: '2099-01-09T22:59:00.000Z',
      questions: [
        { questionType: 'MCQ', points: 5, options: [{ option: '0.2' }, { option: '0.5' }] },
        { questionType: 'SHORT_ANSWER', points: 5, options: [] },
      ],
    });

    const again = await importNotes({ weeks });
    expect(again.data.importLessonNotes).toMatchObject({
      saved: [],
      skipped: 4,
      assignmentsCreated: 0,
      assignmentsSkipped: 2,
    });

    const replaced = await importNotes({
      classSections: [jss2()[0]],
      weeks: [{ weekNumber: 2, content: '<p>New week 2</p>' }],
      overwrite: true,
    });
    expect(replaced.data.importLessonNotes).toMatchObject({ skipped: 0, saved: [{ content: '<p>New week 2</p>' }] });
  });

  it('keeps a whole-term file as one note with its attachment, and makes no assignment in a term without dates', async () => {
    dateTerm(null, null);
    const { body } = await upload(await pdfFile([]), 'scan.pdf');
    const answer = await importNotes({
      classSections: [jss2()[1]],
      termContent: '',
      attachment: { url: body.link, fileName: 'scan.pdf', kind: 'PDF' },
      overwrite: true,
    });
    expect(answer.data.importLessonNotes.saved).toMatchObject([{ weekNumber: null, attachment: { url: body.link } }]);

    const undated = await importNotes({ weeks: [{ ...weeks[0], weekNumber: 5 }] });
    expect(undated.data.importLessonNotes.assignmentsCreated).toBe(0);
    expect(undated.data.importLessonNotes.assignmentNote).toMatch(/has no start and end dates yet/);
  });

  it.each([
    ['no section', () => ({ classSections: [] }), 'Choose at least one class to save for.'],
    ['a section the teacher does not take', () => ({ classSections: [demo().classSectionIds[10]] }), null],
    ['a week sent twice', () => ({ weeks: [weeks[1], weeks[1]] }), 'Week 2 is sent twice.'],
    [
      'an attachment from elsewhere',
      () => ({ attachment: { url: 'https://evil.example/x.pdf' } }),
      'Attach a file uploaded as a lesson note.',
    ],
  ])('refuses %s', async (_, input, message) => {
    const answer = await importNotes({ weeks, ...input() });
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    if (message) expect(answer.errors?.[0].message).toBe(message);
  });
});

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
    // The heap's bound, not the clock's, whatever the machine's load.
    ['stops a reader that outgrows its heap', 'hungry', { timeLimitMs: 10 * 60_000 }, READING_MEMORY_MESSAGE],
  ])(
    '%s',
    async (_, kind, options, message) => {
      const bytes = new Uint8Array(new SharedArrayBuffer(4));
      await expect(readLessonNoteFileOffThread(bytes, kind, { entry: TEST_READERS, ...options })).rejects.toThrow(
        message,
      );
      // A worker starts and fills its heap however busy the machine is; the wait is for that, not a measure of it.
    },
    120_000,
  );
});
