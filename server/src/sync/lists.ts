import { requireIdentity, type Context } from '../graphql/context.js';
import { badInput, forbidden } from '../graphql/errors.js';
import { equalityFilters, toItem } from './records.js';
import { mayList, STORES } from './stores.js';

export interface ListPage {
  items: Array<Record<string, unknown>>;
  total: number;
  page: number;
  limit: number;
  hasMore: boolean;
}

/**
 * One page of a store's live records for the caller's school: `page` (from 1) and `limit` (at
 * most 100) choose the page, every other scalar key of the input filters by equality.
 * Throws FORBIDDEN for a role that does not read the store, BAD_USER_INPUT for a bad page.
 */
export function listRecords(ctx: Context, storeName: string, input: unknown): ListPage {
  const identity = requireIdentity(ctx);
  if (!mayList(identity.role, storeName)) throw forbidden('Your account may not read this list.');
  const store = STORES.get(storeName)!;
  const args = (input ?? {}) as Record<string, unknown>;
  if (typeof args !== 'object' || Array.isArray(args)) throw badInput('input must be an object.');
  const limit = args.limit == null ? 50 : Number(args.limit);
  const page = args.page == null ? 1 : Number(args.page);
  if (!Number.isInteger(limit) || limit < 1) throw badInput('limit must be a positive whole number.');
  if (!Number.isInteger(page) || page < 1) throw badInput('page must be a positive whole number.');
  const size = Math.min(limit, 100);
  // A list shows no more than a pull of the same store would: an area's narrowing applies here too.
  const narrowed = ctx.services.pushRules.get(store.store)?.pullScope?.(identity, ctx.services.storage) ?? null;
  // A narrowing a list cannot express (ids, references, an inequality) shows nothing rather than too much.
  const narrowing = narrowed?.where ?? [];
  if (narrowed?.ids || narrowed?.references || narrowing.some((w) => w.op))
    return { items: [], total: 0, page, limit: size, hasMore: false };
  const { items, total } = ctx.services.storage.listLive({
    collection: store.collection,
    schoolId: identity.schoolId,
    where: [
      ...equalityFilters(args, ['limit', 'page', 'search', 'sort', 'orderBy']),
      // A teacher reads no other teacher's record, as in the pulls.
      ...(identity.role === 'teacher' && store.store === 'teachers'
        ? [{ paths: ['$.id'], value: identity.userId }]
        : []),
      ...narrowing.map(({ paths, value }) => ({ paths, value })),
    ],
    offset: (page - 1) * size,
    limit: size,
  });
  return { items: items.map(toItem), total, page, limit: size, hasMore: page * size < total };
}
