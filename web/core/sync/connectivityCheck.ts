/**
 * One connectivity check: probe two endpoints of different providers in turn.
 * Any answer counts as reachable (a no-cors answer is opaque anyway); two
 * failed checks in a row are needed to call the machine offline, so one
 * dropped probe never flips the flag.
 */
import { PROBE_URLS } from './serverSettings';

export const PROBE_TIMEOUT_MS = 4_000;
const FAILED_CHECKS_FOR_OFFLINE = 2;

/** Resolves true when the address answered in time, false otherwise; never rejects. */
export async function probe(
  url: string,
  fetchImpl: typeof fetch = fetch,
  timeoutMs = PROBE_TIMEOUT_MS,
): Promise<boolean> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    await fetchImpl(url, { method: 'HEAD', mode: 'no-cors', cache: 'no-store', signal: controller.signal });
    return true;
  } catch {
    return false;
  } finally {
    clearTimeout(timer);
  }
}

/** The answer of a check: online, offline, or nothing to change. */
export type CheckAnswer = boolean | null;

export class ConnectivityChecker {
  private inFlight = false;
  private failedChecks = 0;

  constructor(
    private readonly probeOnce: (url: string) => Promise<boolean> = (url) => probe(url),
    private readonly urls: readonly string[] = PROBE_URLS,
  ) {}

  /** Runs a check; a check asked for while one runs answers nothing. */
  async check(): Promise<CheckAnswer> {
    if (this.inFlight) return null;
    this.inFlight = true;
    try {
      for (const url of this.urls) {
        if (await this.probeOnce(url)) {
          this.failedChecks = 0;
          return true;
        }
      }
      this.failedChecks += 1;
    } catch {
      // A probe that throws instead of answering false still counts as a failure.
      this.failedChecks += 1;
    } finally {
      this.inFlight = false;
    }
    return this.failedChecks >= FAILED_CHECKS_FOR_OFFLINE ? false : null;
  }
}
