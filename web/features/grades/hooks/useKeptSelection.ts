import { useMemo, useState } from 'react';
import { keptSelection } from '../utils/readOnlyReports';

/**
 * The selected entry of a list: the first at first, the user's choice while it stays listed, and
 * the first again when it leaves (a sync took it away, a filter left it out).
 */
export function useKeptSelection(items: ReadonlyArray<{ id: string }>): [string | null, (id: string) => void] {
  const [chosen, setChosen] = useState<string | null>(null);
  const ids = useMemo(() => items.map((item) => item.id), [items]);
  return [keptSelection(ids, chosen), setChosen];
}
