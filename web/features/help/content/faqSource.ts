import type { HelpEntry } from '../helpTypes';

/** An entry as written: question, answer and optional steps. */
export type FaqSource = readonly [q: string, a: string, steps?: readonly string[]];

/** Numbers the entries in list order, topic by topic in the order given. */
export function buildFaq(
  sections: ReadonlyArray<readonly [category: string, entries: readonly FaqSource[]]>,
): HelpEntry[] {
  let id = 0;
  return sections.flatMap(([category, entries]) =>
    entries.map(([q, a, steps]) => ({ id: ++id, category, q, a, ...(steps ? { steps: [...steps] } : {}) })),
  );
}
