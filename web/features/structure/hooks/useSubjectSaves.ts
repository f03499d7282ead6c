/**
 * The writes of the subject screens, through the offline-save hook: online the mutation runs and
 * the server's copy is kept clean; offline the local record is kept dirty for the sync.
 */
import { useApolloClient } from '@apollo/client';
import { useCallback } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { newLocalId } from '@/core/sync/hooks/localId';
import {
  CREATE_SUBJECT_ASSIGNMENT,
  DELETE_SUBJECT,
  DELETE_SUBJECT_ASSIGNMENT,
  UPDATE_SUBJECT_ASSIGNMENT,
  type AssignmentAnswer,
} from '../api/subjects';
import { refusalAsError } from '../utils/removal';

export interface AssignmentDraft {
  subject: string;
  teacher: string;
  school: string;
  classes: number[];
}

/** Which side of an assignment the screen asks back: the subject page the teacher, the teacher's page the subject. */
export type AssignmentView = 'teacher' | 'subject';

const assignmentRecord = (answer: AssignmentAnswer | null | undefined, draft: Partial<AssignmentDraft>) =>
  answer
    ? {
        id: answer.id,
        classes: answer.classes ?? draft.classes ?? [],
        teacher: answer.teacher ?? draft.teacher,
        subject: answer.subject ?? draft.subject,
        school: draft.school,
      }
    : null;

/** Adding, re-classing and removing subject assignments. */
export function useAssignmentSaves(view: AssignmentView, reload: () => unknown) {
  const client = useApolloClient();
  const { save, removeRecord, isOnline } = useOfflineSave({ store: 'subject_assignments', reload });

  const add = useCallback(
    (draft: AssignmentDraft, successMessage: string) =>
      save({
        mutate: () =>
          client.mutate({
            mutation: CREATE_SUBJECT_ASSIGNMENT[view],
            variables: { input: draft },
            errorPolicy: 'all',
          }),
        pickRecord: (data) => assignmentRecord(data?.createSubjectAssignment, draft),
        localRecord: { id: newLocalId(), ...draft },
        successMessage,
      }),
    [client, save, view],
  );

  const setClasses = useCallback(
    (id: string, classes: number[]) =>
      save({
        mutate: () =>
          client.mutate({
            mutation: UPDATE_SUBJECT_ASSIGNMENT[view],
            variables: { input: { id, classes } },
            errorPolicy: 'all',
          }),
        pickRecord: (data) => {
          const answer = data?.updateSubjectAssignment;
          return answer ? { id: answer.id, classes: answer.classes ?? classes } : null;
        },
        localRecord: { id, classes },
        successMessage: 'Classes updated',
      }),
    [client, save, view],
  );

  const remove = useCallback(
    (id: string, successMessage: string) =>
      removeRecord({
        id,
        successMessage,
        mutate: () =>
          refusalAsError(
            () => client.mutate({ mutation: DELETE_SUBJECT_ASSIGNMENT, variables: { id }, errorPolicy: 'all' }),
            'deleteSubjectAssignment',
          ),
      }),
    [client, removeRecord],
  );

  return { add, setClasses, remove, isOnline };
}

/** Removing a subject; a refusal answered with `success` false keeps the local row. */
export function useSubjectRemoval(reload?: () => unknown) {
  const client = useApolloClient();
  const { removeRecord, isOnline } = useOfflineSave({ store: 'subjects', reload });
  const remove = useCallback(
    (id: string) =>
      removeRecord({
        id,
        successMessage: 'Subject removed',
        mutate: () =>
          refusalAsError(
            () => client.mutate({ mutation: DELETE_SUBJECT, variables: { id }, errorPolicy: 'all' }),
            'deleteSubject',
          ),
      }),
    [client, removeRecord],
  );
  return { remove, isOnline };
}
