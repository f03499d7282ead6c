import { useCallback } from 'react';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { notify, setNotification, type NotificationResult } from '@/core/ui/notices/notificationSlice';

/** Shows an outcome through the toast contract. */
export function useNotify(): (result: NotificationResult, message: string) => void {
  const dispatch = useNoticeDispatch();
  return useCallback((result, message) => void dispatch(setNotification(notify(result, message))), [dispatch]);
}
