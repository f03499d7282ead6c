import { chmodSync, mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { startServer } from '../server.js';
import { UploadStore } from '../features/uploads/uploadStore.js';

const root = mkdtempSync(join(tmpdir(), 'qen-private-'));
afterAll(() => rmSync(root, { recursive: true, force: true }));

const mode = (path: string) => statSync(path).mode & 0o777;

describe("the data folder is its owner's alone", () => {
  it.each([
    ['a new folder', (dir: string) => dir],
    [
      'a folder and store left readable by an earlier version',
      (dir: string) => {
        mkdirSync(dir, { mode: 0o755 });
        writeFileSync(join(dir, 'server.db'), '');
        chmodSync(dir, 0o755);
        chmodSync(join(dir, 'server.db'), 0o644);
        return dir;
      },
    ],
  ])('%s becomes 0700, the store and its journal 0600', async (_label, prepare) => {
    const dir = prepare(join(root, `data-${Math.random().toString(16).slice(2)}`));
    const server = await startServer({ port: 0, dataDir: dir, seed: true });
    try {
      expect(mode(dir)).toBe(0o700);
      for (const file of ['server.db', 'server.db-wal']) expect(mode(join(dir, file))).toBe(0o600);
    } finally {
      await server.close();
    }
  });

  it('keeps uploaded pictures in a 0700 folder as 0600 files', () => {
    const store = new UploadStore(join(root, 'uploads-owner'));
    const path = store.save('signatures', 'svg', Buffer.from('<svg/>'));
    const file = join(store.dir, path.replace('/uploads/', ''));
    expect(mode(join(store.dir, 'signatures'))).toBe(0o700);
    expect(mode(file)).toBe(0o600);
  });
});
