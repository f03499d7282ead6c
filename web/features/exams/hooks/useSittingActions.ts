import { useApolloClient, type TypedDocumentNode } from '@apollo/client';
import { useCallback, useState } from 'react';
import { useNotify } from '@/core/ui/kit/useNotify';
import type { ActionAnswer } from '../api/examMonitorOperations';
import { graphQLErrorMessage } from '../utils/examRecords';

/** The action a sitting's panel is running, or null. */
export type SittingAction = 'pause' | 'resume' | 'forceSubmit' | 'extend' | 'regrade' | 'delete' | 'override';

/**
 * Runs one action on a sitting at a time: the server's refusal or failure is an error notice and
 * changes nothing here; success is `successText` (a function of the server's message when given)
 * and then `onDone`.
 */
export function useSittingActions(onDone: () => void) {
  const client = useApolloClient();
  const notify = useNotify();
  const [running, setRunning] = useState<SittingAction | null>(null);

  const run = useCallback(
    async <Name extends string, Vars extends Record<string, unknown>>(
      action: SittingAction,
      mutation: TypedDocumentNode<{ [K in Name]: ActionAnswer }, Vars>,
      variables: Vars,
      successText: string | ((message: string | null) => string),
    ): Promise<boolean> => {
      setRunning(action);
      try {
        const { data } = await client.mutate({ mutation, variables });
        const answer = data ? (Object.values(data)[0] as ActionAnswer | undefined) : undefined;
        if (!answer?.success) {
          notify('error', answer?.message || 'The server did not accept this change.');
          return false;
        }
        notify('success', typeof successText === 'string' ? successText : successText(answer.message));
        onDone();
        return true;
      } catch (failure) {
        notify('error', graphQLErrorMessage(failure) || 'The server did not accept this change.');
        return false;
      } finally {
        setRunning(null);
      }
    },
    [client, notify, onDone],
  );

  return { running, run };
}
