import { describe, expect, it } from 'vitest';
import {
  DEFAULT_ID_CARD_SETTINGS,
  cardDimensions,
  mmToPt,
  toCardSettingsInput,
  validateCardSettings,
  withCardDefaults,
  type IdCardSettings,
} from './cardSettings';

const settings = (overrides: Partial<IdCardSettings>): IdCardSettings => ({
  ...DEFAULT_ID_CARD_SETTINGS,
  ...overrides,
});

describe('cardDimensions', () => {
  it.each<[string, Partial<IdCardSettings>, [number, number, number, boolean]]>([
    ['CR80 landscape', {}, [85.6, 54, 0, false]],
    ['CR100 portrait', { preset: 'CR100', orientation: 'PORTRAIT' }, [67, 98.5, 0, true]],
    ['CR79 with a 3 mm bleed', { preset: 'CR79', bleedMm: 3 }, [83.9, 51, 3, false]],
    ['custom sides given short first', { preset: 'CUSTOM', widthMm: 50, heightMm: 120 }, [120, 50, 0, false]],
    ['custom sides outside the limits', { preset: 'CUSTOM', widthMm: 160, heightMm: 39.9 }, [150, 40, 0, false]],
    ['custom sides as text', { preset: 'CUSTOM', widthMm: '90.5', heightMm: '55' }, [90.5, 55, 0, false]],
    ['an empty custom side', { preset: 'CUSTOM', widthMm: '', heightMm: 60 }, [60, 40, 0, false]],
    ['custom sides that are no numbers', { preset: 'CUSTOM', widthMm: 'wide', heightMm: 'x' }, [85.6, 54, 0, false]],
    ['a preset ignores its stored numbers', { preset: 'CR80', widthMm: 400, heightMm: 1 }, [85.6, 54, 0, false]],
    ['an unknown preset uses the numbers', { preset: 'A7', widthMm: 105, heightMm: 74 }, [105, 74, 0, false]],
    ['an empty bleed', { bleedMm: '' }, [85.6, 54, 0, false]],
    ['a bleed above 5', { bleedMm: 5.5 }, [85.6, 54, 5, false]],
    ['a negative bleed', { bleedMm: -1 }, [85.6, 54, 0, false]],
    ['a bleed that is no number', { bleedMm: 'abc' }, [85.6, 54, 0, false]],
  ])('%s', (_, overrides, [widthMm, heightMm, bleedMm, portrait]) => {
    expect(cardDimensions(settings(overrides))).toEqual({ widthMm, heightMm, bleedMm, portrait });
  });
});

describe('validateCardSettings', () => {
  it.each<[string, Partial<IdCardSettings>, string | null]>([
    ['the defaults', {}, null],
    ['a custom size within the limits', { preset: 'CUSTOM', widthMm: 150, heightMm: 40 }, null],
    ['a custom long side of 160', { preset: 'CUSTOM', widthMm: 160 }, 'Width must be between 40 and 150 mm.'],
    ['a custom side of 39.9', { preset: 'CUSTOM', heightMm: 39.9 }, 'Height must be between 40 and 150 mm.'],
    ['an emptied custom side', { preset: 'CUSTOM', widthMm: '' }, 'Width must be between 40 and 150 mm.'],
    [
      'a custom side that is no number',
      { preset: 'CUSTOM', heightMm: 'tall' },
      'Height must be between 40 and 150 mm.',
    ],
    [
      'width is checked before height',
      { preset: 'CUSTOM', widthMm: 10, heightMm: 10 },
      'Width must be between 40 and 150 mm.',
    ],
    ['a preset with stored numbers outside the limits', { preset: 'CR100', widthMm: 400, heightMm: 2 }, null],
    ['a bleed of 5.5', { bleedMm: 5.5 }, 'Bleed must be between 0 and 5 mm.'],
    ['a negative bleed', { bleedMm: -0.5 }, 'Bleed must be between 0 and 5 mm.'],
    ['an emptied bleed', { bleedMm: '' }, null],
    ['a bleed of 5', { bleedMm: 5 }, null],
    ['a custom size with a bad bleed', { preset: 'CUSTOM', bleedMm: 9 }, 'Bleed must be between 0 and 5 mm.'],
  ])('%s', (_, overrides, message) => {
    expect(validateCardSettings(settings(overrides))).toBe(message);
  });
});

describe('withCardDefaults', () => {
  it('fills null and missing fields and drops anything else', () => {
    const filled = withCardDefaults({ preset: 'CR100', bleedMm: null, showMedical: true, __typename: 'X', extra: 1 });
    expect(filled).toEqual({ ...DEFAULT_ID_CARD_SETTINGS, preset: 'CR100', showMedical: true });
  });

  it.each([null, undefined, 'CR80', 3])('gives the defaults for %j', (value) => {
    expect(withCardDefaults(value)).toEqual(DEFAULT_ID_CARD_SETTINGS);
  });

  it('keeps false and empty texts as given', () => {
    const filled = withCardDefaults({ showGuardian: false, showReturnNotice: false, returnNote: '' });
    expect([filled.showGuardian, filled.showReturnNotice, filled.returnNote]).toEqual([false, false, '']);
  });
});

describe('toCardSettingsInput', () => {
  it('sends the sizes as numbers, an emptied bleed as 0, and keeps a hidden return note', () => {
    const input = toCardSettingsInput({
      preset: 'CUSTOM',
      widthMm: '90.5',
      heightMm: '60',
      bleedMm: '',
      showReturnNotice: false,
      returnNote: 'Call the office',
    });
    expect(input).toEqual({
      ...DEFAULT_ID_CARD_SETTINGS,
      preset: 'CUSTOM',
      widthMm: 90.5,
      heightMm: 60,
      bleedMm: 0,
      showReturnNotice: false,
      returnNote: 'Call the office',
    });
  });
});

describe('mmToPt', () => {
  it.each([
    [25.4, 72],
    [0, 0],
    [91.6, 259.65],
    [60, 170.08],
  ])('%s mm is %s pt', (mm, pt) => {
    expect(mmToPt(mm)).toBeCloseTo(pt, 2);
  });
});
