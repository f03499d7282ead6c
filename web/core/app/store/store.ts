/** The page's one application state store. */
import { configureStore, createListenerMiddleware, isAnyOf, type TypedStartListening } from '@reduxjs/toolkit';
import { DB } from '@/core/data/DB';
import { createSchoolDbSyncMiddleware, createTeacherDbSyncMiddleware, type RecordWriter } from './dbSyncMiddleware';
import { nonTeachingStaffLogout, nonTeachingStaffReducer } from './nonTeachingStaffSlice';
import { notificationReducer } from '@/core/ui/notices/notificationSlice';
import { profileReducer } from './profileSlice';
import { schoolReducer } from './schoolSlice';
import { settingsReducer } from './settingsSlice';
import { statusReducer } from '@/core/ui/notices/statusSlice';
import { teacherLogout, teacherReducer } from './teacherSlice';

/** A sign-out of the teacher or staff frame: both drop the session's caches. */
export const isSignOut = isAnyOf(teacherLogout, nonTeachingStaffLogout);

export interface AppStoreOptions {
  /** Where the mirrored records go; the local database service by default. */
  writer?: RecordWriter;
  /** Drops the record key at sign-out; the local database service's by default. */
  clearDerivedKey?: () => unknown;
}

/** Builds a store; the page uses the single `store` below, tests build their own. */
export function createAppStore({ writer, clearDerivedKey = () => DB.clearDerivedKey() }: AppStoreOptions = {}) {
  const listeners = createListenerMiddleware();
  const store = configureStore({
    reducer: {
      school: schoolReducer,
      teacher: teacherReducer,
      nonTeachingStaff: nonTeachingStaffReducer,
      notification: notificationReducer,
      settings: settingsReducer,
      profile: profileReducer,
      status: statusReducer,
    },
    middleware: (getDefault) =>
      getDefault().concat(
        createSchoolDbSyncMiddleware(writer),
        createTeacherDbSyncMiddleware(writer),
        listeners.middleware,
      ),
  });
  listeners.startListening({
    matcher: isSignOut,
    effect: async () => {
      try {
        await clearDerivedKey();
      } catch (error) {
        console.error('[store] dropping the record key failed:', error);
      }
    },
  });
  return {
    store,
    startListening: listeners.startListening as TypedStartListening<
      ReturnType<typeof store.getState>,
      typeof store.dispatch
    >,
  };
}

const app = createAppStore();

export const store = app.store;
/** Lets other services react to actions (the server client empties its cache at sign-out). */
export const startAppListening = app.startListening;

export type AppStore = typeof store;
export type RootState = ReturnType<AppStore['getState']>;
export type AppDispatch = AppStore['dispatch'];
