import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  APPROVE_LESSON_NOTES,
  FLAG_LESSON_NOTE,
  GET_LESSON_NOTES,
  RETURN_LESSON_NOTE,
  type LessonNoteFilters,
} from '../api/lessonNoteReview';
import { RESOLVE_LESSON_NOTE_FLAG } from '../api/lessonNotes';
import type { LessonNote } from '../types';
import { applyResolved, applyReturned, QUEUE_FILTERS, sentFilters } from '../utils/lessonNoteReview';

/** The most recently updated notes one list holds. */
export const NOTE_LIST_LIMIT = 100;

/** A failed answer as an error carrying the server's message. */
function required<T>(value: T | null | undefined, what: string): T {
  if (value === null || value === undefined) throw new Error(`The server answered no ${what}.`);
  return value;
}

/**
 * The administrator's review list: the notes of the current filters, read from the server on each
 * filter change (a failed load leaves the list as it was; an answer overtaken by a newer load is
 * dropped), and the review actions, whose answers update the list. Action failures are thrown to
 * the caller.
 */
export function useAdminLessonNotes({ adminId, adminModel }: { adminId: string; adminModel: string }) {
  const client = useApolloClient();
  const [filters, setFilters] = useState<LessonNoteFilters>(QUEUE_FILTERS);
  const [notes, setNotes] = useState<LessonNote[]>([]);
  const [loading, setLoading] = useState(false);
  const [flagging, setFlagging] = useState(false);
  const [resolving, setResolving] = useState(false);
  const [approving, setApproving] = useState(false);
  const [returning, setReturning] = useState(false);
  const filtersRef = useRef(filters);
  filtersRef.current = filters;
  // Loads overlap when the filters change quickly; only the latest one's answer is the list.
  const latestLoad = useRef(0);

  const { hasOpenFlag, reviewStatus, teacher, subject, term } = filters;
  const load = useCallback(async () => {
    const ask = ++latestLoad.current;
    setLoading(true);
    try {
      const { data } = await client.query({
        query: GET_LESSON_NOTES,
        variables: {
          input: {
            ...sentFilters({ hasOpenFlag, reviewStatus, teacher, subject, term }),
            limit: NOTE_LIST_LIMIT,
            sortBy: 'updatedAt',
            sortOrder: 'DESC',
          },
        },
        fetchPolicy: 'network-only',
      });
      if (ask === latestLoad.current) setNotes(data?.lessonNotes?.items ?? []);
    } catch {
      // The list stays as it was; the frame's connection notice covers an offline machine.
    } finally {
      if (ask === latestLoad.current) setLoading(false);
    }
  }, [client, hasOpenFlag, reviewStatus, teacher, subject, term]);

  useEffect(() => {
    void load();
  }, [load]);

  const flagNote = useCallback(
    async (id: string, comment: string) => {
      if (!adminId || !adminModel) return undefined;
      setFlagging(true);
      try {
        const { data } = await client.mutate({
          mutation: FLAG_LESSON_NOTE,
          variables: { input: { id, comment, flaggedById: adminId, flaggedByModel: adminModel } },
        });
        const answer = required(data?.flagLessonNote, 'note');
        setNotes((list) => list.map((note) => (note.id === id ? answer : note)));
        return answer;
      } finally {
        setFlagging(false);
      }
    },
    [client, adminId, adminModel],
  );

  const resolveFlag = useCallback(
    async (id: string, flagId: string) => {
      setResolving(true);
      try {
        const { data } = await client.mutate({ mutation: RESOLVE_LESSON_NOTE_FLAG, variables: { id, flagId } });
        const answer = required(data?.resolveLessonNoteFlag, 'note');
        setNotes((list) => applyResolved(list, answer, filtersRef.current));
        return answer;
      } finally {
        setResolving(false);
      }
    },
    [client],
  );

  const approveNotes = useCallback(
    async (ids: string[]) => {
      if (ids.length === 0) return [];
      setApproving(true);
      try {
        const { data } = await client.mutate({ mutation: APPROVE_LESSON_NOTES, variables: { ids } });
        const answer = data?.approveLessonNotes ?? [];
        setNotes((list) => applyReturned(list, answer, filtersRef.current));
        return answer;
      } finally {
        setApproving(false);
      }
    },
    [client],
  );

  const returnNote = useCallback(
    async (id: string, reason: string) => {
      setReturning(true);
      try {
        const { data } = await client.mutate({ mutation: RETURN_LESSON_NOTE, variables: { id, note: reason } });
        const answer = required(data?.returnLessonNote, 'note');
        setNotes((list) => applyReturned(list, [answer], filtersRef.current));
        return answer;
      } finally {
        setReturning(false);
      }
    },
    [client],
  );

  return {
    notes,
    loading,
    filters,
    setFilters,
    load,
    flagNote,
    flagging,
    resolveFlag,
    resolving,
    approveNotes,
    approving,
    returnNote,
    returning,
  };
}
