import { useCallback, useEffect, useMemo, useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';

export interface NoteSelection {
  classSection: string | null;
  subject: string | null;
  term: string | null;
}

const NONE: NoteSelection = { classSection: null, subject: null, term: null };

/**
 * The records of a teaching store for one chosen class section, subject and term (nothing is read
 * until all three are chosen), with the offline save hook of the store. Whenever the application
 * is online the store is synchronised at once; a failure is written to the console under the
 * hook's name.
 */
export function useSelectionStore<T>(store: string, hookName: string) {
  const isOnline = useOnlineStatus();
  const engine = useOptionalSyncEngine();
  const [selection, setSelection] = useState<NoteSelection>(NONE);
  const chosen = Boolean(selection.classSection && selection.subject && selection.term);
  const filters = useMemo(
    () => ({ classSectionId: selection.classSection, subjectId: selection.subject, termId: selection.term }),
    [selection],
  );
  const list = useLoadFromDB<T>({ store, filters, pageSize: 100, orderBy: 'week_number ASC', enabled: chosen });
  const { save, removeRecord } = useOfflineSave({ store, reload: list.reload });

  useEffect(() => {
    if (!isOnline || !engine) return;
    engine.syncOne(store).catch((error: unknown) => {
      console.error(`[${hookName}] initial sync of "${store}" failed:`, error);
    });
  }, [engine, hookName, isOnline, store]);

  const select = useCallback((next: Partial<NoteSelection>) => {
    setSelection({ classSection: next.classSection || null, subject: next.subject || null, term: next.term || null });
  }, []);

  return { isOnline, chosen, list, save, removeRecord, select };
}
