import { useApolloClient, type TypedDocumentNode } from '@apollo/client';
import { useCallback } from 'react';
import { describeServerError } from '@/core/data/errors';
import { useNotify } from '@/core/ui/kit/useNotify';

/**
 * Runs a change of a post: on success shows `done` and resolves true; on failure shows the server's
 * message, or `fallback`, and resolves false. Never rejects.
 */
export function useSocialChange() {
  const client = useApolloClient();
  const notify = useNotify();
  return useCallback(
    async <D, V extends Record<string, unknown>>(
      mutation: TypedDocumentNode<D, V>,
      variables: V,
      done: string,
      fallback: string,
    ) => {
      try {
        const answer = await client.mutate({ mutation, variables, errorPolicy: 'all' });
        if (answer.errors?.length) throw answer;
        notify('success', done);
        return true;
      } catch (error) {
        notify('error', describeServerError(error, fallback));
        return false;
      }
    },
    [client, notify],
  );
}
