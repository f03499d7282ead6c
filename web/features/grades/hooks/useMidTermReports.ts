/**
 * The teacher's mid-term reports page's records and actions: one class's reports of one term read
 * from the local store, fetched quietly once per class and term while the store holds none, and the
 * generation, saving and deletion that put the server's answers into the store; without a connection
 * they write local drafts and queue them for the sync engine instead.
 */
import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { resetNotification } from '@/core/ui/notices/notificationSlice';
import {
  AUTO_GENERATE_CLASS_MID_TERM_REPORTS,
  AUTO_GENERATE_STUDENT_MID_TERM_REPORT,
  CREATE_MID_TERM_REPORT,
  DELETE_MID_TERM_REPORT,
  GET_MID_TERM_REPORTS,
  UPDATE_MID_TERM_REPORT,
} from '../api/midTermReports';
import {
  isLocalId,
  localMidTermReportId,
  NO_CLASS_TEACHER,
  refIdOf,
  toMidTermReportInput,
  type MidTermEditorValues,
  type MidTermReport,
} from '../utils/midTermReport';
import type { ClassReportClass } from '../utils/classReports';
import { MID_TERM_STORE, storeServerMidTermReports } from '../utils/midTermStore';
import { useClassReportActions, type ClassReportKind } from './useClassReportActions';

type Rec = Record<string, unknown>;

const VIEW = 'mid_term_reports_with_details';

const now = () => new Date().toISOString();

/** The mid-term report as the shared class report actions see it. */
const MID_TERM: ClassReportKind = {
  store: MID_TERM_STORE,
  deleteMutation: DELETE_MID_TERM_REPORT,
  log: '[MidTermReport]',
  failed: {
    generate: 'generate failed:',
    generateAll: 'generate all failed:',
    save: 'save failed:',
    delete: 'delete failed:',
  },
  noClassTeacher: NO_CLASS_TEACHER,
};
const nameOf = (student: Rec) => `${String(student.firstName ?? '')} ${String(student.lastName ?? '')}`;
const studentKeyOf = (student: Rec) => refIdOf(student) ?? '';
export const reportStudentOf = (report: Rec) => refIdOf(report.studentId) ?? refIdOf(report.student) ?? '';

export function useMidTermReports(context: ClassReportClass) {
  const client = useApolloClient();
  const notify = useNotify();
  const dispatch = useNoticeDispatch();
  const { schoolId, sectionId, termId, teacherId, isOnline } = context;
  const [fetching, setFetching] = useState(false);
  const fetched = useRef(new Set<string>());

  const filters = useMemo(() => ({ classId: sectionId, termId }), [sectionId, termId]);
  const list = useLoadFromDB<MidTermReport>({
    store: VIEW,
    filters,
    pageSize: 500,
    orderBy: 'updated_at DESC',
    enabled: !!sectionId && !!termId,
  });
  const reports = sectionId && termId ? list.items : [];
  const reportsRef = useRef(reports);
  reportsRef.current = reports;
  const { reload } = list;

  const reportByStudent = useMemo(() => {
    const map = new Map<string, MidTermReport>();
    for (const report of reports) map.set(reportStudentOf(report), report);
    return map;
  }, [reports]);

  /** The server's answers into the store over the shown copies, then the list read again. */
  const storeAnswers = useCallback(
    async (answers: Array<Rec | null | undefined>) => {
      await storeServerMidTermReports(answers, reportsRef.current);
      await reload();
    },
    [reload],
  );

  const fetchReports = useCallback(
    async (quiet: boolean) => {
      if (!isOnline || !sectionId || !termId) return;
      setFetching(true);
      if (!quiet) notify('info', 'Fetching reports…');
      try {
        const { data } = await client.query({
          query: GET_MID_TERM_REPORTS,
          variables: { input: { class: sectionId, term: termId, limit: 200 } },
          fetchPolicy: 'no-cache',
        });
        const items = data?.midTermReports?.items ?? [];
        await storeAnswers(items);
        if (!quiet) {
          dispatch(resetNotification());
          notify('success', `${items.length} report(s) loaded`);
        }
      } catch (error) {
        console.error('[MidTermReport] fetch failed:', error);
        if (!quiet) notify('error', errorText(error, 'Fetch failed'));
      } finally {
        setFetching(false);
      }
    },
    [client, dispatch, isOnline, notify, sectionId, storeAnswers, termId],
  );

  // Each class and term shown is fetched once, quietly, when the store holds none of its reports.
  useEffect(() => {
    if (!sectionId || !termId || !isOnline) return undefined;
    const key = `${sectionId}:${termId}`;
    if (fetched.current.has(key)) return undefined;
    let live = true;
    void DB.getPage(VIEW, 1, 0, { clause: 'class_id = ? AND term_id = ?', params: [sectionId, termId] })
      .then((page) => page.total)
      .catch(() => 1)
      .then((count) => {
        if (!live || count > 0 || fetched.current.has(key)) return;
        fetched.current.add(key);
        void fetchReports(true);
      });
    return () => {
      live = false;
    };
    // The check runs per class and term shown, not whenever the fetch's own dependencies change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [sectionId, termId, isOnline]);

  /** An empty draft written on this computer, queued for the server. */
  const writeLocalDraft = useCallback(
    async (student: Rec) => {
      const studentId = refIdOf(student)!;
      const stamp = now();
      await DB.put(
        MID_TERM_STORE,
        {
          id: localMidTermReportId(studentId, termId!),
          studentId,
          classId: sectionId,
          teacherId,
          termId,
          schoolId,
          status: 'DRAFT',
          isAutoGenerated: false,
          academicProgress: [],
          behavioralNotes: {
            attendance: {
              totalDaysPresent: 0,
              totalDaysAbsent: 0,
              totalDaysExcused: 0,
              totalTardiness: 0,
              totalSchoolDays: 0,
            },
            conduct: 'SATISFACTORY',
            behavioralPoints: 100,
            notes: '',
          },
          strengths: [],
          areasForImprovement: [],
          recommendations: [],
          teacherComments: '',
          createdAt: stamp,
          updatedAt: stamp,
        },
        true,
      );
    },
    [schoolId, sectionId, teacherId, termId],
  );

  /** One student's report; offline a local draft, or nothing when the student has a report already. */
  const generateOne = useCallback(
    async (student: Rec) => {
      const studentId = refIdOf(student)!;
      if (isOnline) {
        const { data } = await client.mutate({
          mutation: AUTO_GENERATE_STUDENT_MID_TERM_REPORT,
          variables: {
            input: { studentId, classSectionId: sectionId, teacherId, termId, schoolId, force: true },
          },
        });
        await storeAnswers([data?.autoGenerateStudentMidTermReport?.report]);
        notify('success', `Report generated for ${nameOf(student)}`);
      } else if (reportByStudent.has(studentId)) {
        notify('info', 'Generating needs a connection. Edit the existing report instead.');
      } else {
        await writeLocalDraft(student);
        notify('info', 'Draft created on this computer. Generate it again once online.');
      }
      await reload();
    },
    [
      client,
      isOnline,
      notify,
      reload,
      reportByStudent,
      schoolId,
      sectionId,
      storeAnswers,
      teacherId,
      termId,
      writeLocalDraft,
    ],
  );

  const generateClass = useCallback(async () => {
    const { data } = await client.mutate({
      mutation: AUTO_GENERATE_CLASS_MID_TERM_REPORTS,
      variables: { input: { classSectionId: sectionId, termId, teacherId, overwrite: false } },
    });
    await fetchReports(true);
    return data?.autoGenerateClassMidTermReports;
  }, [client, fetchReports, sectionId, teacherId, termId]);

  const draftMissing = useCallback(
    async (missing: Rec[]) => {
      for (const student of missing) await generateOne(student);
    },
    [generateOne],
  );

  const save = useCallback(
    async (report: MidTermReport | null, values: MidTermEditorValues, student: Rec) => {
      const studentId = refIdOf(student)!;
      const isNew = !report?.id || isLocalId(report.id);
      const content = toMidTermReportInput(values as unknown as Rec);
      if (isOnline) {
        const { data } = isNew
          ? await client.mutate({
              mutation: CREATE_MID_TERM_REPORT,
              variables: {
                input: {
                  ...content,
                  student: studentId,
                  class: sectionId,
                  teacher: teacherId,
                  term: termId,
                  school: schoolId,
                },
              },
            })
          : await client.mutate({
              mutation: UPDATE_MID_TERM_REPORT,
              variables: { input: { id: report.id, ...content } },
            });
        const answer = data && ('createMidTermReport' in data ? data.createMidTermReport : data.updateMidTermReport);
        await storeAnswers([answer?.report]);
        notify('success', 'Report saved');
      } else {
        await DB.put(
          MID_TERM_STORE,
          {
            id: report?.id ?? localMidTermReportId(studentId, termId!),
            studentId,
            classId: sectionId,
            teacherId,
            termId,
            schoolId,
            ...values,
            updatedAt: now(),
          },
          true,
        );
        notify('info', 'Saved on this computer — will sync when online');
      }
    },
    [client, isOnline, notify, schoolId, sectionId, storeAnswers, teacherId, termId],
  );

  const actions = useClassReportActions(MID_TERM, {
    ...context,
    reportByStudent,
    studentIdOf: studentKeyOf,
    reload,
    generateOne,
    generateClass,
    draftMissing,
    save,
  });

  return {
    reports,
    reportByStudent,
    loading: list.loading,
    fetching,
    ...actions,
    refresh: () => fetchReports(false),
  };
}
