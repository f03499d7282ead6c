import { createSlice, type PayloadAction } from '@reduxjs/toolkit';

/** The sync progress line: set by the sync engine, shown by the status banner. */
export interface StatusPayload {
  result: 'loading' | 'success' | 'error' | '';
  message: string;
}

export interface StatusState extends StatusPayload {
  notify: boolean;
}

const initialState: StatusState = { result: '', message: '', notify: false };

// Shares its name with the notification slice: both are the "nofication" family of actions.
const statusSlice = createSlice({
  name: 'nofication',
  initialState,
  reducers: {
    setStatus(state, action: PayloadAction<StatusPayload>) {
      state.notify = true;
      state.result = action.payload.result;
      state.message = action.payload.message;
    },
    resetStatus: () => initialState,
  },
});

export const { setStatus, resetStatus } = statusSlice.actions;
export const statusReducer = statusSlice.reducer;
