import { useCallback, useState } from 'react';
import { invoke } from '@/core/native';
import { errorText } from '@/core/data/errors';

export const START_FAILED_MESSAGE = 'Failed to start voice capture.';
export const TRANSCRIBE_FAILED_MESSAGE = 'Failed to transcribe recording.';

export interface VoiceCapture {
  /** True from a successful start until the next stop is called. */
  isRecording: boolean;
  /** True while a stop call is outstanding. */
  isTranscribing: boolean;
  /** The text of the last failure, or null. Only `start` clears it. */
  error: string | null;
  /** Starts the native recording; resolves true when it records. */
  start: () => Promise<boolean>;
  /** Stops it and resolves the transcript ("" for silence), or null on failure. */
  stop: () => Promise<string | null>;
}

/**
 * Dictation through the shell: the native side records the default microphone
 * and transcribes on the machine. The recording is one per process; each
 * component using the hook has its own flags. The hook has no guards of its
 * own — the native side answers a start while recording or a stop while idle
 * — and unmounting does not stop a recording that runs.
 */
export function useVoiceCapture(): VoiceCapture {
  const [isRecording, setIsRecording] = useState(false);
  const [isTranscribing, setIsTranscribing] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const start = useCallback(async (): Promise<boolean> => {
    setError(null);
    try {
      await invoke('start_voice_capture');
      setIsRecording(true);
      return true;
    } catch (reason) {
      setError(errorText(reason, START_FAILED_MESSAGE));
      setIsRecording(false);
      return false;
    }
  }, []);

  const stop = useCallback(async (): Promise<string | null> => {
    // The button shows "transcribing" at once, even if the native stop fails.
    setIsRecording(false);
    setIsTranscribing(true);
    try {
      const text = await invoke<string | null | undefined>('stop_voice_capture');
      setIsTranscribing(false);
      return text ?? '';
    } catch (reason) {
      setError(errorText(reason, TRANSCRIBE_FAILED_MESSAGE));
      setIsTranscribing(false);
      return null;
    }
  }, []);

  return { isRecording, isTranscribing, error, start, stop };
}
