/**
 * The script the window loads first: builds the product page into a temporary folder and prints
 * the size, raw and gzipped, of the chunks named by the page's `<script type="module">` and
 * `<link rel="modulepreload">` and of every chunk those import statically, directly or through
 * another, as the build's manifest lists them: all of these load before the sign-in page can show.
 * Chunks imported with `import()` load later and are not counted. The build is deterministic, so
 * one run is the figure.
 *
 *   npm run bench:first-js                 (from the repository root)
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const KIB = 1024;

/** What the build's manifest says of one chunk. */
interface ManifestChunk {
  file: string;
  /** Manifest keys of the chunks it imports statically. */
  imports?: string[];
}

/** The scripts named by `<script type="module">` and `<link rel="modulepreload">` in the built page. */
function namedScripts(html: string): string[] {
  const entries = [...html.matchAll(/<script type="module"[^>]*\ssrc="\/([^"]+)"/g)].map((m) => m[1]);
  const preloads = [...html.matchAll(/<link rel="modulepreload"[^>]*\shref="\/([^"]+\.js)"/g)].map((m) => m[1]);
  return [...entries, ...preloads];
}

/** The named scripts and every chunk they import statically, each once. */
function firstScripts(html: string, manifest: Record<string, ManifestChunk>): string[] {
  const keyOfFile = new Map(Object.entries(manifest).map(([key, chunk]) => [chunk.file, key]));
  const files = new Set<string>();
  const visit = (file: string) => {
    if (files.has(file)) return;
    files.add(file);
    const key = keyOfFile.get(file);
    for (const imported of (key && manifest[key].imports) || []) visit(manifest[imported].file);
  };
  for (const file of namedScripts(html)) visit(file);
  return [...files];
}

function main(): void {
  const out = mkdtempSync(join(tmpdir(), 'qen-first-js-'));
  try {
    execFileSync('npx', ['vite', 'build', '--outDir', out, '--emptyOutDir', '--manifest', '--logLevel', 'error'], {
      cwd: join(import.meta.dirname, '..', 'web'),
      stdio: 'inherit',
    });
    const manifest = JSON.parse(readFileSync(join(out, '.vite', 'manifest.json'), 'utf8')) as Record<
      string,
      ManifestChunk
    >;
    const scripts = firstScripts(readFileSync(join(out, 'index.html'), 'utf8'), manifest);
    if (scripts.length === 0) throw new Error('the built index.html names no module script');
    let raw = 0;
    let gzipped = 0;
    for (const script of scripts) {
      const bytes = readFileSync(join(out, script));
      const packed = gzipSync(bytes).length;
      raw += bytes.length;
      gzipped += packed;
      console.log(
        `${script.padEnd(44)} ${(bytes.length / KIB).toFixed(1).padStart(8)} KiB raw ${(packed / KIB).toFixed(1).padStart(7)} KiB gzipped`,
      );
    }
    console.log(
      `${'first JavaScript'.padEnd(44)} ${(raw / KIB).toFixed(1).padStart(8)} KiB raw ${(gzipped / KIB).toFixed(1).padStart(7)} KiB gzipped (${gzipped} bytes)`,
    );
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}

main();
