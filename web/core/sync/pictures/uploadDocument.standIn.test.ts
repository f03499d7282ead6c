// Document uploads from the page against the running stand-in: what the server stores and what it
// refuses reach the caller as the helper promises. Fixtures are made here.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '../testSupport/standInServer';
import { DocumentUploadError, uploadDocument } from './uploadDocument';

let server: StandInServer;
let admin: AdminSession;
useSignedInStandInServer((started) => ({ server, admin } = started));
beforeEach(() => vi.stubGlobal('sessionStorage', { getItem: (key: string) => (key === 'token' ? admin.token : null) }));
afterEach(() => vi.unstubAllGlobals());

const PDF = '%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n';

/** The page's build names its server; here every upload goes to the stand-in this file started. */
const toStandIn: typeof fetch = (input, init) => fetch(`${server.url}${new URL(String(input)).pathname}`, init);

describe('uploadDocument against the stand-in', () => {
  it('stores a PDF and answers its link and name', async () => {
    const stored = await uploadDocument('policyPdf', new File([PDF], 'Code of Conduct.pdf'), { fetchImpl: toStandIn });
    expect(stored.fileName).toBe('Code of Conduct.pdf');
    const served = await fetch(stored.link);
    expect(served.headers.get('content-type')).toBe('application/pdf');
    expect(await served.text()).toBe(PDF);
  });

  it.each([
    [
      'a PDF renamed .xlsx',
      'document',
      new File([PDF], 'marks.xlsx'),
      "The file's name does not match its content: it is a PDF file.",
    ],
    [
      'a web page renamed .pdf',
      'policyPdf',
      new File(['<html><script>1</script></html>'], 'p.pdf'),
      'The file is not a PDF file.',
    ],
  ] as const)('is refused %s with the server’s message', async (_, route, file, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const failure = await uploadDocument(route, file, { fetchImpl: toStandIn }).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(DocumentUploadError);
    expect(failure).toMatchObject({ code: 'refused', message });
  });
});
