import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import type { ServerRecord } from './records';

export interface NonTeachingStaffState {
  nonTeachingStaff: ServerRecord;
  loading: boolean;
  error: string | null;
}

const initialState: NonTeachingStaffState = { nonTeachingStaff: {}, loading: false, error: null };

const nonTeachingStaffSlice = createSlice({
  name: 'nonTeachingStaff',
  initialState,
  reducers: {
    setNonTeachingStaff(state, action: PayloadAction<ServerRecord>) {
      state.nonTeachingStaff = action.payload;
    },
    // The GraphQL cache and the record key are dropped by listeners of this action.
    logout(state) {
      state.nonTeachingStaff = {};
    },
  },
});

export const { setNonTeachingStaff, logout: nonTeachingStaffLogout } = nonTeachingStaffSlice.actions;
export const nonTeachingStaffReducer = nonTeachingStaffSlice.reducer;
