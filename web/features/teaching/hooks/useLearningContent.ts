import { useApolloClient, useQuery } from '@apollo/client';
import { useCallback, useState } from 'react';
import {
  CREATE_LEARNING_CONTENT,
  DELETE_LEARNING_CONTENT,
  MY_LEARNING_CONTENT,
  REJECT_LEARNING_CONTENT,
  SET_LEARNING_CONTENT_PUBLISHED,
  SUBMIT_LEARNING_CONTENT,
  UPDATE_LEARNING_CONTENT,
} from '../api/learningContent';
import type { ContentListFilter, LearningContentInput } from '../utils/learningContent';

/** The size of one page of the list. */
export const CONTENT_PAGE = 20;

/**
 * The learning-content list of a filter, a page at a time (a cached list shows at once and is
 * refreshed), and every change to an item. Each change is followed by a new fetch of the list once
 * it succeeded; a failure is thrown to the caller. While a change of one item runs, its id is
 * `busyId`.
 */
export function useLearningContent(filter: ContentListFilter) {
  const client = useApolloClient();
  const { data, loading, error, fetchMore, refetch } = useQuery(MY_LEARNING_CONTENT, {
    variables: { limit: CONTENT_PAGE, filter },
    fetchPolicy: 'cache-and-network',
    notifyOnNetworkStatusChange: true,
  });
  const [creating, setCreating] = useState(false);
  const [updating, setUpdating] = useState(false);
  const [busyId, setBusyId] = useState<string | null>(null);
  const page = data?.myLearningContent;

  const loadMore = useCallback(async () => {
    if (!page?.hasMore || !page.nextCursor) return;
    await fetchMore({
      variables: { cursor: page.nextCursor },
      updateQuery: (previous, { fetchMoreResult }) => {
        const more = fetchMoreResult?.myLearningContent;
        if (!more) return previous;
        return {
          myLearningContent: {
            ...more,
            items: [...(previous.myLearningContent?.items ?? []), ...(more.items ?? [])],
          },
        };
      },
    });
  }, [fetchMore, page]);

  const reload = useCallback(() => void refetch({ cursor: null }).catch(() => undefined), [refetch]);

  /** Runs a change of one item with its id busy, then reads the list again. */
  const onItem = useCallback(
    async <T>(id: string, run: () => Promise<T>): Promise<T> => {
      setBusyId(id);
      try {
        const answer = await run();
        reload();
        return answer;
      } finally {
        setBusyId(null);
      }
    },
    [reload],
  );

  const createContent = useCallback(
    async (input: LearningContentInput) => {
      setCreating(true);
      try {
        const { data: answer } = await client.mutate({ mutation: CREATE_LEARNING_CONTENT, variables: { input } });
        reload();
        return answer?.createLearningContent ?? null;
      } finally {
        setCreating(false);
      }
    },
    [client, reload],
  );

  const updateContent = useCallback(
    async (id: string, input: LearningContentInput) => {
      setUpdating(true);
      try {
        const { data: answer } = await client.mutate({ mutation: UPDATE_LEARNING_CONTENT, variables: { id, input } });
        reload();
        return answer?.updateLearningContent ?? null;
      } finally {
        setUpdating(false);
      }
    },
    [client, reload],
  );

  const deleteContent = useCallback(
    (id: string) =>
      onItem(id, async () => {
        const { data: answer } = await client.mutate({ mutation: DELETE_LEARNING_CONTENT, variables: { id } });
        const result = answer?.deleteLearningContent;
        if (!result?.success) throw new Error(result?.message || 'Failed to delete content.');
        return result;
      }),
    [client, onItem],
  );

  const setPublished = useCallback(
    (id: string, isPublished: boolean) =>
      onItem(id, async () => {
        const { data: answer } = await client.mutate({
          mutation: SET_LEARNING_CONTENT_PUBLISHED,
          variables: { id, isPublished },
        });
        return answer?.setLearningContentPublished ?? null;
      }),
    [client, onItem],
  );

  const submitContent = useCallback(
    (id: string) =>
      onItem(id, async () => {
        const { data: answer } = await client.mutate({ mutation: SUBMIT_LEARNING_CONTENT, variables: { id } });
        return answer?.submitLearningContent ?? null;
      }),
    [client, onItem],
  );

  const rejectContent = useCallback(
    (id: string, note: string) =>
      onItem(id, async () => {
        const { data: answer } = await client.mutate({ mutation: REJECT_LEARNING_CONTENT, variables: { id, note } });
        return answer?.rejectLearningContent ?? null;
      }),
    [client, onItem],
  );

  return {
    items: page?.items ?? [],
    hasMore: Boolean(page?.hasMore),
    loading,
    error,
    loadMore,
    refetch: reload,
    createContent,
    updateContent,
    deleteContent,
    setPublished,
    submitContent,
    rejectContent,
    creating,
    updating,
    busyId,
  };
}
