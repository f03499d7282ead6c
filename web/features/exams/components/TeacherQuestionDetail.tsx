import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useLocation } from 'react-router-dom';
import { DB } from '@/core/data/DB';
import { ERROR_CODES, errorCode } from '@/core/data/errors';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { resetNotification } from '@/core/ui/notices/notificationSlice';
import { useEducationSystemLevels } from '@/features/structure';
import { QUESTION_VIEW } from '../api/questionReviewOperations';
import { useAlert } from '../hooks/useAlert';
import { PaperCheckReport } from './PaperCheckReport';
import { ViewQuestion, type ViewedSet } from './ViewQuestion';

const OFFLINE_MESSAGE = 'You are offline. Showing cached data if available.';

/** A teacher's page of one of their sets: the stored copy, else the server's, shown in the results view. */
export function TeacherQuestionDetail() {
  const { pathname } = useLocation();
  const id = decodeURIComponent(pathname.split('/').filter(Boolean).at(-1) ?? '');
  const client = useApolloClient();
  const online = useOnlineStatus();
  const notify = useNotify();
  const alert = useAlert();
  const dispatch = useNoticeDispatch();
  const { classNames } = useEducationSystemLevels();
  const [checking, setChecking] = useState(false);
  const stored = useLoadFromDB<ViewedSet>({ store: 'questions_with_details', id, enabled: !!id });
  const { reload } = stored;
  useSyncReload('questions', reload);
  const set = stored.items[0];

  useEffect(() => {
    dispatch(resetNotification());
  }, [dispatch]);

  const fetchSet = useCallback(async () => {
    const { data } = await client.query({ query: QUESTION_VIEW, variables: { id }, fetchPolicy: 'no-cache' });
    if (data?.question) {
      // The grade records are their own store's; the set is kept without them.
      const { grades: _grades, ...set } = data.question;
      await DB.put('questions', set as unknown as DataRecord, false);
      await reload();
    }
  }, [client, id, reload]);

  const asked = useRef<string | null>(null);
  useEffect(() => {
    if (stored.loading || set || asked.current === id) return;
    if (!online) {
      notify('error', OFFLINE_MESSAGE);
      return;
    }
    asked.current = id;
    notify('loading', 'Loading...');
    fetchSet()
      .then(() => dispatch(resetNotification()))
      .catch((failure: unknown) => {
        console.error('An error occurred:', failure instanceof Error ? failure.message : failure);
        dispatch(resetNotification());
        // A screen mounted while offline starts from the browser's flag until its own first probe
        // answers: a request that never reached the server means offline, not a broken server.
        if (errorCode(failure) === ERROR_CODES.offline) {
          notify('error', OFFLINE_MESSAGE);
          return;
        }
        alert(
          'We had trouble loading the question from the server. Don’t worry—your saved question is ready.',
          'Oops!',
        );
      });
  }, [alert, dispatch, fetchSet, id, notify, online, set, stored.loading]);

  return (
    <div>
      {online && set && (
        <KitButton kind="ghost" onClick={() => setChecking(true)}>
          Check paper
        </KitButton>
      )}
      <ViewQuestion question={set ?? { id }} classNames={classNames} reFetchQuestion={fetchSet} />
      {checking && <PaperCheckReport paperId={id} onClose={() => setChecking(false)} />}
    </div>
  );
}
