/**
 * The state behind a class's timetable screen: the timetable and the week being edited, the subject
 * and facility options (the server's answer, else the last cached one, else the local stores), the
 * teachers' commitments on other classes, the checks that turn these into warnings, and saving,
 * submitting and accepting the school's period changes. Online the server is asked; offline the
 * local record and the last synced data stand in, and the checks say they are unverified. The
 * options come from `useClassTimetableOptions`, the commitments from `useTeacherCommitments`.
 */
import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { isRecentlySaved, markRecentlySaved } from '@/core/sync/engine/mergeRules';
import type { SyncEventPayloads } from '@/core/sync/engine/syncEvents';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useAdminClassContext } from '@/features/structure';
import {
  APPLY_TIMETABLE_CONSTRAINT_CHANGES,
  GET_CLASS_TIMETABLE,
  GET_OR_CREATE_CLASS_TIMETABLE,
  SAVE_CLASS_TIMETABLE,
  SUBMIT_CLASS_TIMETABLE,
  type ClassTimetable,
} from '../api/classTimetable';
import { useClassTimetableOptions } from './useClassTimetableOptions';
import { useTeacherCommitments } from './useTeacherCommitments';
import { idOf } from '../utils/availability';
import {
  conflictsOf,
  facilityWarning as facilityWarningOf,
  serialiseGrid,
  teacherAvailable as teacherAvailableOf,
  teacherWarning as teacherWarningOf,
  withEvent,
  type SlotRef,
} from '../utils/classTimetable';
import { parseJsonList, type PeriodEvent, type TimetableDay } from '../utils/week';

type Rec = Record<string, unknown>;

export const NOT_CLASS_TEACHER = 'You are not assigned as a class teacher.';
export const NO_LOCAL_COPY = 'No local copy of your class timetable yet — connect once to create it.';

const hasPeriods = (week: readonly TimetableDay[] | null | undefined) =>
  (week ?? []).some((day) => (day.periods ?? []).length > 0);

const weekOf = (value: unknown): TimetableDay[] => {
  const list = parseJsonList(value);
  return Array.isArray(list) ? (list as TimetableDay[]) : [];
};

/** The teacher's own class section, whichever way the teacher record names it. */
export function teacherSectionOf(teacher: Rec | null | undefined): string | null {
  if (!teacher) return null;
  return idOf(teacher.classSectionId) ?? idOf(teacher.classSection);
}

/** The local row of a timetable, in the shape the screen reads. */
function fromLocalRecord(record: Rec): ClassTimetable {
  return {
    id: String(record.id),
    version: typeof record.version === 'number' ? record.version : null,
    status: typeof record.status === 'string' && record.status ? record.status : 'PENDING',
    syncStatus: typeof record.syncStatus === 'string' && record.syncStatus ? record.syncStatus : 'SYNCED',
    constraints: weekOf(record.schedule ?? record.constraints),
  };
}

/**
 * An answer that left the server before a save answered since (a reload racing the save): shown or
 * kept, it would put the older copy back over the saved one, and an offline edit made next would be
 * based on it and refused by the server.
 */
function outrunBySave(answer: { id: string; updatedAt?: string | null }): boolean {
  return !!answer.updatedAt && isRecentlySaved('timetables', answer.id, answer.updatedAt);
}
export interface SubmitResult {
  ok: boolean;
  offline?: boolean;
  conflicts?: SlotRef[];
  message?: string;
}

export interface AcceptResult {
  ok: boolean;
  offline?: boolean;
  conflicts?: SlotRef[];
  message?: string;
}

export function useClassTimetable() {
  const client = useApolloClient();
  const isOnline = useOnlineStatus();
  const engine = useOptionalSyncEngine();
  const context = useAdminClassContext();
  const teacher = useAppSelector((state) => state.teacher.teacher as Rec | null | undefined) ?? null;
  const classSectionId = context ? context.classSectionId : teacherSectionOf(teacher);

  const [timetable, setTimetable] = useState<ClassTimetable | null>(null);
  const [workingGrid, setWorkingGrid] = useState<TimetableDay[]>([]);
  const [dirty, setDirty] = useState(false);
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const [acceptingChanges, setAcceptingChanges] = useState(false);
  const [submitConflicts, setSubmitConflicts] = useState<SlotRef[]>([]);
  const dirtyRef = useRef(dirty);
  dirtyRef.current = dirty;

  const take = useCallback((next: ClassTimetable) => {
    setTimetable(next);
    setWorkingGrid(structuredClone(next.constraints ?? []));
    setDirty(false);
  }, []);

  /**
   * The server's copy kept as a clean local row, so the screen opens offline too. It carries the
   * server's time of the change: an edit made offline next is based on it, and the server takes
   * that edit only if its base is the copy it holds.
   */
  const keepLocally = useCallback(
    (next: ClassTimetable) => {
      if (!classSectionId) return;
      const row = {
        id: next.id,
        classId: classSectionId,
        version: next.version ?? null,
        status: next.status ?? null,
        syncStatus: next.syncStatus ?? null,
        schedule: serialiseGrid(next.constraints ?? []),
        ...(next.updatedAt ? { updatedAt: next.updatedAt } : {}),
      };
      if (outrunBySave(next)) return;
      // A pull answered before this save must not put its older copy back over this one.
      if (next.updatedAt) markRecentlySaved('timetables', next.id, next.updatedAt);
      DB.put('timetables', row, false).catch((error: unknown) => console.warn('timetable not kept locally:', error));
    },
    [classSectionId],
  );

  // ——— loading ———
  /** The section whose timetable is shown: a reload of the same one keeps the edits not yet saved. */
  const loadedFor = useRef<string | null>(null);
  const takeLoaded = useCallback(
    (next: ClassTimetable, section: string) => {
      if (dirtyRef.current && loadedFor.current === section) setTimetable(next);
      else take(next);
      loadedFor.current = section;
    },
    [take],
  );
  useEffect(() => {
    let stale = false;
    if (!classSectionId) {
      setLoading(false);
      setLoadError(NOT_CLASS_TEACHER);
      return undefined;
    }
    // Losing or regaining the connection reloads the shown timetable without hiding it.
    if (loadedFor.current !== classSectionId) setLoading(true);
    setLoadError(null);
    const load = async () => {
      if (!isOnline) {
        const [record] = await DB.getByField('timetables', 'class_id', classSectionId);
        if (stale) return;
        if (!record) throw new Error(NO_LOCAL_COPY);
        takeLoaded(fromLocalRecord(record), classSectionId);
        return;
      }
      const { data } = await client.query({
        query: GET_CLASS_TIMETABLE,
        variables: { classSection: classSectionId },
        fetchPolicy: 'network-only',
      });
      let found = data?.classSectionTimetable ?? null;
      if (!found || !hasPeriods(found.constraints)) {
        const made = await client.mutate({
          mutation: GET_OR_CREATE_CLASS_TIMETABLE,
          variables: { input: { classSection: classSectionId } },
        });
        found = made.data?.getOrCreateClassTimetable ?? null;
      }
      if (stale || !found || outrunBySave(found)) return;
      takeLoaded(found, classSectionId);
      keepLocally(found);
    };
    load()
      .catch((error: unknown) => {
        if (stale) return;
        console.error('err: ', error);
        setLoadError(errorText(error, 'Could not load the class timetable.'));
      })
      .finally(() => {
        if (!stale) setLoading(false);
      });
    return () => {
      stale = true;
    };
  }, [classSectionId, client, isOnline, keepLocally, takeLoaded]);

  const refresh = useCallback(async () => {
    if (!isOnline || !classSectionId) return;
    try {
      const { data } = await client.query({
        query: GET_CLASS_TIMETABLE,
        variables: { classSection: classSectionId },
        fetchPolicy: 'network-only',
      });
      const answer = data?.classSectionTimetable;
      if (!answer || outrunBySave(answer)) return;
      if (dirtyRef.current) {
        setTimetable((current) =>
          current ? { ...current, pendingConstraintChanges: answer.pendingConstraintChanges } : answer,
        );
      } else {
        take(answer);
      }
    } catch (error) {
      console.error('timetable refresh err: ', error);
    }
  }, [classSectionId, client, isOnline, take]);

  useEffect(() => {
    if (!engine) return undefined;
    const onSuccess = (event: SyncEventPayloads['syncSuccess']) => {
      if ((event.store === 'timetables' || event.store === 'timetable_constraints') && event.pulled) void refresh();
    };
    engine.on('syncSuccess', onSuccess);
    return () => {
      engine.off('syncSuccess', onSuccess);
    };
  }, [engine, refresh]);

  // ——— options and commitments ———
  const timetableId = timetable?.id ?? null;
  const { subjects, classSubjects, optionTeacherMap, teachers, facilities, facilityAnswer, facilitiesFresh } =
    useClassTimetableOptions(client, isOnline, classSectionId, timetableId);
  const commitments = useTeacherCommitments(client, isOnline, teachers, timetableId);

  // ——— checks ———
  const teacherAvailable = useCallback(
    (teacherId: string | null | undefined, day: string, number: number) =>
      teacherAvailableOf(optionTeacherMap, workingGrid, teacherId, day, number),
    [optionTeacherMap, workingGrid],
  );
  const teacherWarning = useCallback(
    (teacherId: string | null | undefined, day: string, number: number) =>
      teacherWarningOf(optionTeacherMap, workingGrid, commitments, teacherId, day, number),
    [commitments, optionTeacherMap, workingGrid],
  );
  const facilityWarning = useCallback(
    (facilityId: string | null | undefined, day: string, number: number) =>
      facilityWarningOf(facilityAnswer?.list ?? [], facilitiesFresh, workingGrid, facilityId, day, number),
    [facilitiesFresh, facilityAnswer, workingGrid],
  );

  // ——— editing and saving ———
  const updateEvent = useCallback((day: string, number: number, event: PeriodEvent | null, index = 0) => {
    setWorkingGrid((grid) => withEvent(grid, day, number, event, index));
    setDirty(true);
  }, []);

  /** Throws when the server refuses an online save; the grid then stays dirty. */
  const save = useCallback(async () => {
    if (!timetable) return;
    setSaving(true);
    try {
      if (isOnline) {
        const { data } = await client.mutate({
          mutation: SAVE_CLASS_TIMETABLE,
          variables: { input: { id: timetable.id, constraints: serialiseGrid(workingGrid) } },
        });
        const saved = data?.saveClassTimetable;
        if (saved) {
          take(saved);
          keepLocally(saved);
        }
        return;
      }
      await DB.put(
        'timetables',
        {
          id: timetable.id,
          classId: classSectionId,
          version: timetable.version ?? null,
          schedule: serialiseGrid(workingGrid),
        },
        true,
      );
      setDirty(false);
    } finally {
      setSaving(false);
    }
  }, [classSectionId, client, isOnline, keepLocally, take, timetable, workingGrid]);

  const submit = useCallback(async (): Promise<SubmitResult> => {
    if (!isOnline || !timetable) return { ok: false, offline: true };
    setSubmitting(true);
    setSubmitConflicts([]);
    try {
      if (dirtyRef.current) await save();
      const { data } = await client.mutate({ mutation: SUBMIT_CLASS_TIMETABLE, variables: { id: timetable.id } });
      const answer = data?.submitClassTimetable;
      if (answer) {
        take(answer);
        keepLocally(answer);
      }
      return { ok: true };
    } catch (error) {
      const conflicts = conflictsOf(error);
      setSubmitConflicts(conflicts);
      return { ok: false, conflicts, message: error instanceof Error ? error.message : undefined };
    } finally {
      setSubmitting(false);
    }
  }, [client, isOnline, keepLocally, save, take, timetable]);

  const acceptConstraintChanges = useCallback(async (): Promise<AcceptResult> => {
    if (!isOnline || !timetable) return { ok: false, offline: true };
    setAcceptingChanges(true);
    try {
      if (dirtyRef.current) await save();
      const { data } = await client.mutate({
        mutation: APPLY_TIMETABLE_CONSTRAINT_CHANGES,
        variables: { id: timetable.id },
      });
      const answer = data?.applyTimetableConstraintChanges;
      if (answer?.timetable) {
        take(answer.timetable);
        keepLocally(answer.timetable);
      }
      return { ok: true, conflicts: answer?.conflicts ?? [] };
    } catch (error) {
      return { ok: false, message: error instanceof Error ? error.message : undefined };
    } finally {
      setAcceptingChanges(false);
    }
  }, [client, isOnline, keepLocally, save, take, timetable]);

  const pending = timetable?.pendingConstraintChanges;
  return {
    constraintChanges: pending?.hasChanges ? pending : null,
    acceptConstraintChanges,
    acceptingChanges,
    refresh,
    isOnline,
    teacher,
    classSectionId,
    timetable,
    workingGrid,
    dirty,
    loading,
    loadError,
    subjects,
    classSubjects,
    teachers,
    facilities,
    teacherWarning,
    teacherAvailable,
    facilityWarning,
    commitmentsVerified: commitments.verified,
    commitmentsAsOf: commitments.asOf,
    updateEvent,
    save,
    saving,
    submit,
    submitting,
    submitConflicts,
  };
}

export type ClassTimetableState = ReturnType<typeof useClassTimetable>;
