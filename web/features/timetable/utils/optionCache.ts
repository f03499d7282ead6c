import { userKey } from './draftStorage';

/**
 * The class timetable's last server answers of subject and facility options, kept in browser
 * storage by class section and signed-in user so that the checks still work offline. Sign-out
 * empties the storage with the rest of the session.
 */
export const SUBJECT_OPTIONS_KEY = 'classTimetableSubjectOptions';
export const FACILITY_OPTIONS_KEY = 'classTimetableFacilityOptions';

const keyOf = (name: string, classSectionId: string) => userKey(`${name}:${classSectionId}`);

/** The cached list, or null when there is none or it does not read as a list. */
export function readCachedOptions<T>(name: string, classSectionId: string): T[] | null {
  try {
    const text = globalThis.localStorage?.getItem(keyOf(name, classSectionId));
    if (!text) return null;
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? (parsed.filter((e) => e && typeof e === 'object') as T[]) : null;
  } catch {
    return null;
  }
}

/** Keeps the list; a full or refused storage only loses the offline copy. */
export function writeCachedOptions(name: string, classSectionId: string, list: readonly unknown[]): void {
  try {
    globalThis.localStorage?.setItem(keyOf(name, classSectionId), JSON.stringify(list));
  } catch {
    // Nothing to do: the next answer is cached again.
  }
}
