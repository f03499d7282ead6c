import { describe, expect, it, vi } from 'vitest';
import {
  desktopSystem,
  getCurrentLocation,
  LOCATION_SILENCE_GRACE_MS,
  noLocationAnswerText,
  type DesktopSystem,
} from './getCurrentLocation';

/** A geolocation service that answers every request with `answer`. */
function fakeGeolocation(answer: (ok: PositionCallback, fail: PositionErrorCallback) => void) {
  const calls: Array<PositionOptions | undefined> = [];
  const service = {
    getCurrentPosition: (ok: PositionCallback, fail?: PositionErrorCallback | null, options?: PositionOptions) => {
      calls.push(options);
      answer(ok, fail!);
    },
  } as unknown as Geolocation;
  return { service, calls };
}

describe('getCurrentLocation', () => {
  it('resolves with the fix, asking once with high accuracy, the timeout and a minute-old cache', async () => {
    const { service, calls } = fakeGeolocation((ok) =>
      ok({ coords: { latitude: 6.5, longitude: 3.35 } } as GeolocationPosition),
    );
    expect(await getCurrentLocation({ timeout: 5000, geolocation: service })).toEqual({
      location: { latitude: 6.5, longitude: 3.35 },
      error: null,
    });
    expect(calls).toEqual([{ enableHighAccuracy: true, timeout: 5000, maximumAge: 60_000 }]);
  });

  it('carries the accuracy the platform gives, in metres', async () => {
    const { service } = fakeGeolocation((ok) =>
      ok({ coords: { latitude: 6.5, longitude: 3.35, accuracy: 1200 } } as GeolocationPosition),
    );
    expect((await getCurrentLocation({ geolocation: service })).location).toEqual({
      latitude: 6.5,
      longitude: 3.35,
      accuracy: 1200,
    });
  });

  it.each<[string, DesktopSystem, unknown, RegExp]>([
    [
      'code 1 on Windows',
      'Windows',
      { code: 1, message: 'denied' },
      /^Location access was blocked\. Allow it in Windows Settings/,
    ],
    ['code 2 on Windows', 'Windows', { code: 2 }, /^Windows couldn't find this computer's location\./],
    [
      'code 1 on Linux',
      'Linux',
      { code: 1 },
      /^Location access was blocked\. Allow this app to use your location in your system's/,
    ],
    [
      'code 2 on Linux',
      'Linux',
      { code: 2 },
      /^This computer's location couldn't be found\. Turn on the location service \(GeoClue\)/,
    ],
    [
      'code 2 on an unknown system',
      null,
      { code: 2 },
      /^This computer's location couldn't be found\. Turn on location services/,
    ],
    ['code 3', 'Linux', { code: 3 }, /^Finding your location took too long\. Try again\.$/],
    ['another code with a message', 'Windows', { code: 9, message: 'Sensor failed' }, /^Sensor failed$/],
    ['an error without a code or message', 'Linux', {}, /^Couldn't get your location\.$/],
    ['no error object at all', null, null, /^Couldn't get your location\.$/],
  ])('resolves with a message for %s', async (_case, system, failure, message) => {
    const { service } = fakeGeolocation((_ok, fail) => fail(failure as GeolocationPositionError));
    const result = await getCurrentLocation({ geolocation: service, system });
    expect(result.location).toBeNull();
    expect(result.error).toMatch(message);
    if (system !== 'Windows') expect(result.error).not.toMatch(/Windows/);
  });

  it('gives up a service that never answers, with its own message, once the bound has passed', async () => {
    vi.useFakeTimers();
    try {
      const { service } = fakeGeolocation(() => {});
      const pending = getCurrentLocation({ timeout: 10_000, geolocation: service, system: 'Linux' });
      let settled = false;
      void pending.then(() => (settled = true));
      await vi.advanceTimersByTimeAsync(10_000 + LOCATION_SILENCE_GRACE_MS - 1);
      expect(settled).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
      expect(await pending).toEqual({ location: null, error: noLocationAnswerText(15_000) });
      expect(noLocationAnswerText(15_000)).toMatch(/^No location service answered within 15 seconds/);
    } finally {
      vi.useRealTimers();
    }
  });

  it.each<[string, string, DesktopSystem]>([
    [
      'WebKitGTK on Linux',
      'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/16.0 Safari/605.1.15',
      'Linux',
    ],
    ['a Windows web view', 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Edg/120.0', 'Windows'],
    ['a Mac', 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15', 'macOS'],
    ['Node', 'Node.js/20', null],
  ])('names the system of %s', (_case, userAgent, system) => {
    expect(desktopSystem(userAgent)).toBe(system);
  });

  it('resolves even when the service throws', async () => {
    const { service } = fakeGeolocation(() => {
      throw new Error('Not allowed here');
    });
    expect(await getCurrentLocation({ geolocation: service })).toEqual({ location: null, error: 'Not allowed here' });
  });

  it('says so at once without a geolocation service', async () => {
    expect(await getCurrentLocation({ geolocation: null })).toEqual({
      location: null,
      error: "Location isn't available on this computer.",
    });
  });
});
