// @vitest-environment jsdom
/**
 * The desktop executable embeds the product build (web/dist); the test pages
 * and the loopback hooks exist only in the test build (web/dist-loopback),
 * which only the loopback host embeds.
 */
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { matchRoutes } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { buildRouteTable } from '@/core/app/routes/routeTable';

const WEB = `${dirname(dirname(fileURLToPath(import.meta.url)))}/`;

/** Every script of a build, as one text. */
function scriptsOf(build: 'dist' | 'dist-loopback'): string {
  const assets = `${WEB}${build}/assets`;
  if (!existsSync(assets)) throw new Error(`${build} is missing: run \`npm run build -w web\` first`);
  return readdirSync(assets)
    .filter((name) => name.endsWith('.js'))
    .map((name) => readFileSync(`${assets}/${name}`, 'utf8'))
    .join('\n');
}

// Strings only the test pages and hooks carry: their routes, the hook's global and the pages' markers.
const TEST_ONLY_MARKERS = ['kit-gallery', 'voice-test', 'backup-test', 'qenNative', 'data-backup-test'];

describe('the product build', () => {
  it('carries none of the test pages or the loopback hooks, which the test build does carry', () => {
    const product = scriptsOf('dist');
    const test = scriptsOf('dist-loopback');
    expect(TEST_ONLY_MARKERS.filter((marker) => product.includes(marker))).toEqual([]);
    expect(TEST_ONLY_MARKERS.filter((marker) => !test.includes(marker))).toEqual([]);
  });

  it.each(['/kit-gallery', '/voice-test', '/backup-test'])('answers %s with the not-found page', (path) => {
    const matches = matchRoutes(buildRouteTable(), path) ?? [];
    expect(matches.map((match) => match.route.path)).toEqual(['*']);
  });
});
