import type { Services } from './services.js';
import { accountsOfSchool, raiseSessionVersions } from './sessionVersions.js';

/**
 * Ends every session of these accounts but `keep`: their tokens and refreshes are refused from
 * now on and their live connections are dropped. Answers the ids that had an account.
 */
export function endSessions(
  services: Pick<Services, 'storage' | 'sessions'>,
  userIds: readonly string[],
  keep: string | null = null,
): string[] {
  const ended = raiseSessionVersions(services.storage, userIds, keep);
  services.sessions.ended(ended);
  return ended;
}

/** Ends the sessions of every account of a school (its deletion). */
export function endSchoolSessions(services: Pick<Services, 'storage' | 'sessions'>, schoolId: string): void {
  endSessions(services, accountsOfSchool(services.storage, schoolId));
}

/** Where the records of accounts other than the school's own live. */
export const STAFF_COLLECTIONS: readonly string[] = ['teachers', 'non_teaching_staff'];
