import { describe, expect, it, vi } from 'vitest';

const enqueued = vi.hoisted(() => [] as Array<{ blob: Blob; fileName: string }>);
vi.mock('@/core/ui/downloads/downloadManager', () => ({
  enqueueDownload: (request: { blob: Blob; fileName: string }) => {
    enqueued.push(request);
    return 'id';
  },
}));

import { downloadCsv } from './csvExport';

describe('downloadCsv', () => {
  it('hands the download centre a UTF-8 file that starts with the byte-order mark', async () => {
    downloadCsv('Name\r\nÉmile', 'students.csv');
    expect(enqueued).toHaveLength(1);
    const { blob, fileName } = enqueued[0];
    expect(fileName).toBe('students.csv');
    expect(blob.type).toBe('text/csv;charset=utf-8');
    const bytes = new Uint8Array(await blob.arrayBuffer());
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(new TextDecoder().decode(bytes.subarray(3))).toBe('Name\r\nÉmile');
  });
});
