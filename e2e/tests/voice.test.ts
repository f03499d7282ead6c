// Dictation in Chromium: the page's dictation hook through the loopback host,
// with a microphone fed by speech from espeak-ng through ALSA's file plugin
// and the scripted recogniser in place of whisper.cpp.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../support/browser';
import { NO_SCHOOL_SERVER } from '../support/host';
import { FAKE_SPEECH_HOST, prepareVoiceHome, voiceReady as ready, type VoiceHome } from '../support/voice';
import { startLoopbackHost, type LoopbackHost } from '../../web/testing/loopbackHost';

let voice: VoiceHome;
let host: LoopbackHost;
let browser: Browser;
let page: Page;

beforeAll(async () => {
  if (!ready) return;
  voice = prepareVoiceHome('Please open your books.', ' Please open| |your books. ');
  host = await startLoopbackHost({
    bin: FAKE_SPEECH_HOST,
    connect: false,
    dataHome: voice.dataHome,
    env: voice.env,
    serverUrl: NO_SCHOOL_SERVER,
  });
  browser = await launchChromium();
  page = await browser.newPage();
  page.on('pageerror', (err) => console.error('[page]', err.message));
  await page.goto(host.launchUrl('/voice-test'));
  await page.getByRole('heading', { name: 'Dictation test' }).waitFor();
});

afterAll(async () => {
  await browser?.close();
  await host?.stop();
  voice?.remove();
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
