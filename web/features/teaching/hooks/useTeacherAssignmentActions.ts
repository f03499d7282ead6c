import { useApolloClient } from '@apollo/client';
import { useCallback, useState } from 'react';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { ERROR_CODES, errorText, hasErrorCode } from '@/core/data/errors';
import { isNotFoundFailure } from '@/core/app/save/saveOutcome';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { newLocalId } from '@/core/sync/hooks/localId';
import { BULK_UPSERT_GRADE_ENTRIES } from '../api/assignmentGrading';
import {
  CLOSE_ASSIGNMENT,
  CREATE_ASSIGNMENT,
  DELETE_ASSIGNMENT,
  PUBLISH_ASSIGNMENT,
  type AssignmentPayload,
  type CreateAssignmentInput,
} from '../api/assignments';
import type { Assignment } from '../types';
import { toLocalAssignment } from '../utils/assignments';
import { offlineAssignmentOf, withOfflineEntries, type NewEntry } from '../utils/teacherAssignments';

const STORE = 'assignments';

/** A request that never reached the server, so the work is kept on this computer instead. */
const unreached = (error: unknown) => hasErrorCode(error, ERROR_CODES.offline);

const keep = (record: Partial<Assignment>, offline: boolean) => DB.put(STORE, record as unknown as DataRecord, offline);

export interface ActionContext {
  isOnline: boolean;
  schoolId: string | null;
  teacherId: string | null;
  reload: () => unknown;
}

/**
 * What the teacher's assignment list does with an assignment: create, publish or reopen, close,
 * delete and save grades. Online each goes to the server and its answer is kept locally; offline
 * (and for a new assignment the server could not be reached for) the change is kept locally for the
 * sync to send. Every outcome is told in a toast.
 */
export function useTeacherAssignmentActions({ isOnline, schoolId, teacherId, reload }: ActionContext) {
  const client = useApolloClient();
  const notify = useNotify();
  const [creating, setCreating] = useState(false);
  const [savingGrades, setSavingGrades] = useState(false);
  const [busy, setBusy] = useState<{ id: string; kind: 'publish' | 'close' | 'delete' } | null>(null);

  /** Creates an assignment; true when the form may close. */
  const create = useCallback(
    async (payload: AssignmentPayload): Promise<boolean> => {
      const input: CreateAssignmentInput = { ...payload, school: schoolId ?? '', teacher: teacherId ?? '' };
      const keepOffline = () => keep(offlineAssignmentOf(input, newLocalId(), new Date().toISOString()), true);
      setCreating(true);
      try {
        if (!isOnline) {
          await keepOffline();
          notify('info', 'Saved offline — will sync when online');
        } else {
          try {
            const { data } = await client.mutate({ mutation: CREATE_ASSIGNMENT, variables: { input } });
            if (data?.createAssignment) await keep(toLocalAssignment(data.createAssignment), false);
            notify('success', 'Assignment created');
          } catch (error) {
            if (!unreached(error)) throw error;
            await keepOffline();
            notify('error', 'Network error — saved offline');
          }
        }
        reload();
        return true;
      } catch (error) {
        console.error('[TeacherAssignments] create failed:', error);
        notify('error', errorText(error, 'Failed to create'));
        return false;
      } finally {
        setCreating(false);
      }
    },
    [client, isOnline, notify, reload, schoolId, teacherId],
  );

  const changeStatus = useCallback(
    async (assignment: Assignment, kind: 'publish' | 'close') => {
      const reopening = kind === 'publish' && assignment.status === 'CLOSED';
      setBusy({ id: assignment.id, kind });
      try {
        if (isOnline) {
          const { data } = await client.mutate({
            mutation: kind === 'publish' ? PUBLISH_ASSIGNMENT : CLOSE_ASSIGNMENT,
            variables: { id: assignment.id },
          });
          const answer = kind === 'publish' ? data?.publishAssignment : data?.closeAssignment;
          if (answer) await keep(toLocalAssignment(answer), false);
        } else {
          // Only what changed is queued: the rest of the record is the server's to keep.
          await keep(
            {
              id: assignment.id,
              status: kind === 'publish' ? 'PUBLISHED' : 'CLOSED',
              updatedAt: new Date().toISOString(),
              ...(kind === 'close' ? { allowResponses: false } : reopening ? { allowResponses: true } : {}),
            },
            true,
          );
        }
        reload();
        // Offline the change's waiting is told first: students cannot submit before it reaches the server.
        if (!isOnline && kind === 'publish')
          notify('info', reopening ? 'Will reopen when online' : 'Will publish when online');
        notify(
          'success',
          kind === 'close'
            ? 'Assignment closed'
            : reopening
              ? 'Assignment reopened. Students can submit again.'
              : 'Assignment published',
        );
      } catch (error) {
        notify('error', errorText(error, kind === 'close' ? 'Failed to close' : 'Failed to publish'));
      } finally {
        setBusy(null);
      }
    },
    [client, isOnline, notify, reload],
  );

  /** Deletes an assignment (the server archives it); the prompt closes whatever happens. */
  const remove = useCallback(
    async (assignment: Assignment) => {
      setBusy({ id: assignment.id, kind: 'delete' });
      const removeLocally = async () => {
        await DB.remove(STORE, assignment.id);
        reload();
      };
      try {
        if (!isOnline) {
          await removeLocally();
          notify('success', 'Assignment deleted');
          return;
        }
        try {
          await client.mutate({ mutation: DELETE_ASSIGNMENT, variables: { id: assignment.id } });
        } catch (error) {
          if (unreached(error)) {
            await removeLocally();
            notify('info', 'Deleted locally — will sync when online');
            return;
          }
          // Already gone from the server: there is nothing left to archive.
          if (!isNotFoundFailure({ error, errors: [] })) throw error;
        }
        await removeLocally();
        notify('success', 'Assignment deleted');
      } catch (error) {
        notify('error', errorText(error, 'Failed to delete'));
      } finally {
        setBusy(null);
      }
    },
    [client, isOnline, notify, reload],
  );

  /** Saves a class's scores; true when the modal may close. */
  const saveGrades = useCallback(
    async (assignment: Assignment, entries: NewEntry[]): Promise<boolean> => {
      if (entries.length === 0) return false;
      setSavingGrades(true);
      try {
        const now = new Date().toISOString();
        if (isOnline) {
          await client.mutate({
            mutation: BULK_UPSERT_GRADE_ENTRIES,
            variables: { assignmentId: assignment.id, entries },
          });
          await keep({ id: assignment.id, isGraded: true, updatedAt: now }, false);
        } else {
          const stored = (await DB.get(STORE, assignment.id)) as unknown as Assignment | null;
          await keep(
            {
              id: assignment.id,
              gradeEntries: withOfflineEntries(stored?.gradeEntries ?? assignment.gradeEntries, entries, now),
              updatedAt: now,
            },
            true,
          );
        }
        reload();
        if (!isOnline) notify('info', 'Grades saved locally — will sync when online');
        notify('success', `${entries.length} grade(s) saved`);
        return true;
      } catch (error) {
        notify('error', errorText(error, 'Failed to save grades'));
        return false;
      } finally {
        setSavingGrades(false);
      }
    },
    [client, isOnline, notify, reload],
  );

  return { create, changeStatus, remove, saveGrades, creating, savingGrades, busy };
}
