import { describe, expect, it, vi } from 'vitest';
import { COULD_NOT_REACH, DocumentUploadError, documentFileProblem, uploadDocument } from './uploadDocument';

const fileOf = (name: string, size = 10) => new File([new Uint8Array(size)], name);
const respond = (status: number, body: string) => vi.fn(async () => new Response(body, { status }));

describe('documentFileProblem', () => {
  it.each([
    ['policyPdf', 'Policy.PDF', 10, null],
    ['policyPdf', 'policy.docx', 10, 'Choose a PDF file.'],
    ['policyPdf', 'policy.pdf', 10 * 1024 * 1024, null],
    ['policyPdf', 'policy.pdf', 10 * 1024 * 1024 + 1, 'The file is too large — the limit is 10MB.'],
    ['lessonNoteFile', 'notes.doc', 10, 'Choose a PDF or Word (.docx) file.'],
    ['document', 'marks.csv', 10, null],
  ] as const)('%s given %s of %i bytes', (route, name, size, problem) => {
    expect(documentFileProblem(route, fileOf(name, size))).toBe(problem);
  });
});

describe('uploadDocument', () => {
  it('sends the file in its route’s part under its own name and answers the stored document', async () => {
    const fetchImpl = respond(200, JSON.stringify({ link: 'http://s/uploads/policies/a.pdf', kind: 'PDF' }));
    const stored = await uploadDocument('policyPdf', fileOf('Code.pdf'), { fetchImpl });
    expect(stored).toEqual({ ok: true, link: 'http://s/uploads/policies/a.pdf', kind: 'PDF', fileName: 'Code.pdf' });
    const [url, init] = fetchImpl.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toMatch(/\/policy-pdf$/);
    expect(((init.body as FormData).get('pdf') as File).name).toBe('Code.pdf');
  });

  it.each([
    [
      'a refusal with its message',
      respond(415, '{"message":"The file is not a PDF file."}'),
      'refused',
      'The file is not a PDF file.',
    ],
    ['a refusal without one', respond(500, '{}'), 'refused', 'Could not upload PDF'],
    ['a success without a link', respond(200, '{"fileName":"a.pdf"}'), 'refused', 'Could not upload PDF'],
    ['an answer that is not JSON', respond(502, '<html>Bad gateway</html>'), 'unreachable', COULD_NOT_REACH],
    [
      'no answer at all',
      vi.fn(async () => {
        throw new TypeError('Failed to fetch');
      }),
      'unreachable',
      COULD_NOT_REACH,
    ],
  ])('fails on %s', async (_, fetchImpl, code, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const failure = await uploadDocument('policyPdf', fileOf('a.pdf'), {
      failureMessage: 'Could not upload PDF',
      fetchImpl: fetchImpl as unknown as typeof fetch,
    }).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(DocumentUploadError);
    expect(failure).toMatchObject({ code, message });
  });
});
