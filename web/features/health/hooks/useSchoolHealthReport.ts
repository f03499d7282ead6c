import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import {
  GET_SCHOOL_HEALTH_REPORT,
  GET_SCHOOL_HEALTH_REPORT_HISTORY,
  TRIGGER_SCHOOL_HEALTH_REPORT_NOW,
  UPDATE_HEALTH_REPORT_SETTINGS,
} from '../api/healthOperations';
import type { HealthReportSettings, SchoolHealthReport } from '../types';
import { currentMonth, type MonthKey } from '../utils/healthMonths';
import { keepLocalReports, localReport, localReports } from '../utils/localReports';

interface Loaded<T> {
  value: T;
  loading: boolean;
  error: Error | null;
}

const firstError = (answer: { error?: Error; errors?: ReadonlyArray<{ message: string }> }) =>
  answer.error ?? (answer.errors?.length ? new Error(answer.errors[0].message) : null);

/**
 * One month's health report and the recent months, from the server while it answers and from
 * this computer's copies otherwise. Every report received is kept as a copy.
 * @param year / month the month to show (default the current one)
 * @param historyLimit how many recent months to list
 */
export function useSchoolHealthReport({
  year,
  month,
  historyLimit = 12,
}: { year?: number; month?: number; historyLimit?: number } = {}) {
  const client = useApolloClient();
  const dispatch = useAppDispatch();
  const school = useAppSelector((state) => state.school.school);
  const isOnline = useOnlineStatus();
  const key: MonthKey = useMemo(() => (year && month ? { year, month } : currentMonth()), [year, month]);
  const [current, setCurrent] = useState<Loaded<SchoolHealthReport | null>>({
    value: null,
    loading: true,
    error: null,
  });
  const [history, setHistory] = useState<Loaded<SchoolHealthReport[]>>({ value: [], loading: true, error: null });
  const [localCurrent, setLocalCurrent] = useState<SchoolHealthReport | null>(null);
  const [localList, setLocalList] = useState<SchoolHealthReport[]>([]);
  const [savingSettings, setSavingSettings] = useState(false);
  const [triggering, setTriggering] = useState(false);

  // Months are stepped through faster than the server answers: only the latest request may show.
  const currentRequest = useRef(0);
  const refetchCurrent = useCallback(async () => {
    const request = ++currentRequest.current;
    const latest = () => request === currentRequest.current;
    setCurrent({ value: null, loading: true, error: null });
    try {
      const answer = await client.query({
        query: GET_SCHOOL_HEALTH_REPORT,
        variables: key,
        fetchPolicy: 'no-cache',
        errorPolicy: 'all',
      });
      const report = answer.data?.schoolHealthReport ?? null;
      // A late answer is still this month's report: kept for reading offline, not shown.
      if (report) void keepLocalReports([report]);
      if (latest()) setCurrent({ value: report, loading: false, error: report ? null : firstError(answer) });
    } catch (error) {
      if (latest()) setCurrent({ value: null, loading: false, error: error as Error });
    }
  }, [client, key]);

  const refetchHistory = useCallback(async () => {
    setHistory((h) => ({ ...h, loading: true }));
    try {
      const answer = await client.query({
        query: GET_SCHOOL_HEALTH_REPORT_HISTORY,
        variables: { limit: historyLimit },
        fetchPolicy: 'no-cache',
      });
      const list = answer.data?.schoolHealthReportHistory ?? [];
      void keepLocalReports(list);
      setHistory({ value: list, loading: false, error: null });
    } catch (error) {
      setHistory({ value: [], loading: false, error: error as Error });
    }
  }, [client, historyLimit]);

  useEffect(() => {
    void refetchCurrent();
  }, [refetchCurrent]);
  useEffect(() => {
    void refetchHistory();
  }, [refetchHistory]);

  useEffect(() => {
    let live = true;
    setLocalCurrent(null);
    void localReport(key).then((copy) => {
      if (live) setLocalCurrent(copy);
    });
    return () => {
      live = false;
    };
  }, [key]);
  useEffect(() => {
    let live = true;
    void localReports().then((list) => {
      if (live) setLocalList(list);
    });
    return () => {
      live = false;
    };
  }, []);

  const updateSettings = useCallback(
    async (settings: HealthReportSettings) => {
      setSavingSettings(true);
      try {
        const answer = await client.mutate({ mutation: UPDATE_HEALTH_REPORT_SETTINGS, variables: settings });
        const saved = answer.data?.updateHealthReportSettings;
        if (!saved) throw new Error('Failed to update school health report settings.');
        const prefs = (school.reportPreferences ?? {}) as Record<string, unknown>;
        dispatch(
          schoolActions.setSchool({ id: school.id, reportPreferences: { ...prefs, healthReportSettings: saved } }),
        );
        return saved;
      } finally {
        setSavingSettings(false);
      }
    },
    [client, dispatch, school],
  );

  const triggerNow = useCallback(async () => {
    setTriggering(true);
    try {
      const answer = await client.mutate({ mutation: TRIGGER_SCHOOL_HEALTH_REPORT_NOW });
      await Promise.all([refetchCurrent(), refetchHistory()]);
      return answer.data?.triggerSchoolHealthReportNow ?? null;
    } finally {
      setTriggering(false);
    }
  }, [client, refetchCurrent, refetchHistory]);

  const report = current.value ?? localCurrent;
  return {
    report,
    isShowingCachedReport: !current.value && !!localCurrent,
    isOnline,
    loadingCurrent: current.loading && !report,
    currentError: current.error,
    refetchCurrent,
    history: history.value.length > 0 ? history.value : localList,
    loadingHistory: history.loading && history.value.length === 0 && localList.length === 0,
    historyError: history.error,
    refetchHistory,
    updateSettings,
    savingSettings,
    triggerNow,
    triggering,
  };
}
