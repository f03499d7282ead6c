import { useApolloClient, useSubscription } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { GET_SCHEME_OF_WORK, ON_SCHEME_OF_WORK_UPDATED, ON_SCHEME_OF_WORK_WEEK_UPDATED } from '../api/schemeOfWork';
import {
  APPROVE_SCHEME_OF_WORK,
  APPROVE_SCHEMES_OF_WORK,
  GET_SCHEME_OF_WORK_WEEKS,
  GET_SCHEME_OF_WORKS,
  REQUEST_SCHEME_OF_WORK_REVISION,
  type BulkApproval,
} from '../api/schemeReview';
import type { SchemeOfWork } from '../utils/schemeOfWork';
import type { ReviewWeek, SchemeSummary } from '../utils/schemeReview';

export const QUEUE_LIMIT = 50;
export const WEEK_LIMIT = 100;

/**
 * The review dashboard's data: the queue of schemes awaiting approval, the open scheme and its
 * weeks (kept current by the two live feeds), and the approvals and revision requests. Loads that
 * fail leave what was there; action failures are thrown to the caller.
 */
export function useSchemeOfWorkReview() {
  const client = useApolloClient();
  const [queue, setQueue] = useState<SchemeSummary[]>([]);
  const [queueLoading, setQueueLoading] = useState(false);
  const [activeScheme, setActiveScheme] = useState<SchemeOfWork | null>(null);
  const [weeks, setWeeks] = useState<ReviewWeek[]>([]);
  const [weeksLoading, setWeeksLoading] = useState(false);
  const [approving, setApproving] = useState(false);
  const [bulkApproving, setBulkApproving] = useState(false);
  const [requestingRevision, setRequestingRevision] = useState(false);
  const schemeId = activeScheme?.id ?? null;

  const loadQueue = useCallback(async () => {
    setQueueLoading(true);
    try {
      const { data } = await client.query({
        query: GET_SCHEME_OF_WORKS,
        variables: { input: { status: 'PENDING_ADMIN_APPROVAL', limit: QUEUE_LIMIT } },
        fetchPolicy: 'network-only',
      });
      setQueue(data?.schemeOfWorks?.items ?? []);
    } catch {
      // The queue stays as it was.
    } finally {
      setQueueLoading(false);
    }
  }, [client]);

  useEffect(() => {
    void loadQueue();
  }, [loadQueue]);

  const openScheme = useCallback(
    async (id: string) => {
      try {
        const { data } = await client.query({
          query: GET_SCHEME_OF_WORK,
          variables: { id },
          fetchPolicy: 'network-only',
        });
        setActiveScheme(data?.schemeOfWork ?? null);
      } catch {
        // The open scheme stays as it was.
      }
    },
    [client],
  );

  const closeScheme = useCallback(() => {
    setActiveScheme(null);
    setWeeks([]);
  }, []);

  useEffect(() => {
    if (!schemeId) return;
    let current = true;
    setWeeks([]);
    setWeeksLoading(true);
    client
      .query({
        query: GET_SCHEME_OF_WORK_WEEKS,
        variables: { input: { schemeOfWork: schemeId, limit: WEEK_LIMIT } },
        fetchPolicy: 'network-only',
      })
      .then(({ data }) => {
        if (current) setWeeks(data?.schemeOfWorkWeeks?.items ?? []);
      })
      .catch(() => undefined)
      .finally(() => {
        if (current) setWeeksLoading(false);
      });
    return () => {
      current = false;
    };
  }, [client, schemeId]);

  useSubscription(ON_SCHEME_OF_WORK_UPDATED, {
    variables: { schemeOfWorkId: schemeId ?? '' },
    skip: !schemeId,
    onData: ({ data }) => {
      const next = data.data?.schemeOfWorkUpdated;
      if (next) setActiveScheme((open) => (open && open.id === next.id ? next : open));
    },
  });
  useSubscription(ON_SCHEME_OF_WORK_WEEK_UPDATED, {
    variables: { schemeOfWorkId: schemeId ?? '' },
    skip: !schemeId,
    onData: ({ data }) => {
      const week = data.data?.schemeOfWorkWeekUpdated;
      if (!week) return;
      setWeeks((list) =>
        list.some((w) => w.id === week.id) ? list.map((w) => (w.id === week.id ? week : w)) : [...list, week],
      );
    },
  });

  /** A scheme an action answered: it is the open one, and it has left the queue, which is read again. */
  const schemeMoved = useCallback(
    (scheme: SchemeOfWork | null) => {
      if (!scheme) return null;
      setActiveScheme(scheme);
      setQueue((list) => list.filter((s) => s.id !== scheme.id));
      void loadQueue();
      return scheme;
    },
    [loadQueue],
  );

  const approveScheme = useCallback(async () => {
    if (!activeScheme) return null;
    setApproving(true);
    try {
      const { data } = await client.mutate({ mutation: APPROVE_SCHEME_OF_WORK, variables: { id: activeScheme.id } });
      return schemeMoved(data?.approveSchemeOfWork ?? null);
    } finally {
      setApproving(false);
    }
  }, [client, activeScheme, schemeMoved]);

  const approveSchemes = useCallback(
    async (ids: string[]): Promise<BulkApproval> => {
      if (ids.length === 0) return { approved: [], failed: [] };
      setBulkApproving(true);
      try {
        const { data } = await client.mutate({ mutation: APPROVE_SCHEMES_OF_WORK, variables: { ids } });
        const approved = data?.approveSchemesOfWork?.approved ?? [];
        const failed = data?.approveSchemesOfWork?.failed ?? [];
        const done = new Set(approved.map((s) => s.id));
        setQueue((list) => list.filter((s) => !done.has(s.id)));
        setActiveScheme((open) => (open && done.has(open.id) ? { ...open, status: 'APPROVED' } : open));
        void loadQueue();
        return { approved, failed };
      } finally {
        setBulkApproving(false);
      }
    },
    [client, loadQueue],
  );

  const requestRevision = useCallback(
    async ({ week, comment }: { week: number; comment: string }) => {
      if (!activeScheme) return null;
      setRequestingRevision(true);
      try {
        const { data } = await client.mutate({
          mutation: REQUEST_SCHEME_OF_WORK_REVISION,
          variables: { input: { id: activeScheme.id, week, comment } },
        });
        return schemeMoved(data?.requestSchemeOfWorkRevision ?? null);
      } finally {
        setRequestingRevision(false);
      }
    },
    [client, activeScheme, schemeMoved],
  );

  return {
    queue,
    queueLoading,
    loadQueue,
    activeScheme,
    openScheme,
    closeScheme,
    weeks,
    weeksLoading,
    approveScheme,
    approving,
    approveSchemes,
    bulkApproving,
    requestRevision,
    requestingRevision,
  };
}
