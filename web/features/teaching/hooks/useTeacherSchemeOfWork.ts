import { useApolloClient, useSubscription } from '@apollo/client';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import {
  ACQUIRE_WEEK_LOCK,
  APPLY_NATIONAL_CURRICULUM_TEMPLATE,
  GET_CURRICULUM_TOPICS,
  GET_OR_CREATE_SCHEME_OF_WORK,
  GET_SCHEME_OF_WORK,
  ON_SCHEME_OF_WORK_UPDATED,
  ON_SCHEME_OF_WORK_WEEK_UPDATED,
  RELEASE_WEEK_LOCK,
  SIGN_OFF_SCHEME_OF_WORK,
  UPDATE_SCHEME_OF_WORK_WEEK,
} from '../api/schemeOfWork';
import { CREATE_LIBRARY_TOPIC } from '../api/curriculumLibrary';
import {
  OFFLINE_UNOPENED_TEXT,
  SCHEME_WEEK_STORE,
  displayWeek,
  isSchemeEmpty,
  isWeekEditable as editableIn,
  localWeekRecord,
  mySignOff,
  schemeKey,
  toLocalSchemeWeek,
  type LockOverride,
  type SchemeOfWork,
  type SchemeWeek,
  type WeekEditStatus,
  type WeekSaveInput,
  type WeekTopicObject,
} from '../utils/schemeOfWork';
import { discardFailedWeekChanges, readWeekQueueStatus } from '../utils/schemeWeekQueue';
import { useTeacherTeachingOptions } from './useTeacherTeachingOptions';

const QUEUE_EVENTS = ['syncComplete', 'syncPushError', 'syncConflict'] as const;

/** The schemes opened online in this run of the page, by teacher, subject, level and term: what may be opened offline. */
const remembered = new Map<string, SchemeOfWork>();

export interface OpenSchemeRequest {
  subject: string;
  classGrade: number;
  term: string;
}

/**
 * The teacher's scheme of work: opening one (created on first opening), its weeks from the local
 * store, week saves that also work offline, locks, sign-off, the national-curriculum template, topic
 * search and creation, and what the change queue says of the weeks.
 */
export function useTeacherSchemeOfWork() {
  const client = useApolloClient();
  const notify = useNotify();
  const isOnline = useOnlineStatus();
  const engine = useOptionalSyncEngine();
  const options = useTeacherTeachingOptions();
  const teacherId = (options.teacher?.id as string | undefined) ?? null;
  const [activeScheme, setActiveScheme] = useState<SchemeOfWork | null>(null);
  const [schemeError, setSchemeError] = useState<string | null>(null);
  const [resolvingScheme, setResolvingScheme] = useState(false);
  const [signingOff, setSigningOff] = useState(false);
  const [saving, setSaving] = useState(false);
  const [applyingNationalTemplate, setApplying] = useState(false);
  const [creatingTopic, setCreatingTopic] = useState(false);
  const [locks, setLocks] = useState<Record<string, LockOverride>>({});
  const [queue, setQueue] = useState<{ pendingOfflineCount: number; weekEditStatus: Record<string, WeekEditStatus> }>({
    pendingOfflineCount: 0,
    weekEditStatus: {},
  });
  const schemeId = activeScheme?.id ?? null;

  const filters = useMemo(() => ({ schemeOfWorkId: schemeId }), [schemeId]);
  const list = useLoadFromDB<Record<string, unknown>>({
    store: SCHEME_WEEK_STORE,
    filters,
    pageSize: 100,
    orderBy: 'week_number ASC',
    enabled: Boolean(schemeId),
  });
  const { reload } = list;
  const { save } = useOfflineSave({ store: SCHEME_WEEK_STORE, reload });

  const weeks = useMemo(
    () => (schemeId ? list.items.map((record) => displayWeek(record, locks[String(record.id)])) : []),
    [list.items, locks, schemeId],
  );

  const refreshQueueStatus = useCallback(async () => setQueue(await readWeekQueueStatus()), []);

  useEffect(() => {
    void refreshQueueStatus();
    if (!engine) return undefined;
    const onQueueEvent = () => {
      void refreshQueueStatus();
      void reload();
    };
    for (const event of QUEUE_EVENTS) engine.on(event, onQueueEvent);
    return () => {
      for (const event of QUEUE_EVENTS) engine.off(event, onQueueEvent);
    };
  }, [engine, refreshQueueStatus, reload]);

  const syncWeeks = useCallback(async () => {
    if (!engine) return;
    await engine.syncOne(SCHEME_WEEK_STORE);
    await reload();
  }, [engine, reload]);

  // The scheme's weeks are brought up to date when it opens, and again when the machine is back online.
  useEffect(() => {
    if (!schemeId || !isOnline) return;
    syncWeeks().catch((error: unknown) => {
      console.warn(`[useTeacherSchemeOfWork] sync of "${SCHEME_WEEK_STORE}" failed:`, error);
    });
  }, [isOnline, schemeId, syncWeeks]);

  useSubscription(ON_SCHEME_OF_WORK_UPDATED, {
    variables: { schemeOfWorkId: schemeId ?? '' },
    skip: !schemeId,
    onData: ({ data }) => {
      const next = data.data?.schemeOfWorkUpdated;
      if (next) setActiveScheme((current) => (current && current.id === next.id ? next : current));
    },
  });
  useSubscription(ON_SCHEME_OF_WORK_WEEK_UPDATED, {
    variables: { schemeOfWorkId: schemeId ?? '' },
    skip: !schemeId,
    onData: () => void syncWeeks().catch(() => undefined),
  });

  const openSchemeOfWork = useCallback(
    async ({ subject, classGrade, term }: OpenSchemeRequest) => {
      setSchemeError(null);
      const key = schemeKey(teacherId, subject, classGrade, term);
      if (!isOnline) {
        const known = remembered.get(key);
        if (known) setActiveScheme(known);
        else setSchemeError(OFFLINE_UNOPENED_TEXT);
        return;
      }
      setResolvingScheme(true);
      try {
        const { data } = await client.mutate({
          mutation: GET_OR_CREATE_SCHEME_OF_WORK,
          variables: { input: { subject, classGrade, term } },
        });
        const scheme = data?.getOrCreateSchemeOfWork ?? null;
        if (scheme) remembered.set(key, scheme);
        setActiveScheme(scheme);
      } catch (error) {
        setSchemeError(errorText(error, 'Could not open this scheme of work.'));
      } finally {
        setResolvingScheme(false);
      }
    },
    [client, isOnline, teacherId],
  );

  /** A newer copy of the open scheme, kept also as the one remembered for its subject, level and term. */
  const replaceScheme = useCallback(
    (scheme: SchemeOfWork | null | undefined) => {
      if (!scheme) return;
      setActiveScheme((current) => (current && current.id === scheme.id ? scheme : current));
      if (scheme.subject && scheme.term) {
        remembered.set(schemeKey(teacherId, scheme.subject.id, scheme.classGrade, scheme.term.id), scheme);
      }
    },
    [teacherId],
  );

  const refreshActiveScheme = useCallback(async () => {
    if (!schemeId) return;
    const { data } = await client.query({
      query: GET_SCHEME_OF_WORK,
      variables: { id: schemeId },
      fetchPolicy: 'network-only',
    });
    replaceScheme(data?.schemeOfWork);
  }, [client, replaceScheme, schemeId]);

  const signOffSchemeOfWork = useCallback(async () => {
    if (!schemeId || !teacherId) return;
    setSigningOff(true);
    try {
      const { data } = await client.mutate({
        mutation: SIGN_OFF_SCHEME_OF_WORK,
        variables: { id: schemeId, teacherId },
      });
      replaceScheme(data?.signOffSchemeOfWork);
    } finally {
      setSigningOff(false);
    }
  }, [client, replaceScheme, schemeId, teacherId]);

  const toLocal = useCallback(
    (week: SchemeWeek | null | undefined) => (week && activeScheme ? toLocalSchemeWeek(week, activeScheme) : null),
    [activeScheme],
  );

  /** Saves a week online, or queues it offline from the version it was opened on; answers false when nothing was kept. */
  const saveWeek = useCallback(
    async (input: WeekSaveInput) => {
      const localRecord = localWeekRecord(input);
      const { topicsLocal: _local, ...sent } = input;
      setSaving(true);
      try {
        const result = await save({
          mutate: () =>
            client.mutate({ mutation: UPDATE_SCHEME_OF_WORK_WEEK, variables: { input: sent }, errorPolicy: 'all' }),
          pickRecord: (data) => toLocal(data?.updateSchemeOfWorkWeek),
          localRecord,
          successMessage: 'Week saved',
        });
        if (result) {
          if (isOnline) void refreshActiveScheme().catch(() => undefined);
          void refreshQueueStatus();
        }
        return result;
      } finally {
        setSaving(false);
      }
    },
    [client, isOnline, refreshActiveScheme, refreshQueueStatus, save, toLocal],
  );

  const discardFailedWeekEdits = useCallback(
    async (weekId: string) => {
      await discardFailedWeekChanges(queue.weekEditStatus[weekId]?.failedRows ?? []);
      await refreshQueueStatus();
      await reload();
    },
    [queue.weekEditStatus, refreshQueueStatus, reload],
  );

  const recordLock = useCallback((weekId: string, week: SchemeWeek | null | undefined) => {
    setLocks((current) => ({
      ...current,
      [weekId]: { lockedBy: week?.lockedBy ?? null, lockedAt: week?.lockedAt ?? null },
    }));
  }, []);

  const acquireLock = useCallback(
    async (weekId: string) => {
      if (!isOnline) return null;
      try {
        const { data } = await client.mutate({ mutation: ACQUIRE_WEEK_LOCK, variables: { id: weekId } });
        recordLock(weekId, data?.acquireWeekLock);
        return data?.acquireWeekLock ?? null;
      } catch {
        return null;
      }
    },
    [client, isOnline, recordLock],
  );

  const releaseLock = useCallback(
    async (weekId: string) => {
      if (!isOnline) return;
      try {
        const { data } = await client.mutate({ mutation: RELEASE_WEEK_LOCK, variables: { id: weekId } });
        recordLock(weekId, data?.releaseWeekLock);
      } catch {
        // A lock left behind only warns the others until it is five minutes old.
      }
    },
    [client, isOnline, recordLock],
  );

  const applyNationalTemplate = useCallback(async () => {
    if (!schemeId) return { applied: false, weeksUpdated: 0 };
    setApplying(true);
    try {
      const { data } = await client.mutate({
        mutation: APPLY_NATIONAL_CURRICULUM_TEMPLATE,
        variables: { schemeOfWorkId: schemeId },
      });
      const count = data?.applyNationalCurriculumTemplate?.length ?? 0;
      if (count > 0) await syncWeeks().catch(() => undefined);
      return { applied: count > 0, weeksUpdated: count };
    } finally {
      setApplying(false);
    }
  }, [client, schemeId, syncWeeks]);

  const fetchTopics = useCallback(
    async ({ subject, classGrade, search }: { subject: string; classGrade: number; search?: string }) => {
      const { data } = await client.query({
        query: GET_CURRICULUM_TOPICS,
        variables: { input: { subject, classGrade, ...(search ? { search } : {}), limit: 25 } },
        fetchPolicy: 'network-only',
      });
      return data?.curriculumTopics?.items ?? [];
    },
    [client],
  );

  const createTopic = useCallback(
    async (input: { school: string; subject: string; classGrade: number; title: string; objective?: string }) => {
      setCreatingTopic(true);
      try {
        const { data } = await client.mutate({ mutation: CREATE_LIBRARY_TOPIC, variables: { input } });
        return (data?.createCurriculumTopic as WeekTopicObject | null) ?? null;
      } catch (error) {
        // The topic box only stops saying "Adding…"; the teacher is told why no topic was chosen.
        notify('error', errorText(error, 'Could not add the topic.'));
        return null;
      } finally {
        setCreatingTopic(false);
      }
    },
    [client, notify],
  );

  const isWeekEditable = useCallback((week: SchemeWeek) => editableIn(activeScheme, week), [activeScheme]);

  return {
    refLoading: options.refLoading,
    subjects: options.subjects,
    terms: options.terms,
    currentTermId: options.currentTermId,
    gradesForSubject: options.gradesForSubject,
    isOnline,
    teacher: options.teacher,
    activeScheme,
    schemeError,
    resolvingScheme,
    openSchemeOfWork,
    refreshActiveScheme,
    signOffSchemeOfWork,
    signingOff,
    mySignOffStatus: mySignOff(activeScheme, teacherId),
    weeks,
    weeksLoading: Boolean(schemeId) && list.loading,
    saveWeek,
    savingWeek: saving,
    isWeekEditable,
    acquireLock,
    releaseLock,
    pendingOfflineCount: queue.pendingOfflineCount,
    weekEditStatus: queue.weekEditStatus,
    discardFailedWeekEdits,
    isSchemeEmpty: isSchemeEmpty(weeks),
    applyNationalTemplate,
    applyingNationalTemplate,
    fetchTopics,
    createTopic,
    creatingTopic,
  };
}
