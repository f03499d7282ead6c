import { useCallback, useState } from 'react';
import { useStore } from 'react-redux';
import { useAppDispatch } from '@/core/app/store/hooks';
import type { AppStore } from '@/core/app/store/store';
import { setTeacher } from '@/core/app/store/teacherSlice';
import { apolloClient } from '@/core/sync/apolloClient';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { UPDATE_TEACHER } from '../api/settingsDocuments';
import { usePageOperations } from '../usePageOperations';

/**
 * Saves a part of the teacher's own record with `UpdateTeacher`: online to the
 * server, offline into the change log under "teachers"; the saved record is
 * merged into the store's teacher. One save at a time for the whole page.
 */
export function useTeacherSave() {
  const { save, isOnline } = useOfflineSave({ store: 'teachers' });
  const dispatch = useAppDispatch();
  const store = useStore.withTypes<AppStore>()();
  const track = usePageOperations('Saving profile…');
  const [busy, setBusy] = useState(false);

  const saveTeacher = useCallback(
    async (fields: Record<string, unknown>, successMessage: string): Promise<boolean> => {
      const id = (store.getState().teacher.teacher as { id?: string }).id;
      if (!id) return false;
      const input = { id, ...fields };
      setBusy(true);
      try {
        const result = await track(() =>
          save<{ updateTeacher?: Record<string, unknown> }>({
            mutate: (withLinks) =>
              apolloClient.mutate({
                mutation: UPDATE_TEACHER,
                variables: { input: withLinks(input) },
                errorPolicy: 'all',
              }),
            pickRecord: (data) => data?.updateTeacher ?? null,
            localRecord: input,
            successMessage,
          }),
        );
        if (result === false) return false;
        if (typeof result === 'object' && result && 'id' in result) {
          dispatch(setTeacher({ ...store.getState().teacher.teacher, ...(result as Record<string, unknown>) }));
        }
        return true;
      } finally {
        setBusy(false);
      }
    },
    [dispatch, save, store, track],
  );

  return { saveTeacher, busy, isOnline };
}
