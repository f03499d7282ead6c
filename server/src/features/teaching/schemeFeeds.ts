/** The live feeds of a scheme and of its weeks, for those who may read the scheme. */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { forbidden } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { SCHEME_WEEKS, SCHEMES } from '../exams/index.js';
import { liveRecord } from './teachingRecords.js';
import { mayRead, schemeOfSchool, schemeOut, weekOut, weeksOfScheme } from './schemeRecords.js';

/**
 * A feed of values made from the school's change announcements: after each announcement that
 * names one of `collections`, `next` answers what to send (nothing, or several values).
 */
function feedOf<T>(
  source: AsyncIterableIterator<{ collections: string[] }>,
  collections: string[],
  next: () => T[],
): AsyncIterableIterator<T> {
  const queued: T[] = [];
  const iterator: AsyncIterableIterator<T> = {
    async next(): Promise<IteratorResult<T>> {
      while (queued.length === 0) {
        const event = await source.next();
        if (event.done) return { value: undefined, done: true };
        if (event.value.collections.some((c) => collections.includes(c))) queued.push(...next());
      }
      return { value: queued.shift()!, done: false };
    },
    return: async () => {
      await source.return?.();
      return { value: undefined, done: true };
    },
    [Symbol.asyncIterator]() {
      return iterator;
    },
  };
  return iterator;
}

/** Refuses a subscriber who may not read the scheme; answers the scheme. */
function followed(ctx: Context, schemeId: string): { identity: Identity; scheme: StoredRecord } {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const scheme = schemeOfSchool(ctx.services.storage, identity, schemeId);
  if (!mayRead(ctx.services.storage, identity, scheme)) throw forbidden('You may not follow this scheme of work.');
  return { identity, scheme };
}

export function schemeFeed(ctx: Context, schemeId: string) {
  const { identity } = followed(ctx, schemeId);
  const { storage, bus } = ctx.services;
  let last = JSON.stringify(schemeOut(storage, schemeOfSchool(storage, identity, schemeId)));
  return feedOf(bus.subscribe(identity.schoolId), [SCHEMES, SCHEME_WEEKS], () => {
    const scheme = liveRecord(storage, SCHEMES, identity.schoolId, schemeId);
    if (!scheme) return [];
    const out = schemeOut(storage, scheme);
    const text = JSON.stringify(out);
    if (text === last) return [];
    last = text;
    return [out];
  });
}

export function weekFeed(ctx: Context, schemeId: string) {
  const { identity } = followed(ctx, schemeId);
  const { storage, bus } = ctx.services;
  const seen = new Map(weeksOfScheme(storage, identity.schoolId, schemeId).map((w) => [w.id, w.updatedMs]));
  return feedOf(bus.subscribe(identity.schoolId), [SCHEME_WEEKS], () =>
    weeksOfScheme(storage, identity.schoolId, schemeId).flatMap((w) => {
      if (seen.get(w.id) === w.updatedMs) return [];
      seen.set(w.id, w.updatedMs);
      return [weekOut(w)];
    }),
  );
}
