import { afterEach, describe, expect, it, vi } from 'vitest';
import type { EnqueueRequest } from '@/core/ui/downloads/types';

const queued = vi.hoisted(() => [] as EnqueueRequest[]);
vi.mock('@/core/ui/downloads/downloadManager', () => ({
  enqueueDownload: (request: EnqueueRequest) => {
    queued.push(request);
    return `id-${queued.length}`;
  },
}));

import { downloadBase64Pdf } from './kitHelpers';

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
