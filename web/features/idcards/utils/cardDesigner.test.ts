import { describe, expect, it } from 'vitest';
import { cardDownloadName, settingsChanged, type CardDownload } from './cardDesigner';
import { DEFAULT_ID_CARD_SETTINGS, withCardDefaults } from './cardSettings';
import type { IdCard } from './cardText';

const students = (n: number): IdCard[] =>
  Array.from({ length: n }, (_, i) => ({ id: `s${i}`, firstName: 'Ada', lastName: 'Obi', studentId: `S/${i}` }));
const ada: IdCard = { id: 't1', kind: 'staff', title: 'Dr', firstName: 'Ada', lastName: 'Obi' };

describe('download file names', () => {
  it.each<[string, IdCard[], CardDownload, string]>([
    ['one staff card', [ada], 'pdf', 'staff-id-card-Ada-Obi.pdf'],
    ['one student card', [{ id: 's', studentId: 'dmc/2024/001' }], 'images', 'id-card-DMC-2024-001-png.zip'],
    ['ten student cards on A4', students(10), 'sheets', 'student-id-cards-10-a4.pdf'],
    ['two staff cards', [ada, { ...ada, id: 't2' }], 'images', 'staff-id-cards-2-png.zip'],
    ['staff and students together', [ada, ...students(1)], 'pdf', 'student-id-cards-2.pdf'],
  ])('%s', (_, cards, download, name) => {
    expect(cardDownloadName(cards, download)).toBe(name);
  });
});

describe('whether the design differs from the default', () => {
  const saved = withCardDefaults(DEFAULT_ID_CARD_SETTINGS);
  it.each<[string, Record<string, unknown>, boolean]>([
    ['the same design', {}, false],
    ['a size typed as text with the same number', { bleedMm: '0' }, false],
    ['another preset', { preset: 'CR100', widthMm: 98.5, heightMm: 67 }, true],
    ['an emptied bleed field, which counts as 0', { bleedMm: '' }, false],
    ['a validity text', { validUntil: 'July 2027' }, true],
    ['the back without the guardian', { showGuardian: false }, true],
  ])('%s', (_, change, changed) => {
    expect(settingsChanged({ ...saved, ...change } as typeof saved, saved)).toBe(changed);
  });
});
