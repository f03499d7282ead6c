import { describe, expect, it } from 'vitest';
import { orderAreas, registeredAreas, type RegisteredArea } from '../areas.js';
import type { AreaOperations } from '../feature.js';

const area = (name: string, after?: string[]): RegisteredArea => ({
  area: name,
  operations: { modules: () => [], ...(after ? { after } : {}) } satisfies AreaOperations,
});

describe('the order in which areas attach their modules', () => {
  it.each([
    ['by name', [area('events'), area('accounts')], ['accounts', 'events']],
    [
      'an area that replaces resolvers of a later-named one goes after it',
      [area('clubs', ['events']), area('events'), area('alerts')],
      ['alerts', 'events', 'clubs'],
    ],
    [
      'through a chain of waits, each placed just before the area that waits',
      [area('a', ['c']), area('b'), area('c', ['d']), area('d')],
      ['d', 'c', 'a', 'b'],
    ],
  ])('%s', (_label, areas, expected) => {
    expect(orderAreas(areas).map((entry) => entry.area)).toEqual(expected);
  });

  it.each([
    ['names no area', [area('clubs', ['event'])], 'area clubs comes after event, which registers no operations'],
    ['areas that wait for each other', [area('a', ['b']), area('b', ['a'])], 'areas wait for each other: a → b → a'],
  ])('refuses an order that %s', (_label, areas, message) => {
    expect(() => orderAreas(areas)).toThrow(message);
  });
});

describe('the registered areas', () => {
  it('are found in the features folder, each once, the events before the clubs that extend them', () => {
    const names = registeredAreas.map((entry) => entry.area);
    expect(new Set(names).size).toBe(names.length);
    expect(names).toEqual(expect.arrayContaining(['accounts', 'timetable', 'events', 'clubs']));
    expect(names.indexOf('events')).toBeLessThan(names.indexOf('clubs'));
  });
});
