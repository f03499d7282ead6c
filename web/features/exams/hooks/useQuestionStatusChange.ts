import { useApolloClient } from '@apollo/client';
import { useCallback, useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { titleCase } from '@/core/format/textCase';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CHANGE_QUESTION_STATUS, type ChangedQuestionStatus } from '../api/questionBankOperations';
import {
  commentsAfter,
  countOf,
  questionStatusBlock,
  type QuestionSetRow,
  type QuestionStatus,
} from '../utils/questionSet';
import { useAssessmentOverride } from './useAssessmentOverride';

export type ReviewStatus = Extract<QuestionStatus, 'APPROVED' | 'DISAPPROVED'>;

const DONE: Record<ReviewStatus, string> = { APPROVED: 'approved', DISAPPROVED: 'disapproved' };
const DOING: Record<ReviewStatus, string> = { APPROVED: 'Approving', DISAPPROVED: 'Disapproving' };

/**
 * The administrator's approve and disapprove of one set or of a selection: refused locally when
 * the status-change block says so, sent online through the override of the paper checks, stored
 * and queued offline. `busyId` is the set whose change runs, `bulkBusy` a running selection.
 */
export function useQuestionStatusChange(reload?: () => unknown) {
  const client = useApolloClient();
  const notify = useNotify();
  const { save, saveMany } = useOfflineSave({ store: 'questions', reload });
  const { withOverride, sharedOverride, dialog } = useAssessmentOverride();
  const [busyId, setBusyId] = useState<string | null>(null);
  const [bulkBusy, setBulkBusy] = useState(false);

  const send = useCallback(
    (id: string, status: ReviewStatus, reason: string | undefined, overrideReason: string | null) =>
      client.mutate<ChangedQuestionStatus>({
        mutation: CHANGE_QUESTION_STATUS,
        variables: {
          input: { id, status, ...(reason ? { reason } : {}), ...(overrideReason ? { overrideReason } : {}) },
        },
        errorPolicy: 'all',
      }),
    [client],
  );

  const pick = (data: ChangedQuestionStatus | null | undefined) => data?.changeQuestionStatus ?? null;

  /** One set; the reason is required for a disapproval. True when the change went through or was queued. */
  const changeOne = useCallback(
    async (set: QuestionSetRow, status: ReviewStatus, reason?: string) => {
      const block = questionStatusBlock(set, status);
      if (block) {
        notify(block === 'has responses' ? 'error' : 'success', `Question ${block}`);
        return false;
      }
      if (status === 'DISAPPROVED' && !reason?.trim()) {
        notify('error', 'Give a reason for disapproving the question.');
        return false;
      }
      notify('loading', status === 'APPROVED' ? 'Approving question…' : 'Disapproving question…');
      setBusyId(set.id);
      try {
        const saved = await save({
          mutate: () => withOverride((overrideReason) => send(set.id, status, reason, overrideReason)),
          pickRecord: pick,
          localRecord: { id: set.id, status, comments: commentsAfter(set, status, reason) },
          successMessage: status === 'APPROVED' ? 'Question approved' : 'Question disapproved',
        });
        return saved !== false;
      } finally {
        setBusyId(null);
      }
    },
    [notify, save, send, withOverride],
  );

  /** A selection: blocked sets are skipped and counted, the others sent together. */
  const changeMany = useCallback(
    async (sets: readonly QuestionSetRow[], status: ReviewStatus, reason?: string) => {
      const eligible = sets.filter((set) => !questionStatusBlock(set, status));
      const skipped = sets.length - eligible.length;
      if (eligible.length === 0) {
        notify(
          'success',
          `All ${countOf(sets.length, 'selected question')} skipped — already ${titleCase(status)} or ineligible`,
        );
        return;
      }
      if (status === 'DISAPPROVED' && !reason?.trim()) {
        notify('error', 'Give a reason for disapproving the questions.');
        return;
      }
      const message = `${countOf(eligible.length, 'question')} ${DONE[status]}${skipped > 0 ? `, ${skipped} skipped` : ''}`;
      notify('loading', `${DOING[status]} ${countOf(eligible.length, 'question')}…`);
      const once = sharedOverride(eligible.length);
      setBulkBusy(true);
      try {
        await saveMany({
          items: eligible,
          mutateOne: (set) => once((overrideReason) => send(set.id, status, reason, overrideReason)),
          pickRecord: (data) => pick(data as ChangedQuestionStatus | null | undefined),
          localRecordFor: (set) => ({ id: set.id, status, comments: commentsAfter(set, status, reason) }),
          successMessage: message,
        });
      } finally {
        setBulkBusy(false);
      }
    },
    [notify, saveMany, send, sharedOverride],
  );

  return { changeOne, changeMany, busyId, bulkBusy, busy: busyId !== null || bulkBusy, overrideDialog: dialog };
}
