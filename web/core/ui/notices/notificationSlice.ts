import { createSlice, type PayloadAction } from '@reduxjs/toolkit';

/** How an outcome is shown: four kinds of toast, a blocking busy overlay, or a modal alert. */
export type NotificationResult = 'success' | 'error' | 'warning' | 'info' | 'loading' | 'alert';

/** What a screen hands to `setNotification`. */
export interface NotificationPayload {
  result: NotificationResult;
  message: string;
  /** Only the "alert" card shows it. */
  header?: string;
}

export interface NotificationState {
  header: string;
  result: NotificationResult | '';
  message: string;
  notify: boolean;
  /** When it was set, in milliseconds: the same message set twice is two notifications. */
  id: number | null;
}

/** Builds the payload of `setNotification`. */
export function notify(result: NotificationResult, message: string, header?: string): NotificationPayload {
  return { result, message, header };
}

const initialState: NotificationState = { header: '', result: '', message: '', notify: false, id: null };

let lastStamp = 0;

/**
 * The current time in milliseconds, but always past the last stamp: two notifications set within
 * one millisecond (a save and its follow-up) would otherwise share an id and the second would not show.
 */
function nextStamp(): number {
  lastStamp = Math.max(Date.now(), lastStamp + 1);
  return lastStamp;
}

// The slice name is shared with the status slice below; their action names differ.
const notificationSlice = createSlice({
  name: 'nofication',
  initialState,
  reducers: {
    setNotification: {
      reducer(state, action: PayloadAction<NotificationPayload, string, { at: number }>) {
        state.notify = true;
        state.result = action.payload.result;
        state.header = action.payload.header ?? '';
        state.message = action.payload.message;
        state.id = action.meta.at;
      },
      // The stamp is taken when the action is made, keeping the reducer pure.
      prepare: (payload: NotificationPayload) => ({ payload, meta: { at: nextStamp() } }),
    },
    resetNotification: () => initialState,
    /** Clears the notification set with this id, and nothing set after it. */
    clearNotification: (state, action: PayloadAction<number | null>) =>
      state.id === action.payload ? initialState : state,
  },
});

export const { setNotification, resetNotification, clearNotification } = notificationSlice.actions;
export const notificationReducer = notificationSlice.reducer;
