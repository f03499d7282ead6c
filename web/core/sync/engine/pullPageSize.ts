/** How many records a pull asks the server for per page. */

/**
 * Items asked for per pull page: a first sync of a large school is thousands of
 * pages at 50, each a round trip and a write. Measured on a year's attendance
 * (200,000 plain records), 1,000 a page pulls about 1.3x as fast as 500 at the
 * same peak memory. A server that hands out fewer per page is followed by its
 * cursor.
 */
export const DEFAULT_PULL_PAGE_SIZE = 1_000;
/**
 * Sealed pages gain nothing past 500 (20,000 sealed students: the same rate at
 * 500 and 1,000) while their memory grows with the page, two pages being in
 * hand at a time; so a store sealed for the session asks for at most this many.
 */
export const SEALED_PULL_PAGE_SIZE = 500;

/** The page a pull of a store asks for: the engine's size, at most `SEALED_PULL_PAGE_SIZE` when sealed. */
export function pullPageLimit(pageSize: number, sealed: boolean): number {
  return sealed ? Math.min(pageSize, SEALED_PULL_PAGE_SIZE) : pageSize;
}
