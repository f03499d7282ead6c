/**
 * Before the browser test files start: the demo accounts' signed-in snapshot. One prepared ahead
 * (the test command builds it beside its first stages) is used as it is and left to its owner;
 * otherwise the run builds its own and removes it afterwards.
 */
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildSignedInSnapshot, isSignedInSnapshot, SNAPSHOT_ENV } from './signedInSnapshot';

export default async function setup(): Promise<() => void> {
  const prepared = process.env[SNAPSHOT_ENV];
  if (prepared && isSignedInSnapshot(prepared)) return () => undefined;
  const dir = mkdtempSync(join(tmpdir(), 'qen-signed-in-'));
  await buildSignedInSnapshot(dir);
  // The workers start after this and inherit the environment.
  process.env[SNAPSHOT_ENV] = dir;
  return () => rmSync(dir, { recursive: true, force: true });
}
