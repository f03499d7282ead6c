import { useCallback } from 'react';
import { errorText } from '@/core/data/errors';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useNotify } from '@/core/ui/kit/useNotify';

interface Answer<T> {
  data?: T | null;
  errors?: ReadonlyArray<{ message?: string }>;
}

export interface HostelAction<T> {
  run: () => Promise<Answer<T>>;
  /** Shown when the failure carries no message of its own. */
  fallback: string;
  success: (data: T) => string;
  /** Pulled one after the other once the server has the change, so the local views count again. */
  stores: readonly string[];
  /** Runs as soon as the server has the change, before the pulls (closing the window, say). */
  onSuccess?: () => void;
}

/**
 * Runs one of the administrator's hostel changes on the server: the server's message (or the
 * fallback) on failure and null; on success its toast, then the named stores pulled (a failed pull
 * only leaves the lists as they were until the next sync), and the answer's data.
 */
export function useHostelAction() {
  const engine = useSyncEngine();
  const notify = useNotify();
  return useCallback(
    async <T>({ run, fallback, success, stores, onSuccess }: HostelAction<T>): Promise<T | null> => {
      let answer: Answer<T>;
      try {
        answer = (await run()) ?? {};
      } catch (error) {
        notify('error', errorText(error, fallback));
        return null;
      }
      const refused = answer.errors?.find((e) => e?.message)?.message;
      if (refused || !answer.data) {
        notify('error', refused ?? fallback);
        return null;
      }
      notify('success', success(answer.data));
      onSuccess?.();
      for (const store of stores) await engine.syncOne(store).catch(() => undefined);
      return answer.data;
    },
    [engine, notify],
  );
}
