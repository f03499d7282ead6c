import { useMutation, useQuery } from '@apollo/client';
import { useCallback, useMemo, useState } from 'react';
import { errorText } from '@/core/data/errors';
import {
  GET_AVAILABILITY_CONFLICTS,
  RESOLVE_AVAILABILITY_CONFLICT,
  type ResolveConflictInput,
  type ResolvedConflict,
} from '../api/timetableReview';
import { conflictKey, openConflicts } from '../utils/timetableReview';

export type ResolveOutcome = { ok: true; result: ResolvedConflict } | { ok: false; message: string };

const RESOLVE_FAILED = 'Could not resolve this clash. Try again.';

/**
 * The double-booked slots waiting for the administrator, without those resolved since the screen
 * opened (so a resolved slot leaves at once, before the list comes back), and the resolution itself.
 */
export function useAvailabilityConflicts() {
  const { data, loading, error, refetch } = useQuery(GET_AVAILABILITY_CONFLICTS, {
    fetchPolicy: 'cache-and-network',
    notifyOnNetworkStatusChange: true,
  });
  const [send] = useMutation(RESOLVE_AVAILABILITY_CONFLICT);
  const [resolved, setResolved] = useState<ReadonlySet<string>>(() => new Set());
  const [resolvingKey, setResolvingKey] = useState<string | null>(null);
  const [lastResult, setLastResult] = useState<ResolvedConflict | null>(null);

  const { queue, totalConflicts } = useMemo(
    () => openConflicts(data?.availabilityConflicts ?? [], resolved),
    [data, resolved],
  );

  const resolve = useCallback(
    async (input: ResolveConflictInput): Promise<ResolveOutcome> => {
      const key = conflictKey(input.teacherId, input.day, input.period);
      setResolvingKey(key);
      try {
        const answer = await send({ variables: input, errorPolicy: 'all' });
        const result = answer.data?.resolveTeacherAvailabilityConflict;
        const message = answer.errors?.[0]?.message;
        if (message || !result) return { ok: false, message: message || RESOLVE_FAILED };
        setResolved((before) => new Set(before).add(key));
        setLastResult(result);
        void refetch().catch(() => undefined);
        return { ok: true, result };
      } catch (thrown) {
        return { ok: false, message: errorText(thrown, RESOLVE_FAILED) };
      } finally {
        setResolvingKey(null);
      }
    },
    [send, refetch],
  );

  return {
    queue,
    totalConflicts,
    loading,
    error,
    refetch,
    resolve,
    resolvingKey,
    keyOf: conflictKey,
    lastResult,
  };
}
