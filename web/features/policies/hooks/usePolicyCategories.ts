import { useApolloClient, useQuery, type DocumentNode } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { useNotify } from '@/core/ui/kit/useNotify';
import { POLICY_CATEGORIES } from '../api/policies';
import type { PolicyCategory } from '../utils/policies';

/**
 * The school's policy categories, hidden ones included, from the cache and then the server. The
 * list kept is the last one received, from the query or from any category change; a failed change
 * shows the server's message (or the given fallback) and leaves the list as it was.
 */
export function usePolicyCategories() {
  const client = useApolloClient();
  const notify = useNotify();
  const query = useQuery<{ policyCategories: PolicyCategory[] }>(POLICY_CATEGORIES, {
    variables: { includeHidden: true },
    fetchPolicy: 'cache-and-network',
  });
  const [categories, setCategories] = useState<PolicyCategory[]>([]);
  useEffect(() => {
    if (query.data?.policyCategories) setCategories(query.data.policyCategories);
  }, [query.data]);

  const change = useCallback(
    async (mutation: DocumentNode, variables: Record<string, unknown>, fallback: string): Promise<boolean> => {
      try {
        const { data } = await client.mutate<Record<string, PolicyCategory[]>>({ mutation, variables });
        const list = data && Object.values(data)[0];
        if (!Array.isArray(list)) throw new Error(fallback);
        setCategories(list);
        return true;
      } catch (error) {
        notify('error', errorText(error, fallback));
        return false;
      }
    },
    [client, notify],
  );

  return { categories, loading: query.loading && categories.length === 0, change };
}
