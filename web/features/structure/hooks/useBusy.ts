import { useCallback, useState } from 'react';

/** A busy flag held while one piece of work runs; buttons are disabled meanwhile. */
export function useBusy() {
  const [busy, setBusy] = useState(false);
  const run = useCallback(async <T>(work: () => Promise<T>): Promise<T> => {
    setBusy(true);
    try {
      return await work();
    } finally {
      setBusy(false);
    }
  }, []);
  return { busy, run };
}
