import { rgbPng } from '../png.js';
import type { HttpPlugin } from './types.js';

const TILE_PATH = /^\/tiles\/\d{1,2}\/\d{1,7}\/\d{1,7}\.png$/;
const TILE_SIZE = 256;

/**
 * One plain map tile: a pale ground with a faint street grid, so a map drawn on this machine has a
 * background without reaching a public tile service. Every address gets the same picture.
 */
export function plainTilePng(): Buffer {
  return rgbPng(TILE_SIZE, TILE_SIZE, (x, y) => {
    const street = x % 64 < 3 || y % 64 < 3;
    return street ? [255, 255, 255] : [236, 240, 228];
  });
}

/**
 * Map tiles at /tiles/{z}/{x}/{y}.png for the page's maps (the build setting REACT_APP_MAP_TILES
 * names this address when the app runs on one machine); no sign-in, as public tile services ask none.
 */
export function tilesPlugin(): HttpPlugin {
  let tile: Buffer | null = null;
  return {
    name: 'tiles',
    async handle(req, res, next) {
      const path = (req.url ?? '/').split('?')[0];
      if (req.method !== 'GET' || !TILE_PATH.test(path)) return next();
      tile ??= plainTilePng();
      res.writeHead(200, { 'Content-Type': 'image/png', 'Cache-Control': 'public, max-age=86400' }).end(tile);
    },
  };
}
