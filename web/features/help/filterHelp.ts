import type { HelpEntry } from './helpTypes';

export interface HelpGroup {
  category: string;
  entries: HelpEntry[];
}

/** The entries shown for a topic and query, grouped by category in the order their first shown entry stands. */
export function filterHelp(entries: readonly HelpEntry[], topic: string, query: string): HelpGroup[] {
  const needle = query.trim().toLowerCase();
  const shown = entries.filter((e) => {
    if (topic !== 'all' && e.category !== topic) return false;
    if (!needle) return true;
    return (
      e.q.toLowerCase().includes(needle) ||
      e.a.toLowerCase().includes(needle) ||
      (e.steps ?? []).some((s) => s.toLowerCase().includes(needle))
    );
  });
  const groups = new Map<string, HelpEntry[]>();
  for (const e of shown) {
    const group = groups.get(e.category);
    if (group) group.push(e);
    else groups.set(e.category, [e]);
  }
  return [...groups].map(([category, list]) => ({ category, entries: list }));
}

/** Entries per topic over the whole list, "all" counting every entry. */
export function topicCounts(entries: readonly HelpEntry[]): Record<string, number> {
  const counts: Record<string, number> = { all: entries.length };
  for (const e of entries) counts[e.category] = (counts[e.category] ?? 0) + 1;
  return counts;
}
