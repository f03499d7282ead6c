import { describe, expect, it } from 'vitest';
import { cleanPdfText, pdfPlainText } from './simplePdf';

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

describe('cleanPdfText', () => {
  const table = [[/→/g, 'to']] as const;
  it.each<[unknown, boolean, string]>([
    ['Trip → Abuja 🚌', false, 'Trip to Abuja 🚌'],
    ['Trip → Abuja 🚌', true, 'Trip to Abuja '],
    ['Café «naïve»\nline two\ttab', true, 'Café «naïve»\nline twotab'],
    ['🎉🎉', true, ''],
    [null, true, ''],
  ])('%j (Latin-1 only: %s)', (value, latin1Only, text) => {
    expect(cleanPdfText(value, table, latin1Only)).toBe(text);
  });
});
