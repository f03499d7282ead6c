/**
 * Builds the demo accounts' signed-in snapshot ahead of the browser tests, into the folder given:
 * the test command runs it beside its first stages, so the browser tests start with it ready.
 *   npx tsx e2e/support/prepareSignedInSnapshot.ts <folder>
 */
import { mkdirSync } from 'node:fs';
import { buildSignedInSnapshot } from './signedInSnapshot';

const folder = process.argv[2];
if (!folder) {
  console.error('usage: prepareSignedInSnapshot.ts <folder>');
  process.exit(2);
}
mkdirSync(folder, { recursive: true });
const started = Date.now();
await buildSignedInSnapshot(folder);
console.log(`signed-in snapshot ready in ${Math.round((Date.now() - started) / 1000)} s: ${folder}`);
