import { describe, expect, it } from 'vitest';
import { pdfPlainText } from './simplePdf';

describe('pdfPlainText', () => {
  it.each<[unknown, string]>([
    [null, ''],
    [undefined, ''],
    ['₦25,000', 'NGN 25,000'],
    ['Paid ₦ 1,500 · cash', 'Paid NGN 1,500 - cash'],
    ['40 → 55', '40 to 55'],
    ['First term — JSS 1 – A', 'First term - JSS 1 - A'],
    [12, '12'],
  ])('%j', (value, text) => {
    expect(pdfPlainText(value)).toBe(text);
  });
});
