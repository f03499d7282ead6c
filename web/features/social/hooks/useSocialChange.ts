import { useApolloClient, type TypedDocumentNode } from '@apollo/client';
import { useCallback } from 'react';
import { describeServerError } from '@/core/data/errors';
import { useNotify } from '@/core/ui/kit/useNotify';

/**
 * The refusal inside an answer that reports its own outcome (a deletion answers `success` and a
 * message): a `success` of false is a failure even though no error came with it.
 */
const refusalIn = (data: unknown): { message?: unknown } | null => {
  for (const field of Object.values(data ?? {})) {
    if (field && typeof field === 'object' && (field as { success?: unknown }).success === false) return field;
  }
  return null;
};

/**
 * Runs a change of a post: on success shows `done` and resolves true; on failure (an error, or an
 * answer saying it did not succeed) shows the server's message, or `fallback`, and resolves false.
 * Never rejects.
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
        const refusal = refusalIn(answer.data);
        if (refusal) throw refusal;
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
