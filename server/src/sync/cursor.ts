import { badInput } from '../graphql/errors.js';
import { parsePlainJson } from '../graphql/plainInput.js';

/** Where a paged pull stands: its store, its snapshot and since times, and the last item sent. */
export interface PullCursor {
  store: string;
  snapshotMs: number;
  sinceMs: number | null;
  afterMs: number;
  afterId: string;
}

/** The opaque text form of a cursor (base64url of its JSON). */
export function encodeCursor(c: PullCursor): string {
  return Buffer.from(JSON.stringify({ v: 1, ...c })).toString('base64url');
}

/** Reads a cursor the server made for this store; anything else is a BAD_USER_INPUT error. */
export function decodeCursor(text: string, store: string): PullCursor {
  const malformed = badInput('The cursor is malformed; start the pull again without one.');
  if (text.length > 512 || !/^[A-Za-z0-9_-]+$/.test(text)) throw malformed;
  let raw: unknown;
  try {
    raw = parsePlainJson(Buffer.from(text, 'base64url').toString('utf8'), 'the cursor');
  } catch {
    throw malformed;
  }
  const c = raw as Partial<PullCursor> & { v?: unknown };
  const okNumber = (n: unknown) => typeof n === 'number' && Number.isSafeInteger(n) && n >= 0;
  if (
    !c ||
    typeof c !== 'object' ||
    c.v !== 1 ||
    typeof c.store !== 'string' ||
    !okNumber(c.snapshotMs) ||
    !okNumber(c.afterMs) ||
    typeof c.afterId !== 'string' ||
    (c.sinceMs !== null && !okNumber(c.sinceMs))
  ) {
    throw malformed;
  }
  if (c.store !== store) throw badInput(`The cursor belongs to the store "${c.store}", not "${store}".`);
  return {
    store: c.store,
    snapshotMs: c.snapshotMs!,
    sinceMs: c.sinceMs ?? null,
    afterMs: c.afterMs!,
    afterId: c.afterId,
  };
}
