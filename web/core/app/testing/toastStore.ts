/** An app store for component tests whose database writes succeed, recording every toast as "result: message". */
import { createAppStore } from '@/core/app/store/store';
import { setNotification } from '@/core/ui/notices/notificationSlice';

export function storeWithToasts() {
  const { store } = createAppStore({
    writer: { put: async () => true, bulkPut: async () => true, putTeacher: async () => true },
    clearDerivedKey: () => {},
  });
  const toasts: string[] = [];
  const dispatch = store.dispatch;
  store.dispatch = ((action: Parameters<typeof dispatch>[0]) => {
    if (setNotification.match(action)) toasts.push(`${action.payload.result}: ${action.payload.message}`);
    return dispatch(action);
  }) as typeof dispatch;
  return { store, toasts };
}
