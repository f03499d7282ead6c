import { describe, expect, it } from 'vitest';
import { getCurrentLocation } from './getCurrentLocation';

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

  it.each<[string, unknown, RegExp]>([
    ['code 1', { code: 1, message: 'denied' }, /^Location access was blocked\./],
    ['code 2', { code: 2 }, /^Windows couldn't find this computer's location\./],
    ['code 3', { code: 3 }, /^Finding your location took too long\. Try again\.$/],
    ['another code with a message', { code: 9, message: 'Sensor failed' }, /^Sensor failed$/],
    ['an error without a code or message', {}, /^Couldn't get your location\.$/],
    ['no error object at all', null, /^Couldn't get your location\.$/],
  ])('resolves with a message for %s', async (_case, failure, message) => {
    const { service } = fakeGeolocation((_ok, fail) => fail(failure as GeolocationPositionError));
    const result = await getCurrentLocation({ geolocation: service });
    expect(result.location).toBeNull();
    expect(result.error).toMatch(message);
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
