/** The difference between the server's clock and ours, measured on HTTP answers. */

/** Differences under two minutes are noise (network time, second-precision headers). */
export const CLOCK_TOLERANCE_MS = 120_000;

export class ServerClock {
  /** Server time minus local time, in milliseconds. */
  offsetMs = 0;

  constructor(private readonly now: () => number = Date.now) {}

  /** Takes the answer's "date" header; a missing or unreadable one keeps the last offset. */
  record(dateHeader: string | null | undefined): void {
    if (!dateHeader) return;
    const serverTime = Date.parse(dateHeader);
    if (Number.isNaN(serverTime)) return;
    const difference = serverTime - this.now();
    this.offsetMs = Math.abs(difference) < CLOCK_TOLERANCE_MS ? 0 : difference;
  }
}

export const serverClock = new ServerClock();

/** Server time minus local time; 0 while they agree within two minutes. */
export let serverClockOffsetMs = 0;

/** Records an answer's date on the page's clock and publishes the offset. */
export function recordServerDate(dateHeader: string | null | undefined): void {
  serverClock.record(dateHeader);
  serverClockOffsetMs = serverClock.offsetMs;
}
