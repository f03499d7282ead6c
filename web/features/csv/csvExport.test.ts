import { describe, expect, it, vi } from 'vitest';

const enqueued = vi.hoisted(() => [] as Array<{ blob: Blob; fileName: string }>);
vi.mock('@/core/ui/downloads/downloadManager', () => ({
  enqueueDownload: (request: { blob: Blob; fileName: string }) => {
    enqueued.push(request);
    return 'id';
  },
}));

import { csvCell, downloadCsv, toCsv } from './csvExport';

describe('csvCell', () => {
  it.each<[string, unknown, string]>([
    ['null', null, ''],
    ['a missing value', undefined, ''],
    ['a number', 12500.5, '12500.5'],
    ['a negative number', -5, '-5'],
    ['a boolean', true, 'true'],
    ['a naira amount', '₦12,500.00', '12500.00'],
    ['a negative naira amount with a blank', '-₦ 1,000', '-1000'],
    ['a naira amount with the minus inside', '₦-1,250', '-1250'],
    ['thousands separators', '1,234,567.5', '1234567.5'],
    ['commas not in groups of three', '12,50', '"12,50"'],
    ['the dash shown for a missing value', '—', ''],
    ['a dash and a blank', '— ', '— '],
    ['a negative number as text', '-5', '-5'],
    ['a negative decimal as text', '-12.75', '-12.75'],
    ['a formula', '=SUM(A1:A9)', "'=SUM(A1:A9)"],
    ['a telephone number', '+2348012345678', "'+2348012345678"],
    ['an at sign', '@cmd', "'@cmd"],
    ['a leading tab', '\t=1+1', "'\t=1+1"],
    ['a leading carriage return', '\r=1+1', `"'\r=1+1"`],
    ['a minus before text', '-abc', "'-abc"],
    ['a lone minus', '-', "'-"],
    ['a minus formula', '-2+3', "'-2+3"],
    ['double quotes', 'the "best" class', '"the ""best"" class"'],
    ['a line break', 'line one\nline two', '"line one\nline two"'],
    ['plain text', 'Adaeze Okafor', 'Adaeze Okafor'],
    ['accents and naira in text', 'Émile paid ₦5', 'Émile paid ₦5'],
  ])('writes %s', (_name, value, cell) => {
    expect(csvCell(value)).toBe(cell);
  });
});

describe('toCsv', () => {
  const columns = [
    { key: 'name', label: 'Name' },
    { key: 'fee', label: 'Fee, ₦' },
  ];

  it('writes the header, then the columns of each row, with CR LF between rows', () => {
    const rows = [{ name: 'Ada', fee: '₦1,250', extra: 'not exported' }, { name: 'Bola' }];
    expect(toCsv(columns, rows)).toBe('Name,"Fee, ₦"\r\nAda,1250\r\nBola,');
  });

  it('writes the header alone for no rows, with no line break after it', () => {
    expect(toCsv(columns, [])).toBe('Name,"Fee, ₦"');
  });
});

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
