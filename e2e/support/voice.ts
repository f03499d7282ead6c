/**
 * A microphone and a speech model for dictation in Chromium: speech made by espeak-ng, played by
 * ALSA's file plugin as "default" from a home of its own, and the scripted recogniser of the
 * fake-speech loopback host, which answers `transcript` in place of whisper.cpp.
 */
import { execFileSync } from 'node:child_process';
import { closeSync, existsSync, ftruncateSync, mkdirSync, mkdtempSync, openSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const REPO_ROOT = fileURLToPath(new URL('../..', import.meta.url));
export const FAKE_SPEECH_HOST =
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

/** Whether this machine can run dictation tests. */
export const voiceReady = existsSync(FAKE_SPEECH_HOST) && have('espeak-ng') && have('sox');

export interface VoiceHome {
  /** The host's data folder, with the speech model already in place. */
  dataHome: string;
  /** The host's environment: the home with the microphone, and the scripted transcript. */
  env: Record<string, string>;
  remove(): void;
}

/**
 * Makes the microphone's home and the data folder. `spoken` is what espeak-ng says into the
 * microphone; `transcript` what the recogniser answers (segments split by "|").
 */
export function prepareVoiceHome(spoken: string, transcript: string): VoiceHome {
  const home = mkdtempSync(join(tmpdir(), 'qen-voice-e2e-'));
  const wav = join(home, 'speech.wav');
  const raw = join(home, 'speech.raw');
  execFileSync('espeak-ng', ['-w', wav, spoken]);
  execFileSync('sox', [wav, '-t', 'raw', '-e', 'floating-point', '-b', '32', '-r', '48000', '-c', '2', raw]);
  writeFileSync(
    join(home, '.asoundrc'),
    `pcm.!default {\n type file\n slave.pcm "null"\n file "/dev/null"\n infile "${raw}"\n format "raw"\n}\n`,
  );
  // The speech model is already in place (sparse, of the size that counts as complete), so no
  // download is attempted.
  const dataHome = join(home, 'data');
  const models = join(dataHome, 'olvex.mirevaldtanso.admin', 'models');
  mkdirSync(models, { recursive: true });
  const fd = openSync(join(models, 'ggml-base.en.bin'), 'w');
  ftruncateSync(fd, MIN_MODEL_BYTES);
  closeSync(fd);
  return {
    dataHome,
    env: { HOME: home, QEN_FAKE_WHISPER_TRANSCRIPT: transcript },
    remove: () => rmSync(home, { recursive: true, force: true }),
  };
}
