import { afterEach, describe, expect, it, vi } from 'vitest';
import type { EnqueueRequest } from '@/core/ui/downloads/types';

const queued = vi.hoisted(() => [] as EnqueueRequest[]);
vi.mock('@/core/ui/downloads/downloadManager', () => ({
  enqueueDownload: (request: EnqueueRequest) => {
    queued.push(request);
    return `id-${queued.length}`;
  },
}));

import { downloadBase64Pdf, safePdfFileName } from './kitHelpers';

afterEach(() => {
  queued.length = 0;
});

describe('downloadBase64Pdf', () => {
  it('hands the decoded PDF to the download centre under its name, never to a link of its own', async () => {
    const createLink = vi.spyOn(URL, 'createObjectURL');
    const pdf = '%PDF-1.4\n\u00e9\u00ff binary tail';
    const bytes = Uint8Array.from(pdf, (c) => c.charCodeAt(0));
    expect(downloadBase64Pdf(btoa(pdf), 'Terminal report.pdf')).toBe('id-1');
    expect(queued).toHaveLength(1);
    const [{ blob, fileName, kind }] = queued;
    expect(fileName).toBe('Terminal report.pdf');
    expect(kind).toBeUndefined();
    expect(blob!.type).toBe('application/pdf');
    expect(new Uint8Array(await blob!.arrayBuffer())).toEqual(bytes);
    expect(createLink).not.toHaveBeenCalled();
  });

  it('throws on text that is not Base64 and queues nothing', () => {
    expect(() => downloadBase64Pdf('not base64 at all!', 'x.pdf')).toThrow();
    expect(queued).toEqual([]);
  });
});

describe('the name a PDF from the server is saved under', () => {
  it.each([
    ['Terminal-Report-Ada-Okafor-First-Term.pdf', 'Terminal-Report-Ada-Okafor-First-Term.pdf'],
    ['reports/2025/ada.pdf', 'ada.pdf'],
    ['..\\..\\Windows\\ada.pdf', 'ada.pdf'],
    ['../../.bashrc', 'bashrc.pdf'],
    ['ada..pdf', 'ada.pdf'],
    ['ada\u0000\u001f\u007f.pdf', 'ada.pdf'],
    ['a<b>:c"d|e?f*.pdf', 'a_b__c_d_e_f_.pdf'],
    ['report', 'report.pdf'],
    ['REPORT.PDF', 'REPORT.pdf'],
    ['', 'document.pdf'],
    ['../', 'document.pdf'],
    [null, 'document.pdf'],
  ])('%j is saved as %j', (given, saved) => {
    expect(safePdfFileName(given)).toBe(saved);
  });

  it('queues the PDF under the reduced name', () => {
    downloadBase64Pdf(btoa('%PDF-1.4'), '../secret/report');
    expect(queued[0].fileName).toBe('report.pdf');
  });
});
