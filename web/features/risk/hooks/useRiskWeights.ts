/**
 * The school's risk weights: read from the server whenever a screen that needs them opens online and
 * copied into the local `risk_weights` table, where the risk views read them. The copy is a clean
 * row: the weights are the server's, so nothing is queued to send back.
 */
import { useApolloClient, useQuery } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import {
  GET_RISK_WEIGHTS,
  UPDATE_RISK_WEIGHTS,
  type RiskWeightsInput,
  type RiskWeightsRecord,
} from '../api/riskWeights';

const STORE = 'risk_weights';

function localRow(record: RiskWeightsRecord) {
  return {
    id: record.id,
    school: record.school,
    attendanceWeight: record.attendanceWeight,
    gradeWeight: record.gradeWeight,
    disciplinaryWeight: record.disciplinaryWeight,
    engagementWeight: record.engagementWeight ?? 0,
    updatedBy: record.updatedBy ?? null,
    ...(record.updatedAt ? { updatedAt: record.updatedAt } : {}),
  };
}

export interface RiskWeightsState {
  weights: RiskWeightsRecord | null;
  loading: boolean;
  saving: boolean;
  error: unknown;
  refetch: () => Promise<unknown>;
  update: (input: RiskWeightsInput) => Promise<RiskWeightsRecord | null>;
  /** Goes up by one after each copy written to the local database. */
  cacheWriteCount: number;
}

export function useRiskWeights(schoolId: string | null | undefined): RiskWeightsState {
  const client = useApolloClient();
  const query = useQuery(GET_RISK_WEIGHTS, {
    variables: { schoolId: schoolId ?? '' },
    skip: !schoolId,
    fetchPolicy: 'no-cache',
    notifyOnNetworkStatusChange: true,
  });
  const [saved, setSaved] = useState<RiskWeightsRecord | null>(null);
  const [local, setLocal] = useState<RiskWeightsRecord | null>(null);
  const [saving, setSaving] = useState(false);
  const [cacheWriteCount, setCacheWriteCount] = useState(0);

  const writeCopy = useCallback(async (record: RiskWeightsRecord | null | undefined) => {
    if (!record?.id) return;
    try {
      await DB.put(STORE, localRow(record), false);
      setCacheWriteCount((count) => count + 1);
    } catch (error) {
      console.error('[useRiskWeights] local cache write failed:', errorText(error));
    }
  }, []);

  const answered = query.data?.riskWeights;
  useEffect(() => {
    void writeCopy(answered);
  }, [answered, writeCopy]);

  // Offline the last copied weights stay in force; the screens show them too.
  useEffect(() => {
    if (!schoolId) return;
    let live = true;
    DB.getByField(STORE, 'school_id', schoolId).then(
      (rows) => {
        const row = rows.find((r) => !r._deleted);
        if (live && row) setLocal({ ...(row as unknown as RiskWeightsRecord), school: schoolId });
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [schoolId]);

  const update = useCallback(
    async (input: RiskWeightsInput) => {
      if (!schoolId) return null;
      setSaving(true);
      try {
        const answer = await client.mutate({
          mutation: UPDATE_RISK_WEIGHTS,
          variables: { schoolId, ...input, engagementWeight: input.engagementWeight ?? 0 },
          fetchPolicy: 'no-cache',
        });
        if (answer.errors?.length) throw answer.errors[0];
        const record = answer.data?.updateRiskWeights ?? null;
        if (record) {
          setSaved(record);
          await writeCopy(record);
        }
        return record;
      } finally {
        setSaving(false);
      }
    },
    [client, schoolId, writeCopy],
  );

  return {
    weights: saved ?? answered ?? local,
    loading: query.loading,
    saving,
    error: query.error ?? null,
    refetch: query.refetch,
    update,
    cacheWriteCount,
  };
}
