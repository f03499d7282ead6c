/**
 * Ending a session on this computer: the warning about unsent changes and the
 * sign-out itself, which removes this computer's copy of the user's data.
 */
import { DB } from '@/core/data/DB';
import { notify, setNotification } from '@/core/ui/notices/notificationSlice';
import { resetState } from '@/core/app/store/schoolSlice';
import { nonTeachingStaffLogout } from '@/core/app/store/nonTeachingStaffSlice';
import { teacherLogout } from '@/core/app/store/teacherSlice';
import { clearBrowserStorage, readAuthSession } from './authSession';
import { unlockOpenerOf } from './loginRoles';
import { endSession } from './unlock';
import { errorText } from '@/core/data/errors';

export const UNSYNCED_CHANGES_HEADER = 'Unsynced changes';

/** The warning shown before a sign-out would drop `count` unsent changes. */
export function unsentChangesText(count: number): string {
  return (
    `${count} change${count === 1 ? " hasn't" : "s haven't"} reached the server yet.` +
    " Signing out removes this computer's copy, and with it those changes." +
    ' Cancel and open the Sync Centre (the sync status at the top) to send or check them first. Sign out anyway?'
  );
}

/**
 * Makes sure the signed-in user's database is open. After a restart nothing
 * is open until an unlock, yet a sign-out from the start page must still see
 * the unsent changes and wipe that database; opening needs no key.
 */
export async function openStoredSessionDatabase(): Promise<void> {
  if (DB.isOpen()) return;
  const auth = readAuthSession();
  if (!auth) return;
  try {
    await unlockOpenerOf(auth.type)(auth.id);
  } catch (error) {
    console.warn('[useResetApp] could not open the stored session database:', error);
  }
}

/** Waiting plus needing attention; when the counts cannot be read, whether anything is pending at all. */
export async function countUnsentChanges(): Promise<number> {
  try {
    const counts = await DB.getSyncQueueCounts();
    return counts.waiting + counts.attention;
  } catch {
    try {
      return (await DB.hasPendingChanges()) ? 1 : 0;
    } catch {
      return 0;
    }
  }
}

export interface SignOutDependencies {
  navigate: (path: string) => void;
  dispatch: (action: { type: string }) => unknown;
  /** Empties the GraphQL client's cache. */
  clearCache: () => Promise<unknown>;
  /** The running sync engine, stopped before the data under it goes. */
  engine?: { stop(): void } | null;
}

export async function signOut({ navigate, dispatch, clearCache, engine }: SignOutDependencies): Promise<void> {
  try {
    dispatch(setNotification(notify('loading', '\u{1F504} Logging out...')));
    navigate('/login');
    await clearCache();
    clearBrowserStorage();
    engine?.stop();
    try {
      await DB.wipeAll();
    } catch (error) {
      console.error('[useResetApp] wipeAll failed:', error);
    }
    endSession();
    // Nothing of the last user stays in the page's memory either.
    dispatch(resetState());
    dispatch(teacherLogout());
    dispatch(nonTeachingStaffLogout());
    dispatch(setNotification(notify('success', 'Logged out successfully')));
  } catch (error) {
    console.error('❌ Error during app reset:', error);
    const text = errorText(error);
    dispatch(setNotification(notify('error', `❌ Error during app reset: ${text}`)));
  }
}
