export interface LocationFix {
  latitude: number;
  longitude: number;
  /** How far off the fix may be, in metres, when the platform says. */
  accuracy?: number;
}

export type LocationResult = { location: LocationFix; error: null } | { location: null; error: string };

/** The desktop system the page runs on, as far as the web view tells; null when it does not. */
export type DesktopSystem = 'Windows' | 'macOS' | 'Linux' | null;

/** The system named by a user-agent text (the web view's own by default). */
export function desktopSystem(userAgent: string = globalThis.navigator?.userAgent ?? ''): DesktopSystem {
  if (/Windows/i.test(userAgent)) return 'Windows';
  if (/Mac OS X|Macintosh/i.test(userAgent)) return 'macOS';
  if (/Linux|X11|CrOS/i.test(userAgent)) return 'Linux';
  return null;
}

/** The messages of the platform's failure codes, in the words of the system the user has. */
function failureMessages(system: DesktopSystem): Record<number, string> {
  const timeout = 'Finding your location took too long. Try again.';
  if (system === 'Windows') {
    return {
      1: 'Location access was blocked. Allow it in Windows Settings → Privacy & security → Location (turn on Location services and let desktop apps use your location), then try again.',
      2: "Windows couldn't find this computer's location. Turn on Location services in Windows Settings → Privacy & security → Location, and make sure Wi-Fi is on.",
      3: timeout,
    };
  }
  // Linux desktops answer through the GeoClue service; many run without it.
  const service = system === 'Linux' ? 'the location service (GeoClue)' : 'location services';
  return {
    1: `Location access was blocked. Allow this app to use your location in your system's privacy settings, then try again.`,
    2: `This computer's location couldn't be found. Turn on ${service} in your system's settings, and make sure Wi-Fi is on.`,
    3: timeout,
  };
}

/** How long after the platform's own timeout a silent service is given up: the timeout counts only once asking is allowed. */
export const LOCATION_SILENCE_GRACE_MS = 5_000;

/** The message when no location service answered at all within the bound. */
export function noLocationAnswerText(boundMs: number): string {
  const seconds = Math.round(boundMs / 1_000);
  return `No location service answered within ${seconds} seconds, so your location is unknown. Turn on location services on this computer, or sign in from the QEN mobile app.`;
}

function failureText(failure: unknown, system: DesktopSystem): string {
  const { code, message } = (failure ?? {}) as { code?: unknown; message?: unknown };
  const messages = failureMessages(system);
  if (typeof code === 'number' && messages[code]) return messages[code];
  return typeof message === 'string' && message ? message : "Couldn't get your location.";
}

/**
 * One position fix from the platform. Always resolves: a failure comes back as a message for the user,
 * so callers never need a catch. A service that never answers (none installed, a permission prompt
 * nobody sees) is given up `LOCATION_SILENCE_GRACE_MS` after the timeout, with its own message.
 */
export function getCurrentLocation(
  options: {
    timeout?: number;
    /** The platform's service unless given (tests pass a fake, or null). */ geolocation?: Geolocation | null;
    /** The system the messages speak of; the web view's own unless given. */ system?: DesktopSystem;
  } = {},
): Promise<LocationResult> {
  const { timeout = 10_000 } = options;
  const system = 'system' in options ? (options.system ?? null) : desktopSystem();
  const geolocation = 'geolocation' in options ? options.geolocation : globalThis.navigator?.geolocation;
  if (!geolocation) return Promise.resolve({ location: null, error: "Location isn't available on this computer." });
  return new Promise((resolve) => {
    const bound = timeout + LOCATION_SILENCE_GRACE_MS;
    const silence = setTimeout(() => resolve({ location: null, error: noLocationAnswerText(bound) }), bound);
    const settle = (result: LocationResult) => {
      clearTimeout(silence);
      resolve(result);
    };
    try {
      geolocation.getCurrentPosition(
        (position) =>
          settle({
            location: {
              latitude: position.coords.latitude,
              longitude: position.coords.longitude,
              ...(Number.isFinite(position.coords.accuracy) ? { accuracy: position.coords.accuracy } : {}),
            },
            error: null,
          }),
        (failure) => settle({ location: null, error: failureText(failure, system) }),
        { enableHighAccuracy: true, timeout, maximumAge: 60_000 },
      );
    } catch (failure) {
      settle({ location: null, error: failureText(failure, system) });
    }
  });
}
