import { useApolloClient } from '@apollo/client';
import { isNotFoundFailure } from '@/core/app/save/saveOutcome';
import { useCallback, useState } from 'react';
import { DB } from '@/core/data/DB';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CREATE_EXAM_TYPE, DELETE_EXAM_TYPE } from '../api/examDetailOperations';
import { graphQLErrorMessage, isNetworkError } from '../utils/examRecords';
import { checkNewExamType, offlineExamTypeRecords, type NewExamType } from '../utils/examTypeRules';

export interface ExamForTypes {
  id: string;
  schoolId?: unknown;
  termId?: unknown;
}

/**
 * Creating a paper of an exam (online first, kept on this computer when offline or when the
 * server cannot be reached) and deleting one (online only).
 */
export function useExamTypeActions(exam: ExamForTypes | null, schoolId: string, online: boolean, reload: () => void) {
  const client = useApolloClient();
  const notify = useNotify();
  const [creating, setCreating] = useState(false);
  const [deletingId, setDeletingId] = useState<string | null>(null);

  /** True when the type was saved, on the server or here. */
  const createType = useCallback(
    async (draft: NewExamType): Promise<boolean> => {
      const checked = checkNewExamType(draft, exam !== null);
      if ('problem' in checked) {
        notify('error', checked.problem);
        return false;
      }
      const { schedule } = checked;
      const saveHere = async (message: string) => {
        try {
          const { event, examType } = offlineExamTypeRecords(draft, schedule, {
            exam: exam!,
            schoolId,
            now: Date.now(),
          });
          if (event) await DB.put('events', event, true);
          await DB.put('exam_types', examType, true);
          notify('info', message);
          reload();
          return true;
        } catch (failure) {
          notify('error', failure instanceof Error ? failure.message : String(failure));
          return false;
        }
      };
      setCreating(true);
      try {
        if (!online) return await saveHere('Saved offline — will sync when online');
        try {
          const { data } = await client.mutate({
            mutation: CREATE_EXAM_TYPE,
            variables: {
              input: {
                exam: exam!.id,
                type: draft.type.trim(),
                timeAllowed: draft.timeAllowed,
                settings: draft.settings,
                isActive: false,
                event: schedule,
              },
            },
          });
          const { event, ...made } = data!.createExamType;
          await DB.put('exam_types', { ...made, eventId: event?.id ?? null }, false);
          if (event) await DB.put('events', event, false);
          notify('success', 'Assessment category created');
          reload();
          return true;
        } catch (failure) {
          if (isNetworkError(failure)) return await saveHere('Network error — saved offline');
          notify('error', graphQLErrorMessage(failure) || 'Failed to create type');
          return false;
        }
      } finally {
        setCreating(false);
      }
    },
    [client, exam, notify, online, reload, schoolId],
  );

  const deleteType = useCallback(
    async (id: string): Promise<boolean> => {
      setDeletingId(id);
      try {
        try {
          await client.mutate({ mutation: DELETE_EXAM_TYPE, variables: { id } });
        } catch (failure) {
          if (!isNotFoundFailure({ error: failure, errors: [] })) {
            notify('error', graphQLErrorMessage(failure) || 'Failed to delete type');
            return false;
          }
        }
        await DB.remove('exam_types', id).catch(() => undefined);
        reload();
        notify('success', 'Type deleted');
        return true;
      } finally {
        setDeletingId(null);
      }
    },
    [client, notify, reload],
  );

  return { createType, deleteType, creating, deletingId };
}
