import { useCallback, useState } from 'react';
import { describeServerError } from '@/core/data/errors';
import type { OperationAnswer } from '@/core/ui/compact/kitHelpers';
import { useNotify } from '@/core/ui/kit/useNotify';

// For an answer that gave no reason of its own; the overview says its own words instead.
const FALLBACK = 'Something went wrong.';

/**
 * Runs a server change of the engagement screens: the server's message (or "Something went wrong.")
 * as an error toast and undefined on failure; the success toast when given and the data on success.
 * `busy` is true while one runs, for the screens' "Saving…" buttons.
 */
export function useEngagementRun() {
  const notify = useNotify();
  const [busy, setBusy] = useState(false);
  const run = useCallback(
    async <T>(promise: Promise<OperationAnswer<T>>, success?: string): Promise<T | undefined> => {
      setBusy(true);
      try {
        const answer = await promise;
        if (answer.errors?.length || !answer.data) {
          notify('error', describeServerError(answer, FALLBACK));
          return undefined;
        }
        if (success) notify('success', success);
        return answer.data;
      } catch (error) {
        notify('error', describeServerError(error, FALLBACK));
        return undefined;
      } finally {
        setBusy(false);
      }
    },
    [notify],
  );
  return { run, busy };
}

/** A failed load as the notice text. */
export const loadFailure = (error: unknown) => describeServerError(error, FALLBACK);
