import { createContext, useContext } from 'react';
import type { DocumentNode } from '@apollo/client';
import type { NotificationResult } from '@/core/ui/notices/notificationSlice';
import type { SportsAccess, SportsMeet } from '../api/sportsTypes';

/** What every screen of one meet reads the meet through and changes it with. */
export interface SportsMeetContextValue {
  meetId: string;
  /** The server's meet; null until it answers, or when it has no such meet. */
  meet: SportsMeet | null;
  /** Both flags false until the server has answered. */
  access: SportsAccess;
  /** True while the first answer is awaited. */
  loading: boolean;
  error: unknown;
  /** True while `run` is working: buttons that change the meet wait. */
  busy: boolean;
  refetch: () => Promise<unknown>;
  notify: (result: NotificationResult, message: string) => void;
  /**
   * Runs a change, reloads the meet, then shows `message` as a success; a failure shows the server's
   * words. Resolves to whether it worked; never rejects.
   */
  run: (mutation: DocumentNode, variables: Record<string, unknown>, message?: string) => Promise<boolean>;
}

export const SportsMeetContext = createContext<SportsMeetContextValue | null>(null);

/** The meet of the screen's route. */
export function useSportsMeet(): SportsMeetContextValue {
  const context = useContext(SportsMeetContext);
  if (!context) throw new Error('useSportsMeet must be used inside <SportsMeetProvider>');
  return context;
}
