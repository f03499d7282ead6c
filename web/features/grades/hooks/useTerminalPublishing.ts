import { useApolloClient, useQuery } from '@apollo/client';
import { useEffect, useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { MY_PARENT_SIGNALS_ACCESS } from '../api/parentSignals';
import { CASS_SCORE_RULES } from '../api/cassScoreRules';
import { TERMINAL_REPORTS_NOT_ENTERED } from '../api/terminalReports';
import type { PublishRule } from '../utils/reportAdministration';
import type { NotEnteredItem } from '../utils/terminalReport';
import { useAssessmentQualityAccess } from './useAssessmentQualityAccess';

const PUBLISHED = new Set(['REVIEWED', 'ACKNOWLEDGED']);

/**
 * What the terminal list asks the server while online, beside the local reports: the scores not
 * entered of the unpublished ones, the school's publishing rule, whether parents' reach and the
 * results checks are offered. Offline each keeps its default (no flags, WARN, neither offered).
 */
export function useTerminalPublishing(reports: ReadonlyArray<{ id: string; status?: unknown }>) {
  const client = useApolloClient();
  const isOnline = useOnlineStatus();
  const school = useAppSelector((state) => state.school.school) as { id?: unknown } | null;
  const schoolId = typeof school?.id === 'string' ? school.id : '';
  const [notEntered, setNotEntered] = useState<ReadonlyMap<string, NotEnteredItem[]>>(new Map());
  const [publishRule, setPublishRule] = useState<PublishRule>('WARN');

  const unpublished = useMemo(
    () =>
      reports
        .filter((r) => !PUBLISHED.has(String(r.status ?? '')))
        .map((r) => r.id)
        .join(','),
    [reports],
  );
  useEffect(() => {
    if (!unpublished || !isOnline) return;
    let live = true;
    client
      .query({
        query: TERMINAL_REPORTS_NOT_ENTERED,
        variables: { ids: unpublished.split(',') },
        fetchPolicy: 'network-only',
      })
      .then(({ data }) => {
        if (live && data) setNotEntered(new Map(data.terminalReportsNotEntered.map((e) => [e.report, e.items])));
      })
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [client, isOnline, unpublished]);

  useEffect(() => {
    if (!schoolId || !isOnline) return;
    client
      .query({ query: CASS_SCORE_RULES, variables: { school: schoolId }, fetchPolicy: 'network-only' })
      .then(({ data }) => {
        const rule = data?.cassScoreRules?.publishWhenMissing;
        if (rule === 'BLOCK' || rule === 'WARN') setPublishRule(rule);
      })
      .catch(() => undefined);
  }, [client, isOnline, schoolId]);

  const parents = useQuery(MY_PARENT_SIGNALS_ACCESS, { skip: !isOnline, fetchPolicy: 'no-cache' });
  const checks = useAssessmentQualityAccess();
  return {
    notEntered,
    publishRule,
    parentsReach: isOnline && parents.data?.myParentSignalsAccess.enabled === true,
    resultsChecks: checks.enabled,
  };
}
