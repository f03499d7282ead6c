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
const TEST_ONLY_MARKERS = [
  'kit-gallery',
  'voice-test',
  'backup-test',
  'library-check',
  'rich-text-test',
  'widgets-test',
  'teacher-subjects-test',
  'id-card-cache-test',
  'whatsapp-consent-test',
  'entrance-codes-test',
  'staff-email-test',
  'question-import-test',
  'qenCardCache',
  'qenNative',
  'data-backup-test',
];

describe('the product build', () => {
  it('carries none of the test pages or the loopback hooks, which the test build does carry', () => {
    const product = scriptsOf('dist');
    const test = scriptsOf('dist-loopback');
    expect(TEST_ONLY_MARKERS.filter((marker) => product.includes(marker))).toEqual([]);
    expect(TEST_ONLY_MARKERS.filter((marker) => !test.includes(marker))).toEqual([]);
  });

  it.each([
    '/kit-gallery',
    '/voice-test',
    '/backup-test',
    '/library-check',
    '/rich-text-test',
    '/widgets-test',
    '/teacher-subjects-test',
    '/id-card-cache-test',
    '/whatsapp-consent-test',
    '/entrance-codes-test',
    '/staff-email-test',
    '/question-import-test',
  ])('answers %s with the not-found page', (path) => {
    const matches = matchRoutes(buildRouteTable(), path) ?? [];
    expect(matches.map((match) => match.route.path)).toEqual(['*']);
  });
});

/** The scripts a build runs at start: its entry and what that imports statically, as one text. */
function startScriptsOf(build: 'dist' | 'dist-loopback'): string {
  const html = readFileSync(`${WEB}${build}/index.html`, 'utf8');
  const pending = [...html.matchAll(/src="\/assets\/([^"]+\.js)"/g)].map((m) => m[1]);
  const seen = new Set<string>();
  let text = '';
  while (pending.length) {
    const name = pending.pop()!;
    if (seen.has(name)) continue;
    seen.add(name);
    const script = readFileSync(`${WEB}${build}/assets/${name}`, 'utf8');
    text += script;
    for (const m of script.matchAll(/import(?:[^"'()]*?from)?\s*["']\.\/([^"']+\.js)["']/g)) pending.push(m[1]);
  }
  return text;
}

// A string each heavy library carries in its own code.
const HEAVY_LIBRARY_MARKERS = {
  'pdf.js': 'GlobalWorkerOptions',
  pdfmake: 'addVirtualFileSystem',
  '@react-pdf/renderer': 'yoga',
  SheetJS: 'SheetNames',
  mammoth: 'mammoth',
  'Tiptap and ProseMirror': 'ProseMirror',
  KaTeX: 'katex-html',
  'Chart.js': 'chartjs',
  recharts: 'recharts-surface',
  Leaflet: 'leaflet-container',
};

describe('the heavy libraries', () => {
  it('load with the screens that use them, not at start (the test build uses every one)', () => {
    const atStart = startScriptsOf('dist-loopback');
    const everything = scriptsOf('dist-loopback');
    const markers = Object.entries(HEAVY_LIBRARY_MARKERS);
    expect(markers.filter(([, marker]) => !everything.includes(marker))).toEqual([]);
    expect(markers.filter(([, marker]) => atStart.includes(marker))).toEqual([]);
  });
});
