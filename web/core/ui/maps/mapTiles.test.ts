import { describe, expect, it } from 'vitest';
import { mapTileOrigins, mapTileTemplate } from './mapTiles';

describe('the map tile setting', () => {
  it.each([
    ['the public tiles', 'https://tile.openstreetmap.org/{z}/{x}/{y}.png', 'https://tile.openstreetmap.org'],
    ['a server on a port', 'http://127.0.0.1:4000/map-tiles/{z}/{x}/{y}.png', 'http://127.0.0.1:4000'],
  ])('%s', (_, setting, origin) => {
    expect(mapTileTemplate({ REACT_APP_MAP_TILES: setting })).toBe(setting);
    expect(mapTileOrigins({ REACT_APP_MAP_TILES: setting })).toEqual([origin]);
  });

  it.each([
    ['unset', undefined],
    ['blank', '  '],
    ['not a web address', 'file:///tiles/{z}/{x}/{y}.png'],
  ])('draws no tiles when %s', (_, setting) => {
    expect(mapTileTemplate({ REACT_APP_MAP_TILES: setting })).toBe('');
    expect(mapTileOrigins({ REACT_APP_MAP_TILES: setting })).toEqual([]);
  });
});
