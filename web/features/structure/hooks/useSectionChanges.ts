/**
 * Runs the class list's changes: a loading toast with the change's own text, the screen busy while
 * it runs, then the error (thrown, or the first GraphQL error) or the answer. After a change the
 * sections, and the teachers when a class teacher changed, are pulled and read again.
 */
import { useApolloClient, type TypedDocumentNode } from '@apollo/client';
import { useCallback, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useNotify } from '@/core/ui/kit/useNotify';

export interface ChangeOutcome<TData> {
  data: TData | null;
  error: string | null;
}

export function useSectionChanges(reloadSections: () => unknown, reloadTeachers: () => unknown) {
  const client = useApolloClient();
  const engine = useSyncEngine();
  const notify = useNotify();
  const [busy, setBusy] = useState(false);

  const run = useCallback(
    async <TData, TVars extends Record<string, unknown>>(
      loadingText: string,
      mutation: TypedDocumentNode<TData, TVars>,
      variables: TVars,
    ): Promise<ChangeOutcome<TData>> => {
      notify('loading', loadingText);
      setBusy(true);
      try {
        const result = await client.mutate({ mutation, variables, errorPolicy: 'all' });
        const error = result.errors?.[0]?.message ?? null;
        return { data: (result.data ?? null) as TData | null, error };
      } catch (thrown) {
        return { data: null, error: errorText(thrown, '') || null };
      } finally {
        setBusy(false);
      }
    },
    [client, notify],
  );

  const pull = useCallback(
    async (store: 'class_sections' | 'teachers', reload: () => unknown) => {
      try {
        await engine.syncOne(store);
      } catch (error) {
        console.error(`[Classes] ${store} sync failed:`, errorText(error));
      }
      await reload();
    },
    [engine],
  );

  /** Pulls and re-reads the sections, and the teachers too when a class teacher changed. */
  const refresh = useCallback(
    async (teachersChanged = false) => {
      await pull('class_sections', reloadSections);
      if (teachersChanged) await pull('teachers', reloadTeachers);
    },
    [pull, reloadSections, reloadTeachers],
  );

  return { run, refresh, busy, notify };
}
