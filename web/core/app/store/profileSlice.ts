import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import type { ServerRecord } from './records';

export interface ProfileState {
  profile: ServerRecord;
}

const profileSlice = createSlice({
  name: 'profile',
  initialState: { profile: {} } as ProfileState,
  reducers: {
    setProfile(state, action: PayloadAction<ServerRecord>) {
      state.profile = action.payload;
    },
  },
});

export const { setProfile } = profileSlice.actions;
export const profileReducer = profileSlice.reducer;
