import { describe, expect, it } from 'vitest';
import { loadSheetJs, readSheetRows, workbookBytes } from './spreadsheet';

describe('spreadsheets', () => {
  it('reads back what it wrote, strings that look like formulas staying text', async () => {
    const rows = [
      ['Item', 'Amount', 'Paid'],
      ['Tuition', 1200, true],
      ['=HYPERLINK("https://evil.example")', 5, false],
      ['Empty amount', null, null],
    ];
    const bytes = await workbookBytes({ Fees: rows, Other: [['x']] });
    expect(await readSheetRows(bytes)).toEqual(rows);
    expect(await readSheetRows(bytes, 'Other')).toEqual([['x']]);
  });

  it("answers a formula cell's last value, never the formula", async () => {
    const xlsx = await loadSheetJs();
    const sheet = xlsx.utils.aoa_to_sheet([[1, 2, { t: 'n', v: 3, f: 'A1+B1' }]]);
    const book = xlsx.utils.book_new();
    xlsx.utils.book_append_sheet(book, sheet, 'Sums');
    const bytes = xlsx.write(book, { type: 'array', bookType: 'xlsx' }) as ArrayBuffer;
    expect(await readSheetRows(bytes)).toEqual([[1, 2, 3]]);
  });

  it('names a missing sheet', async () => {
    const bytes = await workbookBytes({ Fees: [['a']] });
    await expect(readSheetRows(bytes, 'Marks')).rejects.toThrow('The file has no sheet named "Marks".');
  });
});
