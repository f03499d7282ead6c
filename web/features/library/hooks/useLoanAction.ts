import { useCallback } from 'react';
import { failureMessage, type OperationAnswer } from '@/core/ui/compact/kitHelpers';
import { useNotify } from '@/core/ui/kit/useNotify';

/**
 * Runs a loan or a return on the server: a refusal shows the server's message (else `fallback`)
 * and answers false; success runs `after` (fetching the loans again) before its toast, so the
 * lists already show the change when the toast says it happened.
 */
export function useLoanAction(after: () => Promise<unknown>) {
  const notify = useNotify();
  return useCallback(
    async (send: () => Promise<OperationAnswer<unknown>>, fallback: string, successMessage: string) => {
      let answer: OperationAnswer<unknown> & { error?: unknown };
      try {
        answer = (await send()) ?? {};
      } catch (error) {
        answer = { error: error ?? new Error(fallback) };
      }
      if (answer.error || answer.errors?.length) {
        notify('error', failureMessage(answer) || fallback);
        return false;
      }
      await after();
      notify('success', successMessage);
      return true;
    },
    [after, notify],
  );
}
