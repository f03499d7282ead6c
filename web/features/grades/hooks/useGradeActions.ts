import { useApolloClient } from '@apollo/client';
import { useCallback } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { readAuthSession } from '@/core/app/session/authSession';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import {
  GRADE_DELETE,
  RE_GRADE_RESPONSE,
  REQUEST_GRADE_MODIFICATION,
  REVIEW_GRADE,
  REVIEW_GRADE_DELETION,
  REVIEW_GRADE_MODIFICATION_REQUEST,
  type RequestResult,
  type ReviewGradeVariables,
} from '../api/gradeReviews';
import type { GradeRecord } from '../utils/gradeReview';
import { stripTypenames } from '../utils/reportPreferences';

const STORE = 'grade_records';

/** The signed-in role: "admin" is the administrator; anyone else works as a teacher. */
export const signedInRole = () => readAuthSession()?.type ?? '';

/** The record as stored, with `change` over it, for the stored copy after an operation. */
async function merged(grade: GradeRecord, change: Record<string, unknown>): Promise<DataRecord> {
  const stored = await DB.get(STORE, grade.id).catch(() => null);
  return { ...(stored ?? grade), ...change, id: grade.id } as DataRecord;
}

/** An answer of success false is a refusal, reported with its message like an error. */
function refusedUnlessSuccess<T extends Record<string, RequestResult | null>>(field: keyof T) {
  return (result: { data?: T | null; errors?: readonly { message?: string }[] | null }) => {
    const answer = result.data?.[field];
    if (!result.errors?.length && answer && answer.success === false) {
      return { ...result, errors: [{ message: answer.message || 'Could not save changes.' }] };
    }
    return result;
  };
}

/**
 * The operations on grade records, each through the offline-save hook on "grade_records": what the
 * server answers is stored over the local record, and the store is synced at once after.
 * `reload` reads the caller's list again after every change.
 */
export function useGradeActions(reload?: () => unknown) {
  const client = useApolloClient();
  const engine = useOptionalSyncEngine();
  const { save, removeRecord } = useOfflineSave({ store: STORE, reload });

  const syncNow = useCallback(() => {
    engine?.syncOne(STORE).catch(() => undefined);
  }, [engine]);

  const after = useCallback(
    <T>(outcome: T) => {
      if (outcome) syncNow();
      return outcome;
    },
    [syncNow],
  );

  /** Runs one operation and stores `change(data)` over the record when it answers; the stored record or null. */
  const run = useCallback(
    async <TData>(
      grade: GradeRecord,
      mutate: () => Promise<{ data?: TData | null; errors?: readonly { message?: string }[] | null }>,
      change: (data: TData) => Record<string, unknown> | null,
      successMessage: string,
    ): Promise<DataRecord | null> => {
      let answered: TData | null = null;
      const outcome = await save<TData>({
        mutate: async () => {
          const result = await mutate();
          answered = result.data ?? null;
          return result;
        },
        pickRecord: () => null,
        successMessage,
      });
      if (!outcome || !answered) return null;
      const fields = change(answered);
      if (!fields) return null;
      const record = await merged(grade, fields);
      await DB.put(STORE, record, false).catch((error: unknown) =>
        console.error('[useGradeActions] the server copy was not stored; the next pull brings it:', error),
      );
      await reload?.();
      return after(record);
    },
    [after, reload, save],
  );

  return {
    /** `reviewGrade`: the returned fields over the stored record. */
    reviewGrade: (grade: GradeRecord, input: ReviewGradeVariables['input']) =>
      run(
        grade,
        () => client.mutate({ mutation: REVIEW_GRADE, variables: { input }, errorPolicy: 'all' }),
        (data) => (data.reviewGrade ? stripTypenames(data.reviewGrade) : null),
        'Grade review saved',
      ),
    /** `reGradeResponse`, with the student and reviewer kept as ids. */
    reGradeResponse: (grade: GradeRecord, variables: Parameters<typeof reGradeVariables>[0]) =>
      run(
        grade,
        () =>
          client.mutate({ mutation: RE_GRADE_RESPONSE, variables: reGradeVariables(variables), errorPolicy: 'all' }),
        (data) => {
          const answer = data.reGradeResponse;
          if (!answer) return null;
          const { student, reviewedBy, ...rest } = stripTypenames(answer) as Record<string, unknown> & {
            student?: { id?: string } | null;
            reviewedBy?: { id?: string } | null;
          };
          return { ...rest, student: student?.id ?? grade.student?.id ?? null, reviewedBy: reviewedBy?.id ?? null };
        },
        'Regrading completed successfully.',
      ),
    /** `requestGradeModification`: PENDING once the server says so. */
    requestModification: (grade: GradeRecord, reason?: string) =>
      run(
        grade,
        () =>
          client
            .mutate({
              mutation: REQUEST_GRADE_MODIFICATION,
              variables: { input: { gradeId: grade.id, ...(reason?.trim() ? { reason: reason.trim() } : {}) } },
              errorPolicy: 'all',
            })
            .then(refusedUnlessSuccess('requestGradeModification')),
        (data) => (data.requestGradeModification?.success ? { modificationRequestStatus: 'PENDING' } : null),
        'Modification requested — awaiting admin approval.',
      ),
    /**
     * `gradeDelete`: the administrator's removes the record (offline too, queued for the next push);
     * a teacher's files a request, which needs a connection.
     */
    deleteGrade: async (grade: GradeRecord, adminMessage: string): Promise<boolean> => {
      if (signedInRole() === 'admin') {
        const done = await removeRecord({
          id: grade.id,
          mutate: () => client.mutate({ mutation: GRADE_DELETE, variables: { id: grade.id }, errorPolicy: 'all' }),
          successMessage: adminMessage,
        });
        return after(done);
      }
      const record = await run(
        grade,
        () =>
          client
            .mutate({ mutation: GRADE_DELETE, variables: { id: grade.id }, errorPolicy: 'all' })
            .then(refusedUnlessSuccess('gradeDelete')),
        (data) => (data.gradeDelete ? { deletionStatus: 'PENDING' } : null),
        'Deletion requested — awaiting admin approval.',
      );
      return record !== null;
    },
    /** `reviewGradeDeletion`: an approval removes the record as a deletion does. */
    decideDeletion: async (grade: GradeRecord, approve: boolean): Promise<boolean> => {
      const mutate = () =>
        client
          .mutate({
            mutation: REVIEW_GRADE_DELETION,
            variables: { input: { gradeId: grade.id, approve } },
            errorPolicy: 'all',
          })
          .then(refusedUnlessSuccess('reviewGradeDeletion'));
      if (approve) return after(await removeRecord({ id: grade.id, mutate, successMessage: 'Deletion approved' }));
      const record = await run(
        grade,
        mutate,
        (data) => (data.reviewGradeDeletion ? { deletionStatus: 'REJECTED' } : null),
        'Deletion request rejected',
      );
      return record !== null;
    },
    /** `reviewGradeModificationRequest`: stored only when the server answers success. */
    decideModification: async (grade: GradeRecord, approve: boolean): Promise<boolean> => {
      const record = await run(
        grade,
        () =>
          client
            .mutate({
              mutation: REVIEW_GRADE_MODIFICATION_REQUEST,
              variables: { input: { gradeId: grade.id, approve } },
              errorPolicy: 'all',
            })
            .then(refusedUnlessSuccess('reviewGradeModificationRequest')),
        (data) =>
          data.reviewGradeModificationRequest?.success
            ? approve
              ? { modificationRequestStatus: 'NONE', modificationLock: 'OPEN' }
              : { modificationRequestStatus: 'REJECTED' }
            : null,
        approve ? 'Modification approved' : 'Modification request rejected',
      );
      return record !== null;
    },
  };
}

/** The variables of a re-grade: the stored answers, the student, the set and its exam's component. */
function reGradeVariables(v: { grade: GradeRecord; questionId: string; cassId?: string | null }) {
  return {
    input: {
      gradeId: v.grade.id,
      submittedAnswers: (v.grade.submittedAnswers ?? []).map((a) => stripTypenames(a)),
      ...(v.grade.student?.id ? { studentId: v.grade.student.id } : {}),
      questionId: v.questionId,
      ...(v.cassId ? { cassId: v.cassId } : {}),
    },
  };
}
