import { useCallback } from 'react';
import { useAppDispatch } from '@/core/app/store/hooks';
import { notify, setNotification, type NotificationResult } from '@/core/app/store/notificationSlice';

/** Shows an outcome through the toast contract. */
export function useNotify(): (result: NotificationResult, message: string) => void {
  const dispatch = useAppDispatch();
  return useCallback((result, message) => void dispatch(setNotification(notify(result, message))), [dispatch]);
}
