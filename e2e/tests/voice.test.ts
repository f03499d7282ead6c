// Dictation in Chromium: the page's dictation hook through the loopback host,
// with a microphone fed by speech from espeak-ng through ALSA's file plugin
// and the scripted recogniser in place of whisper.cpp.
import { execFileSync } from 'node:child_process';
import { closeSync, existsSync, ftruncateSync, mkdirSync, mkdtempSync, openSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../support/browser';
import { NO_SCHOOL_SERVER } from '../support/host';
import { startLoopbackHost, type LoopbackHost } from '../../web/testing/loopbackHost';

const REPO_ROOT = fileURLToPath(new URL('../..', import.meta.url));
const FAKE_SPEECH_HOST =
  process.env.QEN_FAKE_SPEECH_HOST_BIN ?? join(REPO_ROOT, 'shell/build/qen-loopback-host-fake-speech');
const MIN_MODEL_BYTES = 104_857_600;

function have(tool: string): boolean {
  try {
    execFileSync('which', [tool], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

const ready = existsSync(FAKE_SPEECH_HOST) && have('espeak-ng') && have('sox');

let home: string;
let host: LoopbackHost;
let browser: Browser;
let page: Page;
const savedEnv = { ...process.env };

beforeAll(async () => {
  if (!ready) return;
  home = mkdtempSync(join(tmpdir(), 'qen-voice-e2e-'));
  // A microphone: speech made here, played by ALSA's file plugin as "default".
  const wav = join(home, 'speech.wav');
  const raw = join(home, 'speech.raw');
  execFileSync('espeak-ng', ['-w', wav, 'Please open your books.']);
  execFileSync('sox', [wav, '-t', 'raw', '-e', 'floating-point', '-b', '32', '-r', '48000', '-c', '2', raw]);
  writeFileSync(
    join(home, '.asoundrc'),
    `pcm.!default {\n type file\n slave.pcm "null"\n file "/dev/null"\n infile "${raw}"\n format "raw"\n}\n`,
  );
  // The speech model is already in place (sparse, of the size that counts as
  // complete), so no download is attempted.
  const dataHome = join(home, 'data');
  const models = join(dataHome, 'olvex.mirevaldtanso.admin', 'models');
  mkdirSync(models, { recursive: true });
  const fd = openSync(join(models, 'ggml-base.en.bin'), 'w');
  ftruncateSync(fd, MIN_MODEL_BYTES);
  closeSync(fd);

  process.env.HOME = home;
  process.env.QEN_FAKE_WHISPER_TRANSCRIPT = ' Please open| |your books. ';
  host = await startLoopbackHost({ bin: FAKE_SPEECH_HOST, connect: false, dataHome, serverUrl: NO_SCHOOL_SERVER });
  browser = await launchChromium();
  page = await browser.newPage();
  page.on('pageerror', (err) => console.error('[page]', err.message));
  await page.goto(host.launchUrl('/voice-test'));
  await page.getByRole('heading', { name: 'Dictation test' }).waitFor();
});

afterAll(async () => {
  await browser?.close();
  await host?.stop();
  process.env = savedEnv;
  if (home) rmSync(home, { recursive: true, force: true });
});

describe.skipIf(!ready)('dictation through the loopback host', () => {
  it('shows the transcript after start and stop', async () => {
    await page.getByRole('button', { name: 'Start dictation' }).click();
    await expect.poll(() => page.getByRole('status', { name: 'Dictation state' }).textContent()).toBe('recording');
    await page.getByRole('button', { name: 'Stop dictation' }).click();
    await expect.poll(() => page.getByLabel('Transcript').textContent()).toBe('Please open your books.');
    expect(await page.getByRole('status', { name: 'Dictation state' }).textContent()).toBe('idle');
    expect(await page.getByRole('alert').count()).toBe(0);
  });

  it('shows the native message for a stop without a recording', async () => {
    const message = await page.evaluate(() =>
      (window as unknown as { qenNative: { invoke(cmd: string): Promise<unknown> } }).qenNative
        .invoke('stop_voice_capture')
        .catch((e: unknown) => String(e)),
    );
    expect(message).toBe('Voice capture is not running.');
  });

  it('a second start while recording is refused and shown', async () => {
    await page.getByRole('button', { name: 'Start dictation' }).click();
    await expect.poll(() => page.getByRole('status', { name: 'Dictation state' }).textContent()).toBe('recording');
    const second = await page.evaluate(() =>
      (window as unknown as { qenNative: { invoke(cmd: string): Promise<unknown> } }).qenNative
        .invoke('start_voice_capture')
        .catch((e: unknown) => String(e)),
    );
    expect(second).toBe('Voice capture is already running.');
    await page.getByRole('button', { name: 'Stop dictation' }).click();
    await expect.poll(() => page.getByLabel('Transcript').textContent()).toBe('Please open your books.');
  });
});
