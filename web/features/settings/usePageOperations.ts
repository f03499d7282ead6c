import { useCallback, useRef } from 'react';
import { useStore } from 'react-redux';
import { useAppDispatch } from '@/core/app/store/hooks';
import { notify, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import type { AppStore } from '@/core/app/store/store';

/**
 * Counts the page's server operations in flight and shows one loading toast
 * each time the count leaves zero; the operation's own outcome toast replaces it.
 * Outcomes shown inline (the password change's errors) leave no toast, so the
 * loading overlay is cleared when the last operation ends and it is still up.
 */
export function usePageOperations(loadingText = 'Saving…') {
  const dispatch = useAppDispatch();
  const store = useStore.withTypes<AppStore>()();
  const inFlight = useRef(0);
  const shownAt = useRef<number | null>(null);
  return useCallback(
    async <T>(run: () => Promise<T>): Promise<T> => {
      if (inFlight.current++ === 0) {
        dispatch(setNotification(notify('loading', loadingText)));
        shownAt.current = store.getState().notification.id;
      }
      try {
        return await run();
      } finally {
        if (--inFlight.current === 0) {
          const current = store.getState().notification;
          if (current.result === 'loading' && current.id === shownAt.current) dispatch(resetNotification());
        }
      }
    },
    [dispatch, loadingText, store],
  );
}
