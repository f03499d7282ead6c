/**
 * The one way a settings section takes the server's answer for the school: merged into the state
 * store's school and kept as a clean local copy, so the page shows it at once and offline later.
 */
import { DB } from '@/core/data/DB';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { setSchool } from '@/core/app/store/schoolSlice';

type Obj = Record<string, unknown>;

/** Merges a server answer for the school into the store and keeps it as a clean local copy. */
export function useSchoolAnswer() {
  const dispatch = useAppDispatch();
  const current = useAppSelector((s) => s.school.school);
  return (answer: Obj) => {
    dispatch(setSchool({ ...current, ...answer }));
    void DB.put('schools', answer, false).catch(() => undefined);
  };
}
