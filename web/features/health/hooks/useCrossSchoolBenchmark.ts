import { useApolloClient, useQuery } from '@apollo/client';
import { useCallback, useState } from 'react';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { GET_CROSS_SCHOOL_BENCHMARK, UPDATE_CROSS_SCHOOL_BENCHMARKING_OPT_IN } from '../api/benchmarkOperations';
import type { BenchmarkOptIn } from '../types';
import { currentMonth } from '../utils/healthMonths';

/** The opt-in as the signed-in school's record holds it; missing means not opted in. */
export function optInOf(school: Record<string, unknown>): BenchmarkOptIn {
  const prefs = (school.reportPreferences ?? {}) as Record<string, unknown>;
  const value = (prefs.crossSchoolBenchmarking ?? {}) as Partial<BenchmarkOptIn>;
  return { optedIn: value.optedIn === true, optedInAt: value.optedInAt ?? null };
}

/**
 * The school's benchmark for one month (asked for only once opted in) and the opt-in switch,
 * which writes the server's answer into the school's record at once.
 */
export function useCrossSchoolBenchmark({ year, month }: { year?: number; month?: number } = {}) {
  const client = useApolloClient();
  const dispatch = useAppDispatch();
  const school = useAppSelector((state) => state.school.school);
  const settings = optInOf(school);
  const fallback = currentMonth();
  const variables = { year: year ?? fallback.year, month: month ?? fallback.month };
  const { data, loading, error, refetch } = useQuery(GET_CROSS_SCHOOL_BENCHMARK, {
    variables,
    skip: !settings.optedIn,
    fetchPolicy: 'cache-and-network',
  });
  const [savingOptIn, setSaving] = useState(false);

  const updateOptIn = useCallback(
    async (optedIn: boolean) => {
      setSaving(true);
      try {
        const answer = await client.mutate({
          mutation: UPDATE_CROSS_SCHOOL_BENCHMARKING_OPT_IN,
          variables: { optedIn },
        });
        const saved = answer.data?.updateCrossSchoolBenchmarkingOptIn;
        if (!saved) throw new Error('Failed to update benchmarking settings.');
        const prefs = (school.reportPreferences ?? {}) as Record<string, unknown>;
        dispatch(
          schoolActions.setSchool({ id: school.id, reportPreferences: { ...prefs, crossSchoolBenchmarking: saved } }),
        );
        return saved;
      } finally {
        setSaving(false);
      }
    },
    [client, dispatch, school],
  );

  return {
    settings,
    benchmark: settings.optedIn ? (data?.crossSchoolBenchmark ?? null) : null,
    loadingBenchmark: loading,
    benchmarkError: error ?? null,
    refetchBenchmark: refetch,
    updateOptIn,
    savingOptIn,
  };
}
