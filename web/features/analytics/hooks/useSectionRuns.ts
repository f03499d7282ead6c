import { useCallback, useEffect, useRef, useState } from 'react';
import type { AnalyticsContext } from '@/core/data/analytics/schoolAnalytics';
import { buildAnalyticsContext } from '@/core/data/analytics/schoolAnalytics';
import type { SyncEventPayloads } from '@/core/sync/engine/syncEvents';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import type { SectionState } from '../types';
import type { LocalSectionEntry } from '../utils/analyticsCatalogue';

/** A sync burst recounts the page once, this long after its last event. */
export const SYNC_RECOUNT_MS = 1_500;

export interface SectionRunsInput {
  schoolId: string;
  ready: boolean;
  sessionId: string;
  termId: string;
  classNames: readonly string[];
  catalogue: readonly LocalSectionEntry[];
  /** Builds the analytics context; the query kit's own unless a test hands another. */
  buildContext?: (input: {
    schoolId: string;
    sessionId: string | null;
    termId: string | null;
    classNames: string[];
  }) => Promise<AnalyticsContext>;
}

const messageOf = (error: unknown) => (error instanceof Error && error.message ? error.message : 'Unknown error');

/**
 * Counts the local sections: every loader at once, each result kept only while its run is the
 * latest (runs overlap when a sync or a filter change comes during one). Runs when the school, the
 * filter or the class names change, on `run()`, and 1,500 ms after the last sync that moved records.
 */
export function useSectionRuns(input: SectionRunsInput) {
  const { schoolId, ready, sessionId, termId, classNames, catalogue } = input;
  const [states, setStates] = useState<Record<string, SectionState>>({});
  const [running, setRunning] = useState(false);
  const counter = useRef(0);
  const engine = useOptionalSyncEngine();
  const build = useRef(input.buildContext ?? buildAnalyticsContext);
  build.current = input.buildContext ?? buildAnalyticsContext;
  const classKey = classNames.join('\u0000');

  const run = useCallback(async () => {
    if (!schoolId || !ready) return;
    const mine = (counter.current += 1);
    const latest = () => counter.current === mine;
    setRunning(true);
    setStates((prev) =>
      Object.fromEntries(catalogue.map((s) => [s.key, { ...prev[s.key], key: s.key, loading: true }])),
    );
    try {
      const context = await build.current({
        schoolId,
        sessionId: sessionId || null,
        termId: termId || null,
        classNames: classKey ? classKey.split('\u0000') : [],
      });
      await Promise.all(
        catalogue.map(async (entry) => {
          let next: SectionState;
          try {
            next = { key: entry.key, data: await entry.load(context) };
          } catch (error) {
            console.error(`[Analytics] ${entry.key} failed:`, error);
            next = { key: entry.key, error: messageOf(error) };
          }
          if (latest()) setStates((prev) => ({ ...prev, [entry.key]: next }));
        }),
      );
    } finally {
      if (latest()) setRunning(false);
    }
  }, [schoolId, ready, sessionId, termId, classKey, catalogue]);

  useEffect(() => {
    void run();
  }, [run]);

  useEffect(() => {
    if (!engine) return undefined;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const onSynced = (event: SyncEventPayloads['syncSuccess']) => {
      if (!(event.pushed > 0 || event.pulled > 0)) return;
      clearTimeout(timer);
      timer = setTimeout(() => void run(), SYNC_RECOUNT_MS);
    };
    engine.on('syncSuccess', onSynced);
    return () => {
      clearTimeout(timer);
      engine.off('syncSuccess', onSynced);
    };
  }, [engine, run]);

  return { states, running, run };
}
