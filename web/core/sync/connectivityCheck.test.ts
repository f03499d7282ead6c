import { describe, expect, it, vi } from 'vitest';
import { ConnectivityChecker, probe } from './connectivityCheck';

/** A checker whose probes answer from a script: one entry per probe, in order. */
function scripted(...answers: Array<boolean | 'throw'>) {
  const calls: string[] = [];
  const checker = new ConnectivityChecker(
    async (url) => {
      calls.push(url);
      const answer = answers.shift();
      if (answer === 'throw') throw new Error('probe broke');
      return answer ?? false;
    },
    ['https://a.example', 'https://b.example'],
  );
  return { checker, calls };
}

describe('connectivity check', () => {
  it('is online when the second endpoint answers after the first failed', async () => {
    const { checker, calls } = scripted(false, true);
    expect(await checker.check()).toBe(true);
    expect(calls).toEqual(['https://a.example', 'https://b.example']);
  });

  it.each<[string, Array<boolean | 'throw'>, Array<boolean | null>]>([
    ['one failed check changes nothing, the second turns offline', [false, false, false, false], [null, false]],
    ['a success in between resets the count', [false, false, true, false, false], [null, true, null]],
    ['a probe that throws counts as a failure', ['throw', 'throw'], [null, false]],
  ])('%s', async (_name, answers, expected) => {
    const { checker } = scripted(...answers);
    const results = [];
    for (let i = 0; i < expected.length; i += 1) results.push(await checker.check());
    expect(results).toEqual(expected);
  });

  it('answers nothing to a check asked for while one runs', async () => {
    let release!: (v: boolean) => void;
    const checker = new ConnectivityChecker(
      () => new Promise<boolean>((resolve) => (release = resolve)),
      ['https://a.example'],
    );
    const first = checker.check();
    expect(await checker.check()).toBeNull();
    release(true);
    expect(await first).toBe(true);
  });
});

describe('probe', () => {
  it('sends an uncached no-cors HEAD and counts any answer as reachable', async () => {
    const fetchImpl = vi.fn(async () => new Response(null, { status: 503 }));
    expect(await probe('https://a.example', fetchImpl as unknown as typeof fetch)).toBe(true);
    expect(fetchImpl).toHaveBeenCalledWith(
      'https://a.example',
      expect.objectContaining({ method: 'HEAD', mode: 'no-cors', cache: 'no-store' }),
    );
  });

  it('abandons a hanging probe after its time-out', async () => {
    vi.useFakeTimers();
    const fetchImpl = (_url: string, init?: RequestInit) =>
      new Promise<Response>((_, reject) => init?.signal?.addEventListener('abort', () => reject(new Error('aborted'))));
    const answer = probe('https://a.example', fetchImpl as typeof fetch);
    await vi.advanceTimersByTimeAsync(4_000);
    expect(await answer).toBe(false);
    vi.useRealTimers();
  });
});
