/**
 * The administrator's steps on weekly reports, one report or a selection: approving, acknowledging,
 * sending to parents and deleting. Online the server answers and its answer is stored; offline the
 * local copy changes and is queued for the push.
 */
import { useApolloClient } from '@apollo/client';
import { useCallback, useState } from 'react';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  ACKNOWLEDGE_WEEKLY_REPORT,
  BULK_ACKNOWLEDGE_WEEKLY_REPORTS,
  BULK_REVIEW_WEEKLY_REPORTS,
  BULK_SEND_WEEKLY_REPORTS,
  REVIEW_WEEKLY_REPORT,
  SEND_WEEKLY_REPORT,
} from '../api/weeklyReportAdmin';
import { DELETE_WEEKLY_REPORT } from '../api/weeklyReports';
import { storeWeeklyReportAnswers } from '../utils/storeWeeklyReportAnswers';
import type { WeeklyReport } from '../utils/weeklyReport';
import {
  BULK_FAILED,
  bulkDeleteMessage,
  bulkMessage,
  bulkPlan,
  NONE_ELIGIBLE,
  type BulkAction,
} from '../utils/weeklyReportAdmin';
import { deleteReport } from './useClassReportActions';

type Rec = Record<string, unknown>;
const STORE = 'weekly_reports';
const now = () => new Date().toISOString();

/** A step on one report: what runs online and what the local copy becomes offline. */
type Step = 'approve' | 'acknowledge' | 'send';
const STEP_TEXT: Record<Step, [done: string, failed: string]> = {
  approve: ['Report approved', 'Failed to approve report'],
  acknowledge: ['Report acknowledged', 'Failed to acknowledge report'],
  send: ['Report sent to parents', 'Failed to send report'],
};

/** What a step writes into the local copy without a connection. */
function offlineChange(step: Step, id: string): Rec {
  const stamp = now();
  if (step === 'approve') return { id, status: 'REVIEWED', reviewedAt: stamp, updatedAt: stamp };
  if (step === 'acknowledge') return { id, status: 'ACKNOWLEDGED', acknowledgedAt: stamp, updatedAt: stamp };
  return { id, isSent: true, isSentAt: stamp, updatedAt: stamp };
}

/** What the steps work on: the school acting, the listed reports, the selection and the list's reload. */
export interface WeeklyReportStepContext {
  schoolId: string;
  isOnline: boolean;
  reports: readonly WeeklyReport[];
  selected: ReadonlySet<string>;
  setSelected: (selected: ReadonlySet<string>) => void;
  reload: () => Promise<void>;
}

export function useWeeklyReportSteps({
  schoolId,
  isOnline,
  reports,
  selected,
  setSelected,
  reload,
}: WeeklyReportStepContext) {
  const client = useApolloClient();
  const notify = useNotify();
  const [bulkBusy, setBulkBusy] = useState(false);
  const [bulkDeleting, setBulkDeleting] = useState(false);
  const [busyId, setBusyId] = useState<string | null>(null);

  const actor = useCallback(
    (step: 'approve' | 'acknowledge') =>
      step === 'approve'
        ? { reviewerId: schoolId, reviewerModel: 'School' }
        : { acknowledgerId: schoolId, acknowledgerModel: 'School' },
    [schoolId],
  );

  const runStep = useCallback(
    async (step: Step, report: WeeklyReport) => {
      setBusyId(report.id);
      try {
        if (isOnline) {
          const id = report.id;
          let answer: Rec | null | undefined;
          if (step === 'approve') {
            const { data } = await client.mutate({
              mutation: REVIEW_WEEKLY_REPORT,
              variables: { id, ...(actor('approve') as { reviewerId: string; reviewerModel: string }) },
            });
            answer = data?.reviewWeeklyReport;
          } else if (step === 'acknowledge') {
            const vars = actor('acknowledge') as { acknowledgerId: string; acknowledgerModel: string };
            const { data } = await client.mutate({ mutation: ACKNOWLEDGE_WEEKLY_REPORT, variables: { id, ...vars } });
            answer = data?.acknowledgeWeeklyReport;
          } else {
            const { data } = await client.mutate({ mutation: SEND_WEEKLY_REPORT, variables: { id } });
            answer = data?.sendWeeklyReport;
          }
          if (answer) await storeWeeklyReportAnswers([answer], true);
        } else if (await DB.get(STORE, report.id)) {
          await DB.put(STORE, offlineChange(step, report.id), true);
        }
        notify('success', STEP_TEXT[step][0]);
        await reload();
      } catch (error) {
        notify('error', errorText(error, STEP_TEXT[step][1]));
      } finally {
        setBusyId(null);
      }
    },
    [actor, client, isOnline, notify, reload],
  );

  const finishBulk = useCallback(async () => {
    setSelected(new Set());
    await reload();
  }, [reload]);

  const runBulk = useCallback(
    async (action: Exclude<BulkAction, 'delete'>) => {
      const { eligible, skipped } = bulkPlan(action, selected, reports);
      if (eligible.length === 0) {
        notify('error', NONE_ELIGIBLE[action]);
        return;
      }
      const ids = eligible.map((r) => r.id);
      setBulkBusy(true);
      try {
        if (isOnline) {
          let answered: Rec[] = [];
          if (action === 'approve') {
            const vars = actor('approve') as { reviewerId: string; reviewerModel: string };
            const { data } = await client.mutate({ mutation: BULK_REVIEW_WEEKLY_REPORTS, variables: { ids, ...vars } });
            answered = data?.bulkReviewWeeklyReports ?? [];
          } else if (action === 'acknowledge') {
            const vars = actor('acknowledge') as { acknowledgerId: string; acknowledgerModel: string };
            const { data } = await client.mutate({
              mutation: BULK_ACKNOWLEDGE_WEEKLY_REPORTS,
              variables: { ids, ...vars },
            });
            answered = data?.bulkAcknowledgeWeeklyReports ?? [];
          } else {
            const { data } = await client.mutate({ mutation: BULK_SEND_WEEKLY_REPORTS, variables: { ids } });
            answered = data?.bulkSendWeeklyReports ?? [];
          }
          await storeWeeklyReportAnswers(answered, true);
          notify('success', bulkMessage(action, answered.length, skipped, false));
        } else {
          // Reports no longer stored here are skipped rather than written back as fragments.
          const stored = (await Promise.all(ids.map((id) => DB.get(STORE, id).catch(() => null)))).filter(Boolean);
          const step: Step = action;
          const changes = stored.map((record) => offlineChange(step, String((record as Rec).id)));
          if (changes.length > 0) await DB.bulkPut(STORE, changes, true);
          // Queued, not yet done: an information, not a success.
          notify('info', bulkMessage(action, changes.length, skipped, true));
        }
        await finishBulk();
      } catch (error) {
        notify('error', errorText(error, BULK_FAILED[action]));
      } finally {
        setBulkBusy(false);
      }
    },
    [actor, client, finishBulk, isOnline, notify, reports, selected],
  );

  const deleteOne = useCallback(
    (id: string) => deleteReport(client, { store: STORE, deleteMutation: DELETE_WEEKLY_REPORT }, id, isOnline),
    [client, isOnline],
  );

  const runBulkDelete = useCallback(async () => {
    const { eligible, skipped } = bulkPlan('delete', selected, reports);
    if (eligible.length === 0) {
      notify('error', NONE_ELIGIBLE.delete);
      return;
    }
    setBulkDeleting(true);
    try {
      const outcomes = await Promise.allSettled(eligible.map((r) => deleteOne(r.id)));
      const failed = outcomes.filter((o) => o.status === 'rejected').length;
      const message = bulkDeleteMessage(eligible.length, skipped, failed);
      notify(message.error ? 'error' : 'success', message.text);
      await finishBulk();
    } catch (error) {
      notify('error', errorText(error, BULK_FAILED.delete));
    } finally {
      setBulkDeleting(false);
    }
  }, [deleteOne, finishBulk, notify, reports, selected]);

  const removeReport = useCallback(
    async (report: WeeklyReport) => {
      setBusyId(report.id);
      try {
        await deleteOne(report.id);
        notify('success', 'Report deleted');
      } catch (error) {
        notify('error', errorText(error, 'Failed to delete report'));
      } finally {
        setBusyId(null);
        await reload();
      }
    },
    [deleteOne, notify, reload],
  );

  return { bulkBusy, bulkDeleting, busyId, runStep, runBulk, runBulkDelete, removeReport };
}
