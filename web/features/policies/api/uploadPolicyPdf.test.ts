import { describe, expect, it, vi } from 'vitest';
import { uploadPolicyPdf } from './uploadPolicyPdf';

const answer = (status: number, body: unknown) =>
  vi.fn(async () => new Response(JSON.stringify(body), { status, headers: { 'content-type': 'application/json' } }));
const pdf = (name = 'policy.pdf', size = 8, type = 'application/pdf') =>
  new File([new Uint8Array(size)], name, { type });

describe('uploading a policy PDF', () => {
  it('sends the file in the part "pdf" and answers the link and the server’s file name', async () => {
    const fetchImpl = answer(200, { link: 'http://s/uploads/policies/x.pdf', fileName: 'Rules.pdf' });
    await expect(uploadPolicyPdf(pdf('REPORT.PDF', 8, ''), fetchImpl)).resolves.toEqual({
      link: 'http://s/uploads/policies/x.pdf',
      fileName: 'Rules.pdf',
    });
    const [url, init] = fetchImpl.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toMatch(/\/policy-pdf$/);
    expect((init.body as FormData).get('pdf')).toBeInstanceOf(File);
  });

  it('keeps the chosen file’s name when the answer names none', async () => {
    const result = await uploadPolicyPdf(pdf('Rules.pdf'), answer(200, { link: 'http://s/x.pdf' }));
    expect(result.fileName).toBe('Rules.pdf');
  });

  it.each([
    ['an answer without a link, even with status 200', answer(200, { fileName: 'a.pdf' }), 'Could not upload PDF'],
    [
      'a refusal with the server’s message',
      answer(415, { message: 'The file is not a PDF file.' }),
      'The file is not a PDF file.',
    ],
    [
      'a request that never reached the server',
      vi.fn(async () => Promise.reject(new TypeError('offline'))),
      'Could not upload PDF',
    ],
  ])('fails on %s', async (_, fetchImpl, message) => {
    await expect(uploadPolicyPdf(pdf(), fetchImpl as typeof fetch)).rejects.toThrow(message);
  });

  it.each([
    ['a file of 10,485,761 bytes', pdf('big.pdf', 10_485_761), 'PDF is too large — the limit is 10MB.'],
    ['a file that is not a PDF', pdf('notes.txt', 8, 'text/plain'), 'Please choose a PDF file.'],
  ])('refuses %s before any request', async (_, file, message) => {
    const fetchImpl = answer(200, { link: 'http://s/x.pdf' });
    await expect(uploadPolicyPdf(file, fetchImpl)).rejects.toThrow(message);
    expect(fetchImpl).not.toHaveBeenCalled();
  });
});
