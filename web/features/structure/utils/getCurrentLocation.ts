export interface LocationFix {
  latitude: number;
  longitude: number;
  /** How far off the fix may be, in metres, when the platform says. */
  accuracy?: number;
}

export type LocationResult = { location: LocationFix; error: null } | { location: null; error: string };

const MESSAGES: Record<number, string> = {
  1: 'Location access was blocked. Allow it in Windows Settings → Privacy & security → Location (turn on Location services and let desktop apps use your location), then try again.',
  2: "Windows couldn't find this computer's location. Turn on Location services in Windows Settings → Privacy & security → Location, and make sure Wi-Fi is on.",
  3: 'Finding your location took too long. Try again.',
};

function failureText(failure: unknown): string {
  const { code, message } = (failure ?? {}) as { code?: unknown; message?: unknown };
  if (typeof code === 'number' && MESSAGES[code]) return MESSAGES[code];
  return typeof message === 'string' && message ? message : "Couldn't get your location.";
}

/**
 * One position fix from the platform. Always resolves: a failure comes back as a message for the user,
 * so callers never need a catch.
 */
export function getCurrentLocation(
  options: {
    timeout?: number;
    /** The platform's service unless given (tests pass a fake, or null). */ geolocation?: Geolocation | null;
  } = {},
): Promise<LocationResult> {
  const { timeout = 10_000 } = options;
  const geolocation = 'geolocation' in options ? options.geolocation : globalThis.navigator?.geolocation;
  if (!geolocation) return Promise.resolve({ location: null, error: "Location isn't available on this computer." });
  return new Promise((resolve) => {
    try {
      geolocation.getCurrentPosition(
        (position) =>
          resolve({
            location: {
              latitude: position.coords.latitude,
              longitude: position.coords.longitude,
              ...(Number.isFinite(position.coords.accuracy) ? { accuracy: position.coords.accuracy } : {}),
            },
            error: null,
          }),
        (failure) => resolve({ location: null, error: failureText(failure) }),
        { enableHighAccuracy: true, timeout, maximumAge: 60_000 },
      );
    } catch (failure) {
      resolve({ location: null, error: failureText(failure) });
    }
  });
}
