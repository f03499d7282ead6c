import { describe, expect, it, vi } from 'vitest';
import { uploadLessonNoteFile } from './uploadLessonNoteFile';

const answer = (status: number, body: string) =>
  vi.fn(async () => new Response(body, { status, headers: { 'content-type': 'application/json' } }));
const file = new File([new Uint8Array(8)], 'Week 1.pdf', { type: 'application/pdf' });
const REACH = 'Could not reach the server. Check your connection and try again.';

describe('uploading a lesson-note file', () => {
  it('sends the file in the part "file" and answers the reading', async () => {
    const fetchImpl = answer(
      200,
      JSON.stringify({
        link: 'http://s/uploads/lesson-notes/a.pdf',
        fileName: 'Week 1.pdf',
        kind: 'PDF',
        readable: false,
        weeks: [],
      }),
    );
    await expect(uploadLessonNoteFile(file, fetchImpl)).resolves.toMatchObject({
      link: 'http://s/uploads/lesson-notes/a.pdf',
      kind: 'PDF',
      readable: false,
    });
    const [url, init] = fetchImpl.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toMatch(/\/lesson-note-file$/);
    expect((init.body as FormData).get('file')).toBeInstanceOf(File);
  });

  it.each([
    ['no answer at all', vi.fn(async () => Promise.reject(new TypeError('offline'))), REACH],
    ['a body that is not JSON', answer(200, '<html>proxy error</html>'), REACH],
    ['a success without a link', answer(200, JSON.stringify({ fileName: 'Week 1.pdf' })), 'Could not upload the file.'],
    ['a success without a link, with a message', answer(200, JSON.stringify({ message: 'Try later.' })), 'Try later.'],
    [
      'a refusal with the server’s message',
      answer(415, JSON.stringify({ message: 'The file is not a PDF file.' })),
      'The file is not a PDF file.',
    ],
  ])('fails on %s', async (_, fetchImpl, message) => {
    await expect(uploadLessonNoteFile(file, fetchImpl as typeof fetch)).rejects.toThrow(message);
  });
});
