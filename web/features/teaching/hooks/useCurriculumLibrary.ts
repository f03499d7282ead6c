import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  APPROVE_CURRICULUM_TOPIC,
  BULK_IMPORT_CURRICULUM_TOPICS,
  CREATE_LIBRARY_TOPIC,
  GET_LIBRARY_TOPICS,
  IMPORT_NATIONAL_CURRICULUM_TOPICS,
  REJECT_CURRICULUM_TOPIC,
} from '../api/curriculumLibrary';
import type { CurriculumFilters, CurriculumTopic, TopicRow } from '../utils/curriculumLibrary';

/** The most topics one load shows. */
export const LIBRARY_LIMIT = 100;

export interface LibraryActor {
  adminId?: string | null;
  adminModel?: string | null;
  schoolId?: string | null;
}

/**
 * The library's data: the topics under the current filters and the administrator's actions.
 * Loads are numbered so that only the newest answer is shown; a failed load leaves the list as it
 * was. Action failures are thrown to the caller, and the list then stays as it was.
 */
export function useCurriculumLibrary({ adminId, adminModel, schoolId }: LibraryActor) {
  const client = useApolloClient();
  const [topics, setTopics] = useState<CurriculumTopic[]>([]);
  const [loading, setLoading] = useState(false);
  const [filters, setFilters] = useState<CurriculumFilters>({});
  const [approving, setApproving] = useState(false);
  const [rejecting, setRejecting] = useState(false);
  const [importing, setImporting] = useState(false);
  const [importingNational, setImportingNational] = useState(false);
  const [creating, setCreating] = useState(false);
  const latest = useRef(0);
  const filtersRef = useRef(filters);
  filtersRef.current = filters;

  const load = useCallback(
    async (wanted?: CurriculumFilters) => {
      const request = ++latest.current;
      setLoading(true);
      try {
        const { data } = await client.query({
          query: GET_LIBRARY_TOPICS,
          variables: { input: { ...(wanted ?? filtersRef.current), limit: LIBRARY_LIMIT } },
          fetchPolicy: 'network-only',
        });
        if (request === latest.current) setTopics(data?.curriculumTopics?.items ?? []);
      } catch {
        // The list stays as it was.
      } finally {
        if (request === latest.current) setLoading(false);
      }
    },
    [client],
  );

  const { status, subject, classGrade, search } = filters;
  useEffect(() => {
    void load({ status, subject, classGrade, search });
  }, [load, status, subject, classGrade, search]);

  const replace = useCallback((topic: CurriculumTopic | null | undefined) => {
    if (topic) setTopics((list) => list.map((t) => (t.id === topic.id ? topic : t)));
    return topic ?? null;
  }, []);

  const approveTopic = useCallback(
    async (id: string) => {
      if (!adminId || !adminModel) return null;
      setApproving(true);
      try {
        const { data } = await client.mutate({
          mutation: APPROVE_CURRICULUM_TOPIC,
          variables: { id, approverId: adminId, approverModel: adminModel },
        });
        return replace(data?.approveCurriculumTopic);
      } finally {
        setApproving(false);
      }
    },
    [client, adminId, adminModel, replace],
  );

  const rejectTopic = useCallback(
    async (id: string) => {
      setRejecting(true);
      try {
        const { data } = await client.mutate({ mutation: REJECT_CURRICULUM_TOPIC, variables: { id } });
        return replace(data?.rejectCurriculumTopic);
      } finally {
        setRejecting(false);
      }
    },
    [client, replace],
  );

  const bulkImport = useCallback(
    async ({ subject, classGrade, rows }: { subject: string; classGrade: number; rows: TopicRow[] }) => {
      if (!schoolId) throw new Error('Cannot import without a schoolId');
      setImporting(true);
      try {
        const { data } = await client.mutate({
          mutation: BULK_IMPORT_CURRICULUM_TOPICS,
          variables: { input: { school: schoolId, subject, classGrade, topics: rows } },
        });
        await load();
        return data?.bulkImportCurriculumTopics ?? [];
      } finally {
        setImporting(false);
      }
    },
    [client, schoolId, load],
  );

  const importNational = useCallback(
    async (input: { subject: string; classGrade: number; classLabel: string; subjectName: string }) => {
      if (!schoolId) throw new Error('Cannot import without a schoolId');
      setImportingNational(true);
      try {
        const { data } = await client.mutate({
          mutation: IMPORT_NATIONAL_CURRICULUM_TOPICS,
          variables: { input: { school: schoolId, ...input } },
        });
        await load();
        return data?.importNationalCurriculumTopics ?? [];
      } finally {
        setImportingNational(false);
      }
    },
    [client, schoolId, load],
  );

  const createTopic = useCallback(
    async (input: { subject: string; classGrade: number; title: string; objective?: string }) => {
      if (!schoolId) throw new Error('Cannot add a topic without a schoolId');
      setCreating(true);
      try {
        const { data } = await client.mutate({
          mutation: CREATE_LIBRARY_TOPIC,
          variables: { input: { school: schoolId, ...input } },
        });
        await load();
        return data?.createCurriculumTopic ?? null;
      } finally {
        setCreating(false);
      }
    },
    [client, schoolId, load],
  );

  return {
    topics,
    loading,
    filters,
    setFilters,
    load,
    approveTopic,
    approving,
    rejectTopic,
    rejecting,
    bulkImport,
    importing,
    importNational,
    importingNational,
    createTopic,
    creating,
  };
}
