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

/** The list's variables for a filter, and how long to wait before sending them. */
export function entriesRequest(filter: EntriesFilter): { variables: MemoryEntriesVariables; delayMs: number } {
  const search = filter.search.trim();
  return {
    variables: { search: search || null, kind: filter.kind || null, tag: filter.tag || null, limit: ENTRIES_LIMIT },
    delayMs: search ? SEARCH_DELAY_MS : 0,
  };
}

export const hasFilter = (filter: EntriesFilter) => Boolean(filter.search.trim() || filter.kind || filter.tag);
