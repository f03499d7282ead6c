import { useEffect, useRef, useState } from 'react';
import { buildAnalyticsContext } from '@/core/data/analytics/schoolAnalytics';
import type { SyncEventPayloads } from '@/core/sync/engine/syncEvents';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { DASHBOARD_STORES, loadDashboardFigures, type DashboardFigures } from '../utils/dashboardFigures';

export const RECOUNT_MS = 60_000;

export type LoadFigures = (schoolId: string, termId: string | null) => Promise<DashboardFigures>;

const loadFromLocalRecords: LoadFigures = async (schoolId, termId) =>
  loadDashboardFigures(await buildAnalyticsContext({ schoolId, termId }));

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

/**
 * The figures of "At a glance", null until the first count: counted on opening, when the school or
 * the term changes, every minute, and after a sync (finished or cut short) that brought or sent one of
 * the counted stores.
 * Counts may overlap; each replaces the figures when it finishes.
 */
export function useDashboardFigures(
  schoolId: string,
  termId: string | null,
  load: LoadFigures = loadFromLocalRecords,
): DashboardFigures | null {
  const [figures, setFigures] = useState<DashboardFigures | null>(null);
  const engine = useOptionalSyncEngine();
  const loadRef = useRef(load);
  loadRef.current = load;

  useEffect(() => {
    if (!schoolId) return undefined;
    let open = true;
    const count = () => {
      loadRef.current(schoolId, termId).then(
        (next) => {
          if (open) setFigures(next);
        },
        (error: unknown) => console.warn('[DashboardStats] could not load:', messageOf(error)),
      );
    };
    count();
    const timer = setInterval(count, RECOUNT_MS);
    const onSynced = (event: SyncEventPayloads['syncSuccess']) => {
      if (DASHBOARD_STORES.has(event.store) && (event.pushed > 0 || event.pulled > 0)) count();
    };
    engine?.on('syncSuccess', onSynced);
    // A first pull cut short by going offline has still written its pages: without a recount the
    // staff tile would read nothing for the teachers already on this computer until the next minute.
    engine?.on('syncPartial', onSynced);
    return () => {
      open = false;
      clearInterval(timer);
      engine?.off('syncSuccess', onSynced);
      engine?.off('syncPartial', onSynced);
    };
  }, [schoolId, termId, engine]);

  return figures;
}
