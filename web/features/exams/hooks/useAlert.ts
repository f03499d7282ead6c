import { useCallback } from 'react';
import { useAppDispatch } from '@/core/app/store/hooks';
import { notify, setNotification } from '@/core/ui/notices/notificationSlice';

/** Shows a modal alert with its header, as the editor's refusals are shown. */
export function useAlert(): (message: string, header: string) => void {
  const dispatch = useAppDispatch();
  return useCallback((message, header) => void dispatch(setNotification(notify('alert', message, header))), [dispatch]);
}
