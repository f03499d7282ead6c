/**
 * How long a step waits for the page to show what it expects (an element, a URL, a polled value).
 * The page answers within a second on a quiet machine; on two cores beside other work, or with
 * several browsers sharing the machine, the same answer has taken many times that. A wait bounds a
 * page that has plainly stopped moving, not the machine's speed, so it is generous; a wait that
 * ends still fails saying what it was waiting for.
 */
export const PAGE_WAIT_MS = 60_000;

/** The same for a step that waits on a whole sign-in, first sync, import or export. */
export const LONG_WAIT_MS = 180_000;
