import { createSlice, type PayloadAction } from '@reduxjs/toolkit';

export interface SettingsState {
  /** A settings form holds edits not yet saved; the navigation links warn before leaving. */
  unsavedSettings: boolean;
}

const settingsSlice = createSlice({
  name: 'settings',
  initialState: { unsavedSettings: false } as SettingsState,
  reducers: {
    setUnsavedSettings(state, action: PayloadAction<boolean>) {
      state.unsavedSettings = action.payload;
    },
  },
});

export const { setUnsavedSettings } = settingsSlice.actions;
export const settingsReducer = settingsSlice.reducer;
