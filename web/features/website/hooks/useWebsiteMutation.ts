import { useApolloClient, type TypedDocumentNode } from '@apollo/client';
import { useCallback } from 'react';
import { describeServerError } from '@/core/data/errors';
import { SOMETHING_WENT_WRONG } from '../components/WebsiteProvider';
import { useWebsite } from './useWebsite';

/**
 * Runs one of the section's server mutations: its data on success, null after showing the server's
 * own words (or "Something went wrong.") as an error toast. No success toast: the screens show the
 * change itself.
 */
export function useWebsiteMutation() {
  const client = useApolloClient();
  const { notify } = useWebsite();
  return useCallback(
    async <D, V extends Record<string, unknown>>(
      mutation: TypedDocumentNode<D, V>,
      variables: V,
    ): Promise<D | null> => {
      try {
        const answer = await client.mutate({ mutation, variables, errorPolicy: 'all' });
        if (answer.errors?.length || !answer.data) throw answer;
        return answer.data;
      } catch (error) {
        notify('error', describeServerError(error, SOMETHING_WENT_WRONG));
        return null;
      }
    },
    [client, notify],
  );
}
