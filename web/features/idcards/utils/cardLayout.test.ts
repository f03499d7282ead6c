import { describe, expect, it } from 'vitest';
import { DEFAULT_ID_CARD_SETTINGS, mmToPt, type IdCardSettings } from './cardSettings';
import { cardGeometry, faceBands, sheetGrid, sheetGroups, sheetPosition } from './cardLayout';

const design = (overrides: Partial<IdCardSettings> = {}): IdCardSettings => ({
  ...DEFAULT_ID_CARD_SETTINGS,
  ...overrides,
});

describe('sheetGrid', () => {
  it.each<[string, number, number, { columns: number; rows: number; leftMm: number }]>([
    ['CR80 landscape', 85.6, 54, { columns: 2, rows: 4, leftMm: 17.4 }],
    ['CR80 portrait', 54, 85.6, { columns: 3, rows: 3, leftMm: 20 }],
    ['a custom 150 × 150 card', 150, 150, { columns: 1, rows: 1, leftMm: 30 }],
    ['a card wider than the sheet', 220, 150, { columns: 1, rows: 1, leftMm: -5 }],
  ])('%s', (_, width, height, { columns, rows, leftMm }) => {
    const grid = sheetGrid(width, height);
    expect([grid.columns, grid.rows, grid.perPage, grid.topMm]).toEqual([columns, rows, columns * rows, 10]);
    expect(grid.leftMm).toBeCloseTo(leftMm, 6);
  });
});

describe('sheetPosition', () => {
  const grid = sheetGrid(85.6, 54);

  it.each<[number, [number, number], [number, number]]>([
    // index, front [left, top] mm, back [left, top] mm
    [0, [17.4, 10], [107, 10]],
    [1, [107, 10], [17.4, 10]],
    [2, [17.4, 68], [107, 68]],
    [7, [107, 184], [17.4, 184]],
  ])('card %i sits in its place and its back in the mirrored column', (index, front, back) => {
    const at = (side: 'front' | 'back') => sheetPosition(grid, 85.6, 54, index, side);
    expect(at('front').left).toBeCloseTo(mmToPt(front[0]), 6);
    expect(at('front').top).toBeCloseTo(mmToPt(front[1]), 6);
    expect(at('back').left).toBeCloseTo(mmToPt(back[0]), 6);
    expect(at('back').top).toBeCloseTo(mmToPt(back[1]), 6);
  });

  it('mirrors three columns about the middle one', () => {
    const portrait = sheetGrid(54, 85.6);
    const columnOf = (index: number) =>
      Math.round((sheetPosition(portrait, 54, 85.6, index, 'back').left - mmToPt(20)) / mmToPt(58));
    expect([0, 1, 2, 3].map(columnOf)).toEqual([2, 1, 0, 2]);
  });
});

describe('sheetGroups', () => {
  it('splits 17 cards into pages of 8', () => {
    expect(
      sheetGroups(
        Array.from({ length: 17 }, (_, i) => i),
        8,
      ).map((g) => g.length),
    ).toEqual([8, 8, 1]);
    expect(sheetGroups([], 8)).toEqual([]);
  });
});

describe('cardGeometry and faceBands', () => {
  it('measures a CR80 landscape card with a 3 mm bleed in points, one unit a millimetre', () => {
    const g = cardGeometry(design({ bleedMm: 3 }));
    expect(g.w + 2 * g.b).toBeCloseTo(259.65, 2);
    expect(g.h + 2 * g.b).toBeCloseTo(170.08, 2);
    expect(g.u).toBeCloseTo(mmToPt(1), 6);
  });

  it('scales the unit with the shorter side and places the bands into the bleed', () => {
    const g = cardGeometry(design({ preset: 'CR100', orientation: 'PORTRAIT', bleedMm: 2 }));
    expect(g.u).toBeCloseTo(mmToPt(67) / 54, 6);
    const front = faceBands(g, g.b, 'front');
    expect(front.top).toBeCloseTo(g.b + 20 * g.u, 6);
    expect(front.bottom!.top + front.bottom!.height).toBeCloseTo(g.h + 2 * g.b, 6);
    expect(faceBands({ ...g, portrait: false }, 0, 'front').top).toBeCloseTo(13 * g.u, 6);
    expect(faceBands(g, g.b, 'back')).toEqual({ top: g.b + 2.5 * g.u, bottom: null });
  });
});
