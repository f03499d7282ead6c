import type { MemoryEntryKind } from '@qen/contract';
import type { MemoryEntriesVariables } from '../api/memoryOperations';

export interface EntriesFilter {
  search: string;
  kind: MemoryEntryKind | '';
  tag: string;
}

/** A typed search waits this long after the last key before the list reloads. */
export const SEARCH_DELAY_MS = 300;
export const ENTRIES_LIMIT = 200;

/**
 * How long to wait before asking for `search`: only a search that differs from `lastSearch` (the one
 * last asked for) waits for the typing to stop; a change of kind or tag, or asking again, goes at once.
 */
export const searchDelay = (search: string | null, lastSearch: string | null) =>
  search && search !== lastSearch ? SEARCH_DELAY_MS : 0;

/** The list's variables for a filter. */
export function entriesVariables(filter: EntriesFilter): MemoryEntriesVariables {
  return {
    search: filter.search.trim() || null,
    kind: filter.kind || null,
    tag: filter.tag || null,
    limit: ENTRIES_LIMIT,
  };
}

export const hasFilter = (filter: EntriesFilter) => Boolean(filter.search.trim() || filter.kind || filter.tag);
