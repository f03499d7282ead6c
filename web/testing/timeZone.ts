import { afterAll, beforeAll } from 'vitest';

/** Runs the enclosing describe block's tests with the computer's time zone set to `zone`. */
export function useTimeZone(zone: string): void {
  const previous = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = zone;
  });
  afterAll(() => {
    process.env.TZ = previous;
  });
}
