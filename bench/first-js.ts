/**
 * The script the window loads first: builds the product page into a temporary folder and prints
 * the size, raw and gzipped, of the entry chunk and of every chunk it imports statically (those
 * load before the sign-in page can show). The build is deterministic, so one run is the figure.
 *
 *   npm run bench:first-js                 (from the repository root)
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const KIB = 1024;

/** The chunks named by `<script type="module">` and `<link rel="modulepreload">` in the built page. */
function firstScripts(html: string): string[] {
  const entries = [...html.matchAll(/<script type="module"[^>]*\ssrc="\/([^"]+)"/g)].map((m) => m[1]);
  const preloads = [...html.matchAll(/<link rel="modulepreload"[^>]*\shref="\/([^"]+)"/g)].map((m) => m[1]);
  return [...entries, ...preloads];
}

function main(): void {
  const out = mkdtempSync(join(tmpdir(), 'qen-first-js-'));
  try {
    execFileSync('npx', ['vite', 'build', '--outDir', out, '--emptyOutDir', '--logLevel', 'error'], {
      cwd: join(import.meta.dirname, '..', 'web'),
      stdio: 'inherit',
    });
    const scripts = firstScripts(readFileSync(join(out, 'index.html'), 'utf8'));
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
