/** A state store with only the notice slices, for the kit's tests. */
import { configureStore } from '@reduxjs/toolkit';
import { notificationReducer } from './notificationSlice';
import { statusReducer } from './statusSlice';

export const createNoticesStore = () =>
  configureStore({ reducer: { notification: notificationReducer, status: statusReducer } });
