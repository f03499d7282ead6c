import { DOCUMENT_UPLOADS, guardCsvText } from '@qen/contract';
import { strToU8, zipSync } from 'fflate';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { sniffDocument } from '../documents.js';

// Fixtures made here rather than shipped: the smallest files each reader takes for its kind.
const PDF = strToU8(
  '%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n' +
    'trailer<</Root 1 0 R>>\n%%EOF\n',
);
const CONTENT_TYPES = strToU8(
  '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
);
const DOCX = zipSync({
  '[Content_Types].xml': CONTENT_TYPES,
  'word/document.xml': strToU8('<w:document><w:body><w:p><w:r><w:t>Week 1</w:t></w:r></w:p></w:body></w:document>'),
});
const XLSX = zipSync({ '[Content_Types].xml': CONTENT_TYPES, 'xl/workbook.xml': strToU8('<workbook/>') });
const PLAIN_ZIP = zipSync({ 'notes.txt': strToU8('not an office file') });
const CSV = strToU8('\uFEFFName,Score\r\nAdaeze,87\r\n');
const HTML = strToU8('<!doctype html><html><script>alert(document.cookie)</script></html>');
const BINARY = Uint8Array.from([0x00, 0x01, 0x02, 0xff, 0xfe]);

describe('document sniffing', () => {
  it.each([
    ['a PDF', PDF, 'pdf'],
    ['a Word file', DOCX, 'docx'],
    ['an Excel file', XLSX, 'xlsx'],
    ['CSV text with a byte-order mark', CSV, 'csv'],
    ['a web page', HTML, null],
    ['a web page after blank lines', strToU8('\n\n  <html></html>'), null],
    ['an archive with no office parts', PLAIN_ZIP, null],
    ['a broken archive', Uint8Array.from([0x50, 0x4b, 0x03, 0x04, 1, 2, 3]), null],
    ['binary bytes', BINARY, null],
    ['text that is not UTF-8', Uint8Array.from([0x61, 0x2c, 0xc3, 0x28]), null],
    ['blank text', strToU8('  \r\n'), null],
  ])('%s', (_, bytes, kind) => {
    expect(sniffDocument(bytes)).toBe(kind);
  });
});

let h: Harness;
let tokens: Record<'admin' | 'teacher1' | 'staff', string>;

beforeAll(async () => {
  h = await startHarness();
  const [admin, teacher1, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  tokens = { admin: admin.token, teacher1: teacher1.token, staff: staff.token };
});
afterAll(() => h.close());

type Who = keyof typeof tokens | null;

async function upload(path: string, field: string, bytes: Uint8Array, fileName: string, who: Who = 'admin') {
  const body = new FormData();
  body.append(field, new Blob([bytes]), fileName);
  const res = await fetch(h.url + path, {
    method: 'POST',
    body,
    headers: who ? { authorization: `Bearer ${tokens[who]}` } : {},
  });
  return { status: res.status, body: (await res.json()) as Record<string, string> };
}

const { policyPdf, lessonNoteFile, document } = DOCUMENT_UPLOADS;

describe('document uploads', () => {
  it.each([
    ['a policy PDF', policyPdf, PDF, 'Code of Conduct.pdf', 'admin', 'application/pdf', 'PDF'],
    [
      'lesson notes in Word',
      lessonNoteFile,
      DOCX,
      'notes.DOCX',
      'teacher1',
      'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
      'Word (.docx)',
    ],
    ['lesson notes as a PDF', lessonNoteFile, PDF, 'week1.pdf', 'teacher1', 'application/pdf', 'PDF'],
    [
      'a spreadsheet',
      document,
      XLSX,
      'marks.xlsx',
      'staff',
      'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
      'Excel (.xlsx)',
    ],
    ['a CSV file', document, CSV, 'marks.csv', 'teacher1', 'text/csv', 'CSV'],
  ] as const)('stores %s and serves the same bytes back', async (_, route, bytes, fileName, who, type, kind) => {
    const answer = await upload(route.path, route.field, bytes, fileName, who);
    expect(answer.status).toBe(200);
    expect(answer.body).toMatchObject({ fileName, kind });
    expect(answer.body.link).toMatch(new RegExp(`^${h.url}/uploads/${route.folder}/[0-9a-f]{32}\\.[a-z]+$`));

    const served = await fetch(answer.body.link);
    expect(served.headers.get('content-type')).toBe(type);
    expect(served.headers.get('x-content-type-options')).toBe('nosniff');
    expect(new Uint8Array(await served.arrayBuffer())).toEqual(bytes);
    if (kind === 'PDF') {
      // Opens in the browser's viewer, which a sandboxed answer would block.
      expect(served.headers.get('content-disposition')).toBeNull();
    } else {
      expect(served.headers.get('content-disposition')).toMatch(/^attachment; filename="document\.[a-z]+"$/);
      expect(served.headers.get('content-security-policy')).toContain('sandbox');
    }
  });

  it('serves an uploaded CSV with its formula cells turned into text, and its other bytes as uploaded', async () => {
    const uploaded = '\uFEFFName,Score\r\n=HYPERLINK("http://x"),87\r\n"@SUM(A1)",-3\r\n';
    const answer = await upload(document.path, document.field, strToU8(uploaded), 'marks.csv', 'teacher1');
    // Read as bytes: a text decoder would drop the byte-order mark.
    const served = Buffer.from(await (await fetch(answer.body.link)).arrayBuffer()).toString('utf8');
    expect(served).toBe('\uFEFFName,Score\r\n"\'=HYPERLINK(""http://x"")",87\r\n"\'@SUM(A1)",-3\r\n');
  });

  it('sends back only the last part of a name that carries folders and control characters', async () => {
    const answer = await upload(policyPdf.path, 'pdf', PDF, '..\\..\\a\u0007b.pdf');
    expect(answer.body.fileName).toBe('ab.pdf');
  });

  it.each([
    [
      'a PDF renamed .xlsx',
      document,
      PDF,
      'marks.xlsx',
      'admin',
      415,
      "The file's name does not match its content: it is a PDF file.",
    ],
    ['a web page renamed .pdf', policyPdf, HTML, 'policy.pdf', 'admin', 415, 'The file is not a PDF file.'],
    [
      'a web page renamed .csv',
      document,
      HTML,
      'marks.csv',
      'admin',
      415,
      'The file is not a PDF, Word (.docx), Excel (.xlsx) or CSV file.',
    ],
    ['a Word file as a policy', policyPdf, DOCX, 'policy.docx', 'admin', 415, 'The file is not a PDF file.'],
    [
      'a spreadsheet as lesson notes',
      lessonNoteFile,
      XLSX,
      'notes.xlsx',
      'teacher1',
      415,
      'The file is not a PDF or Word (.docx) file.',
    ],
    [
      'a Word file renamed .doc',
      lessonNoteFile,
      DOCX,
      'notes.doc',
      'teacher1',
      415,
      "The file's name does not match its content: it is a Word (.docx) file.",
    ],
    ['an empty file', policyPdf, new Uint8Array(), 'policy.pdf', 'admin', 400, 'The file is empty.'],
    ['no token', policyPdf, PDF, 'policy.pdf', null, 401, 'Sign in to upload files.'],
    [
      'a teacher uploading a policy',
      policyPdf,
      PDF,
      'policy.pdf',
      'teacher1',
      403,
      'Your role cannot upload files here.',
    ],
    [
      'other staff uploading lesson notes',
      lessonNoteFile,
      PDF,
      'notes.pdf',
      'staff',
      403,
      'Your role cannot upload files here.',
    ],
  ] as const)('refuses %s', async (_, route, bytes, fileName, who, status, message) => {
    expect(await upload(route.path, route.field, bytes, fileName, who)).toEqual({ status, body: { message } });
  });

  it('refuses the file in another part than its route names', async () => {
    const answer = await upload(policyPdf.path, 'file', PDF, 'policy.pdf');
    expect(answer).toEqual({ status: 400, body: { message: 'Attach the file as the part "pdf".' } });
  });

  it('refuses a file over its route’s limit, naming the limit', async () => {
    const big = new Uint8Array(policyPdf.maxBytes + 1);
    big.set(PDF);
    const answer = await upload(policyPdf.path, 'pdf', big, 'policy.pdf');
    expect(answer).toEqual({ status: 413, body: { message: 'The file is too large — the limit is 10MB.' } });
  });
});

describe('CSV text served back', () => {
  it.each([
    ['plain cells and numbers stay byte for byte', 'a,b\r\n1,-2.5,3e4\n', 'a,b\r\n1,-2.5,3e4\n'],
    ['a formula cell', '=1+2,x', "'=1+2,x"],
    ['each formula start', '+1,@A,\tB,-cmd', "'+1,'@A,'\tB,'-cmd"],
    ['a carriage return starting a cell', 'a,\rB', 'a,"\'\rB"'],
    ['a quoted formula keeps its quotes', '"=A1","x"', '"\'=A1","x"'],
    ['a quoted cell with a comma, quotes and a line end', '"=a,""b""\nc"', '"\'=a,""b""\nc"'],
    ['an empty text, empty cells and a trailing line end', ',,\n', ',,\n'],
    ['a byte-order mark before a formula', '\uFEFF=1', "\uFEFF'=1"],
    ['an unclosed quote runs to the end', '"=a,b', '"\'=a,b"'],
    ['the last line without a line end', 'x\n@y', "x\n'@y"],
  ])('%s', (_name, text, guarded) => {
    expect(guardCsvText(text)).toBe(guarded);
  });
});
