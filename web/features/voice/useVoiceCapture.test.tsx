// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { invoke } from '@/core/native';
import { useVoiceCapture } from './useVoiceCapture';

vi.mock('@/core/native', () => ({ invoke: vi.fn() }));
const invokeMock = vi.mocked(invoke);

/** A native call the test settles by hand. */
function deferred() {
  let resolve!: (v: unknown) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<unknown>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function flags(result: { current: ReturnType<typeof useVoiceCapture> }) {
  const { isRecording, isTranscribing, error } = result.current;
  return { isRecording, isTranscribing, error };
}

beforeEach(() => {
  invokeMock.mockReset();
});

describe('useVoiceCapture', () => {
  it('starts idle with no error', () => {
    const { result } = renderHook(() => useVoiceCapture());
    expect(flags(result)).toEqual({ isRecording: false, isTranscribing: false, error: null });
  });

  it('records after a successful start, calling the command with no arguments', async () => {
    invokeMock.mockResolvedValueOnce(null);
    const { result } = renderHook(() => useVoiceCapture());
    let started: boolean | undefined;
    await act(async () => {
      started = await result.current.start();
    });
    expect(started).toBe(true);
    expect(invokeMock).toHaveBeenCalledWith('start_voice_capture');
    expect(invokeMock.mock.calls[0]).toHaveLength(1);
    expect(flags(result)).toEqual({ isRecording: true, isTranscribing: false, error: null });
  });

  it.each([
    ['the native message', 'No microphone found.', 'No microphone found.'],
    ['an Error', new Error('Voice capture is already running.'), 'Voice capture is already running.'],
    ['null', null, 'Failed to start voice capture.'],
    ['undefined', undefined, 'Failed to start voice capture.'],
    ['an empty text', '', 'Failed to start voice capture.'],
  ])('a start rejected with %s resolves false and sets the error', async (_note, reason, expected) => {
    invokeMock.mockRejectedValueOnce(reason);
    const { result } = renderHook(() => useVoiceCapture());
    let started: boolean | undefined;
    await act(async () => {
      started = await result.current.start();
    });
    expect(started).toBe(false);
    expect(flags(result)).toEqual({ isRecording: false, isTranscribing: false, error: expected });
  });

  it.each([
    ['a transcript', 'Hello. world', 'Hello. world'],
    ['silence', '', ''],
    ['null', null, ''],
    ['undefined', undefined, ''],
  ])('a stop answering %s resolves the text and clears both flags', async (_note, answer, expected) => {
    invokeMock.mockResolvedValueOnce(null).mockResolvedValueOnce(answer);
    const { result } = renderHook(() => useVoiceCapture());
    await act(async () => {
      await result.current.start();
    });
    let text: string | null | undefined;
    await act(async () => {
      text = await result.current.stop();
    });
    expect(text).toBe(expected);
    expect(invokeMock).toHaveBeenLastCalledWith('stop_voice_capture');
    expect(flags(result)).toEqual({ isRecording: false, isTranscribing: false, error: null });
  });

  it('is transcribing and no longer recording as soon as stop is called', async () => {
    const pending = deferred();
    invokeMock.mockResolvedValueOnce(null).mockReturnValueOnce(pending.promise as Promise<never>);
    const { result } = renderHook(() => useVoiceCapture());
    await act(async () => {
      await result.current.start();
    });
    let stopping!: Promise<string | null>;
    act(() => {
      stopping = result.current.stop();
    });
    expect(flags(result)).toEqual({ isRecording: false, isTranscribing: true, error: null });
    await act(async () => {
      pending.reject('Could not load the speech model: Failed to create a new whisper context.');
      await stopping;
    });
    expect(await stopping).toBeNull();
    expect(flags(result)).toEqual({
      isRecording: false,
      isTranscribing: false,
      error: 'Could not load the speech model: Failed to create a new whisper context.',
    });
  });

  it.each([
    ['the native message', 'Voice capture is not running.', 'Voice capture is not running.'],
    ['nothing', undefined, 'Failed to transcribe recording.'],
  ])('a stop rejected with %s resolves null with the error set', async (_note, reason, expected) => {
    invokeMock.mockRejectedValueOnce(reason);
    const { result } = renderHook(() => useVoiceCapture());
    let text: string | null | undefined;
    await act(async () => {
      text = await result.current.stop();
    });
    expect(text).toBeNull();
    expect(flags(result)).toEqual({ isRecording: false, isTranscribing: false, error: expected });
  });

  it('keeps an earlier error through a successful stop; start clears it before the native call', async () => {
    const starting = deferred();
    invokeMock
      .mockRejectedValueOnce('Voice capture is not running.')
      .mockResolvedValueOnce('')
      .mockReturnValueOnce(starting.promise as Promise<never>);
    const { result } = renderHook(() => useVoiceCapture());
    await act(async () => {
      await result.current.stop();
    });
    await act(async () => {
      await result.current.stop();
    });
    expect(result.current.error).toBe('Voice capture is not running.');
    let started!: Promise<boolean>;
    act(() => {
      started = result.current.start();
    });
    expect(result.current.error).toBeNull();
    await act(async () => {
      starting.resolve(null);
      await started;
    });
    expect(flags(result)).toEqual({ isRecording: true, isTranscribing: false, error: null });
  });

  it('keeps start and stop the same between renders', async () => {
    invokeMock.mockResolvedValueOnce(null);
    const { result, rerender } = renderHook(() => useVoiceCapture());
    const { start, stop } = result.current;
    await act(async () => {
      await result.current.start();
    });
    rerender();
    expect(result.current.start).toBe(start);
    expect(result.current.stop).toBe(stop);
  });
});
