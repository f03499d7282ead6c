import { useCallback, useEffect, useMemo, useState } from 'react';
import { DB } from '@/core/data/DB';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { useSessionTermOptions, type SessionTermChoice } from '@/features/structure';
import { activeClassSectionOptions, reportListFilters } from '../utils/reportAdministration';

type Rec = Record<string, unknown>;
export type AdminReport = Rec & { id: string };

/** The synced store behind each list's view. */
const SYNCED_STORE = {
  mid_term_reports_with_details: 'mid_term_reports',
  terminal_reports_with_details: 'terminal_reports',
} as const;

/**
 * One of the administrator's report lists over the local store: the session, term and class
 * filters, the class choices and the loaded reports, read again after every sync of the store.
 */
export function useReportAdminList(store: keyof typeof SYNCED_STORE) {
  const engine = useOptionalSyncEngine();
  const options = useSessionTermOptions();
  const [choice, setChoice] = useState<SessionTermChoice>({ sessionId: '', termId: '' });
  const [classSectionId, setClassSectionId] = useState('');
  const [sections, setSections] = useState<Rec[]>([]);

  const loadSections = useCallback(() => {
    DB.getAll('class_sections_with_details')
      .then((rows) => setSections(rows as Rec[]))
      .catch((error) => console.error('[AdminReports] loadClasses failed:', error));
  }, []);
  useEffect(loadSections, [loadSections]);
  useSyncReload('class_sections', loadSections);

  const { termIdsOf } = options;
  const filters = useMemo(
    () => reportListFilters(choice, classSectionId, termIdsOf),
    [choice, classSectionId, termIdsOf],
  );
  // Live: read again whenever a sync brings reports.
  const list = useLoadFromDB<AdminReport>({ store, filters, pageSize: 200, orderBy: 'updated_at DESC' });
  const { reload } = list;
  // Reports the server has just made: brought here at once rather than with its next change notice,
  // which a dropped socket would never deliver. Offline or failing, the list shows what is here.
  const fetchFromServer = useCallback(async () => {
    await engine?.syncOne(SYNCED_STORE[store]).catch(() => false);
    await reload();
  }, [engine, store, reload]);

  return {
    options,
    choice,
    setChoice,
    classSectionId,
    setClassSectionId,
    classChoices: useMemo(() => activeClassSectionOptions(sections), [sections]),
    ...list,
    fetchFromServer,
  };
}
