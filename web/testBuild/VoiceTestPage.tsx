import { useState } from 'react';
import { useVoiceCapture } from '../features/voice/useVoiceCapture';

/**
 * A bare dictation page for browser tests of `useVoiceCapture` (reached at
 * "/voice-test"); the lesson-note editor is the real user of the hook.
 */
export function VoiceTestPage() {
  const { isRecording, isTranscribing, error, start, stop } = useVoiceCapture();
  const [transcript, setTranscript] = useState<string | null>(null);
  const state = isRecording ? 'recording' : isTranscribing ? 'transcribing' : 'idle';

  return (
    <main data-voice-state={state}>
      <h1>Dictation test</h1>
      <button
        type="button"
        onClick={() => {
          setTranscript(null);
          void start();
        }}
        disabled={isRecording || isTranscribing}
      >
        Start dictation
      </button>
      <button
        type="button"
        onClick={async () => {
          const text = await stop();
          if (text !== null) setTranscript(text);
        }}
        disabled={!isRecording}
      >
        Stop dictation
      </button>
      <p role="status" aria-label="Dictation state">
        {state}
      </p>
      {error && <p role="alert">{error}</p>}
      {transcript !== null && <output aria-label="Transcript">{transcript}</output>}
    </main>
  );
}
