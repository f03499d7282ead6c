// A person using the app in a browser (the run command without a display):
// the loopback host saves into their Downloads folder, as a browser's own
// download would, and has no test door to script.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openDialog } from '@/core/native/services';
import { startLoopbackHost, type LoopbackHost } from '@/testing/loopbackHost';
import { desktopSaveBlob } from './desktopSaveBlob';

let host: LoopbackHost;

/**
 * A page's text over plain HTTP. Its policy header names a hash for every script of the build, past
 * the 16 KB of headers `fetch` accepts; a browser takes far more.
 */
function pageText(url: string, headers: Record<string, string>): Promise<string> {
  return new Promise((resolve, reject) => {
    get(url, { headers, maxHeaderSize: 256 * 1024 }, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk: string) => (body += chunk));
      response.on('end', () => resolve(body));
    }).on('error', reject);
  });
}
let home: string;

beforeAll(async () => {
  home = mkdtempSync(join(tmpdir(), 'qen-person-'));
  // An empty configuration: the Downloads folder is the plain one under HOME.
  host = await startLoopbackHost({
    args: ['--save-to-downloads'],
    env: { HOME: home, XDG_CONFIG_HOME: join(home, '.config') },
  });
});

afterAll(async () => {
  await host?.stop();
  rmSync(home, { recursive: true, force: true });
});

describe('the loopback host for a person', () => {
  it('saves a CSV into Downloads, and a second one of the same name beside it', async () => {
    await desktopSaveBlob({ fileName: 'students.csv', blob: new Blob(['name\nAda\n']) });
    await desktopSaveBlob({ fileName: 'students.csv', blob: new Blob(['name\nBello\n']) });
    expect(readFileSync(join(home, 'Downloads', 'students.csv'), 'utf8')).toBe('name\nAda\n');
    expect(readFileSync(join(home, 'Downloads', 'students (1).csv'), 'utf8')).toBe('name\nBello\n');
  });

  it('says why a file cannot be chosen, and keeps its test door shut', async () => {
    const refusal = await openDialog({ title: 'Restore QEN backup' }).then(
      () => 'answered',
      (error: unknown) => (error instanceof Error ? error.message : String(error)),
    );
    expect(refusal).toMatch(/needs the desktop window/);
    // The address falls through to the page itself: no record of dialogs comes back.
    expect(await pageText(`${host.origin}/__qen/test/record`, { 'X-QEN-Token': host.token })).not.toContain(
      'pendingDialogAnswers',
    );
  });
});
