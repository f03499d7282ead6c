/**
 * How long a test waits for what it expects to appear (a rendered text, a call, a bridge answer).
 * It takes milliseconds on a quiet machine; on two cores beside the other suites, a render behind a
 * round trip through the real bridge has taken many seconds. The bound is on a page that has
 * plainly stopped moving, not on the machine's speed; a wait that ends still says what it awaited.
 */
export const PAGE_WAIT_MS = 30_000;
