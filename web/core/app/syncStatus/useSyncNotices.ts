import { useMemo } from 'react';
import type { SyncNotices } from '@/core/sync/notices';
import { setNotification } from '@/core/ui/notices/notificationSlice';
import { resetStatus, setStatus } from '@/core/ui/notices/statusSlice';
import { useAppDispatch } from '../store/hooks';

/** The sync engine's notices as the state store's toasts and status line. */
export function useSyncNotices(): SyncNotices {
  const dispatch = useAppDispatch();
  return useMemo(
    () => ({
      toast: (notice) => void dispatch(setNotification(notice)),
      status: (line) => void dispatch(line ? setStatus(line) : resetStatus()),
    }),
    [dispatch],
  );
}
