import { useCallback, useMemo, useState } from 'react';

/**
 * The record shown one at a time out of a list that syncs may change while it is open: followed by
 * its id, so a record added or removed before it does not put another one in its place. Until the
 * list holds the id (a list read a moment after the one the record was picked from), and after the
 * record has gone, the place it was opened at stands in.
 */
export function useOpenedRecord<T extends { id: string }>(records: readonly T[]) {
  const [opened, setOpened] = useState<{ id: string | null; index: number }>({ id: null, index: 0 });
  const last = Math.max(records.length - 1, 0);
  const index = useMemo(() => {
    const found = opened.id === null ? -1 : records.findIndex((r) => r.id === opened.id);
    return found >= 0 ? found : Math.min(Math.max(opened.index, 0), last);
  }, [opened, records, last]);

  const open = useCallback((id: string, fallbackIndex: number) => setOpened({ id, index: fallbackIndex }), []);
  const step = useCallback(
    (by: number) => {
      const next = Math.min(Math.max(index + by, 0), last);
      setOpened({ id: records[next]?.id ?? null, index: next });
    },
    [index, last, records],
  );
  return { record: records[index] as T | undefined, index, open, step };
}
