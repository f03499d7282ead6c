/**
 * The kit's own view of the state store: only the two notice slices, which the application's store
 * mounts under these names. The kit reads and writes them without knowing the rest of the store.
 */
import { useDispatch, useSelector } from 'react-redux';
import type { NotificationState } from './notificationSlice';
import type { StatusState } from './statusSlice';

export interface NoticesState {
  notification: NotificationState;
  status: StatusState;
}

export const useNoticeSelector = useSelector.withTypes<NoticesState>();
export const useNoticeDispatch = useDispatch;
