// What other areas use of dictation: the hook that records and transcribes.
export { useVoiceCapture, type VoiceCapture } from './useVoiceCapture';
