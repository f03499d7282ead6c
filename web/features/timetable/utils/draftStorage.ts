import { readAuthSession } from '@/core/app/session/authSession';
import type { CategoryWeek } from './fixedWeek';

/**
 * The fixed-period editor's browser storage. Each key carries the signed-in user's id, so one person's
 * draft never opens for another on the same computer; sign-out empties the storage anyway.
 */
export const DRAFT_KEY = 'timetableConstraintsDraft';
export const SAVED_KEY = 'timetableConstraintsNew';
export const APPLY_NOW_KEY = 'timetableConstraintsApplyNow';

const storage = (): Storage | null => {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
};

export const userKey = (name: string, userId = readAuthSession()?.id ?? 'anonymous') => `${name}:${userId}`;

/** A stored list of category weeks, or null when there is none or it is not readable as one. */
export function readWeeks(name: string): CategoryWeek[] | null {
  const text = storage()?.getItem(userKey(name));
  if (!text) return null;
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? (parsed.filter((e) => e && typeof e === 'object') as CategoryWeek[]) : null;
  } catch {
    return null;
  }
}

export function writeWeeks(name: string, weeks: readonly CategoryWeek[]): void {
  storage()?.setItem(userKey(name), JSON.stringify(weeks));
}

export function removeWeeks(name: string): void {
  storage()?.removeItem(userKey(name));
}

export const readApplyNow = (): boolean => storage()?.getItem(userKey(APPLY_NOW_KEY)) === 'true';

export const writeApplyNow = (applyNow: boolean): void => {
  storage()?.setItem(userKey(APPLY_NOW_KEY), String(applyNow));
};
