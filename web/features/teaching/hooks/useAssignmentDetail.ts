import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { errorText } from '@/core/data/errors';
import { useNotify, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import {
  BULK_UPSERT_GRADE_ENTRIES,
  COMMENT_ON_SUBMISSION,
  SET_SUBMISSION_TEACHER_COMMENT,
  UPSERT_GRADE_ENTRY,
  type GradeEntryInput,
} from '../api/assignmentGrading';
import {
  CLOSE_ASSIGNMENT,
  GET_ASSIGNMENT,
  MARK_ASSIGNMENT_GRADED,
  PUBLISH_ASSIGNMENT,
  UPDATE_ASSIGNMENT,
  type UpdateAssignmentInput,
} from '../api/assignments';
import type { Assignment, AssignmentSubmission } from '../types';
import { markSubmissionsGraded, toLocalAssignment, withEntry } from '../utils/assignments';

export type DetailAction = 'publish' | 'close' | 'grade';
export type NewGradeEntry = Omit<GradeEntryInput, 'termId' | 'subjectId'>;

/** The term and subject a mark's grade record is filed under: the assignment's own. */
const placeOf = (a: Assignment) => ({
  ...(a.termId || a.term?.id ? { termId: a.termId || a.term?.id || undefined } : {}),
  ...(a.subjectId || a.subject?.id ? { subjectId: a.subjectId || a.subject?.id || undefined } : {}),
});

/**
 * One assignment on the detail screen: the local copy until the server answers, the server's
 * answer (kept locally) each time the screen opens online or is refreshed, and every change the
 * screen makes, sent to the server, which changes only what is shown. A failure shows its message
 * and changes nothing.
 */
export function useAssignmentDetail(assignmentId: string | null, assignmentObject: Assignment | null) {
  const client = useApolloClient();
  const isOnline = useOnlineStatus();
  const notify = useNotify();
  const run = useRunMutation();
  const [shown, setShown] = useState<Assignment | null>(assignmentObject);
  // Online, the server's answer is on its way from the first render.
  const [loading, setLoading] = useState(() => Boolean(assignmentId) && isOnline);
  const [action, setAction] = useState<DetailAction | null>(null);
  const [gradingFor, setGradingFor] = useState<string | null>(null);
  const [commentingOn, setCommentingOn] = useState<string | null>(null);
  const [updating, setUpdating] = useState(false);
  const opened = useRef(false);

  useEffect(() => {
    if (assignmentObject) setShown((current) => current ?? assignmentObject);
  }, [assignmentObject]);

  const refresh = useCallback(async () => {
    if (!assignmentId || !isOnline) return;
    setLoading(true);
    try {
      const { data } = await client.query({
        query: GET_ASSIGNMENT,
        variables: { id: assignmentId },
        fetchPolicy: 'no-cache',
      });
      const answer = data?.assignment;
      if (!answer) return;
      const local = toLocalAssignment(answer);
      setShown(local);
      await DB.put('assignments', local as unknown as DataRecord, false).catch((failure: unknown) =>
        console.warn('[useAssignmentDetail] could not keep the assignment:', failure),
      );
    } catch (error) {
      notify('error', errorText(error, 'Could not load the assignment.'));
    } finally {
      setLoading(false);
    }
  }, [assignmentId, client, isOnline, notify]);

  useEffect(() => {
    if (opened.current || !assignmentId || !isOnline) return;
    opened.current = true;
    void refresh();
  }, [assignmentId, isOnline, refresh]);

  const patch = (change: (a: Assignment) => Assignment) => setShown((a) => (a ? change(a) : a));

  const changeStatus = useCallback(
    async (kind: 'publish' | 'close') => {
      if (!shown) return;
      const wasClosed = shown.status === 'CLOSED';
      setAction(kind);
      try {
        const data = await run(
          client.mutate({
            mutation: kind === 'publish' ? PUBLISH_ASSIGNMENT : CLOSE_ASSIGNMENT,
            variables: { id: shown.id },
          }),
          kind === 'close'
            ? 'Assignment closed'
            : wasClosed
              ? 'Assignment reopened. Students can submit again.'
              : 'Assignment published',
        );
        const answer = data && (kind === 'publish' ? data.publishAssignment : data.closeAssignment);
        if (!answer) return;
        patch((a) => ({
          ...a,
          status: answer.status,
          ...(kind === 'publish' && wasClosed ? { allowResponses: true } : {}),
        }));
      } finally {
        setAction(null);
      }
    },
    [client, run, shown],
  );

  const markGraded = useCallback(async () => {
    if (!shown) return;
    setAction('grade');
    try {
      const data = await run(
        client.mutate({ mutation: MARK_ASSIGNMENT_GRADED, variables: { id: shown.id } }),
        'Assignment marked as graded — students can see their results',
      );
      if (data?.markAssignmentGraded) patch((a) => ({ ...a, isGraded: true }));
    } finally {
      setAction(null);
    }
  }, [client, run, shown]);

  const grade = useCallback(
    async (entry: NewGradeEntry) => {
      if (!shown) return;
      setGradingFor(entry.studentId);
      try {
        const data = await run(
          client.mutate({
            mutation: UPSERT_GRADE_ENTRY,
            variables: { assignmentId: shown.id, entry: { ...entry, ...placeOf(shown) } },
          }),
          'Grade saved',
        );
        const saved = data?.upsertGradeEntry;
        if (!saved) return;
        const withStudent = { ...saved, studentId: saved.student?.id ?? entry.studentId };
        patch((a) => {
          const gradeEntries = withEntry(a.gradeEntries, withStudent);
          // The count follows the marks shown, so "Mark graded" is offered once the first is saved.
          return {
            ...a,
            gradeEntries,
            gradedCount: gradeEntries.length,
            submissions: markSubmissionsGraded(a.submissions, [withStudent]),
          };
        });
      } finally {
        setGradingFor(null);
      }
    },
    [client, run, shown],
  );

  const bulkSave = useCallback(
    async (entries: NewGradeEntry[]) => {
      if (!shown || entries.length === 0) return;
      setGradingFor('bulk');
      try {
        const data = await run(
          client.mutate({
            mutation: BULK_UPSERT_GRADE_ENTRIES,
            variables: { assignmentId: shown.id, entries: entries.map((e) => ({ ...e, ...placeOf(shown) })) },
          }),
          `${entries.length} grade(s) saved`,
        );
        const saved = data?.bulkUpsertGradeEntries;
        if (!saved) return;
        patch((a) => ({
          ...a,
          gradeEntries: saved,
          gradedCount: saved.length,
          submissions: markSubmissionsGraded(a.submissions, saved),
        }));
      } finally {
        setGradingFor(null);
      }
    },
    [client, run, shown],
  );

  const replaceSubmission = (submission: AssignmentSubmission | null | undefined) => {
    if (!submission) return;
    patch((a) => ({ ...a, submissions: (a.submissions ?? []).map((s) => (s.id === submission.id ? submission : s)) }));
  };

  const comment = useCallback(
    async (submissionId: string, body: string) => {
      if (!shown) return;
      setCommentingOn(submissionId);
      try {
        const data = await run(
          client.mutate({
            mutation: COMMENT_ON_SUBMISSION,
            variables: { input: { assignmentId: shown.id, submissionId, body } },
          }),
        );
        replaceSubmission(data?.commentOnSubmission);
      } finally {
        setCommentingOn(null);
      }
    },
    [client, run, shown],
  );

  const teacherComment = useCallback(
    async (submissionId: string, text: string) => {
      if (!shown) return;
      setCommentingOn(submissionId);
      try {
        const data = await run(
          client.mutate({
            mutation: SET_SUBMISSION_TEACHER_COMMENT,
            variables: { assignmentId: shown.id, submissionId, comment: text },
          }),
        );
        replaceSubmission(data?.setSubmissionTeacherComment);
      } finally {
        setCommentingOn(null);
      }
    },
    [client, run, shown],
  );

  /** Sends the edit dialog's changes; answers whether they were kept, so the dialog knows to close. */
  const update = useCallback(
    async (input: UpdateAssignmentInput) => {
      setUpdating(true);
      try {
        const data = await run(
          client.mutate({ mutation: UPDATE_ASSIGNMENT, variables: { input } }),
          'Assignment updated',
        );
        const answer = data?.updateAssignment;
        if (!answer) return false;
        patch((a) => ({ ...a, ...toLocalAssignment(answer) }));
        return true;
      } finally {
        setUpdating(false);
      }
    },
    [client, run],
  );

  return {
    shown,
    loading,
    isOnline,
    refresh,
    action,
    gradingFor,
    commentingOn,
    updating,
    publish: () => changeStatus('publish'),
    close: () => changeStatus('close'),
    markGraded,
    grade,
    bulkSave,
    comment,
    teacherComment,
    update,
  };
}
