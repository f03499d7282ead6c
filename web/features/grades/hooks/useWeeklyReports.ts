/**
 * The class weekly reports page's records and actions: one week's reports read from the local
 * store, fetched from the server once while the store has none for the week, and the generation,
 * saving and deletion that write server answers into the store (or, without a connection, queue
 * the change there). The list is always read back from the store.
 */
import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { resetNotification } from '@/core/ui/notices/notificationSlice';
import {
  AUTO_GENERATE_CLASS_WEEKLY_REPORTS,
  AUTO_GENERATE_STUDENT_WEEKLY_REPORT,
  CREATE_WEEKLY_REPORT,
  DELETE_WEEKLY_REPORT,
  GET_CLASS_WEEKLY_REPORTS,
  UPDATE_WEEKLY_REPORT,
} from '../api/weeklyReports';
import { useClassReportActions, type ClassReportKind } from './useClassReportActions';
import {
  classReportReadiness,
  DETAILS_NOT_LOADED,
  isLocalId,
  type ClassReportClass,
  type ClassReportIds,
} from '../utils/classReports';
import { storeWeeklyReportAnswers } from '../utils/storeWeeklyReportAnswers';
import {
  addDays,
  idOf,
  localDateText,
  normaliseWeeklyReport,
  reportStudentId,
  weeklyReportTempId,
  weeklyReportInput,
  type ReportFormValues,
  type WeeklyReport,
} from '../utils/weeklyReport';

type Rec = Record<string, unknown>;
const STORE = 'weekly_reports';

export type { ReportFormValues };

export const NO_TEACHER = 'This class has no class teacher assigned. Assign one before generating reports.';
export const NOT_LOADED = DETAILS_NOT_LOADED;
export const LOCAL_DRAFT_NOTICE = 'Draft created locally — will auto-generate when online';
export const GENERATE_NEEDS_CONNECTION = 'Generating needs a connection. Edit the existing report instead.';

/** The week's bounds for the local reads: from the Monday's date text to before the day after the Friday. */
function bounds(monday: Date) {
  return {
    from: localDateText(monday),
    friday: localDateText(addDays(monday, 4)),
    to: localDateText(addDays(monday, 5)),
  };
}

const now = () => new Date().toISOString();

/** The problem that stops generating and saving, or null. */
export const generationProblem = (c: ClassReportIds) => classReportReadiness(c, NO_TEACHER);

/** The weekly report as the shared class report actions see it. */
const WEEKLY: ClassReportKind = {
  store: STORE,
  deleteMutation: DELETE_WEEKLY_REPORT,
  log: '[WeeklyReport]',
  failed: {
    generate: 'onGenerate failed:',
    generateAll: 'onGenerateAll failed:',
    save: 'onSave failed:',
    delete: 'onDelete failed:',
  },
  noClassTeacher: NO_TEACHER,
};

export function useWeeklyReports(context: ClassReportClass, monday: Date) {
  const client = useApolloClient();
  const notifyUser = useNotify();
  const dispatch = useNoticeDispatch();
  const [reports, setReports] = useState<WeeklyReport[]>([]);
  const [loading, setLoading] = useState(false);
  const [fetching, setFetching] = useState(false);
  // The week selection open now, and whether it was fetched: a selection is fetched at most once,
  // and opening a week again is a new selection, fetched again while the store still holds none of it.
  const selection = useRef({ key: '', fetched: false });
  const inFlight = useRef(false);
  const { schoolId, sectionId, termId, teacherId, isOnline } = context;
  const weekKey = localDateText(monday);
  const mondayRef = useRef(monday);
  mondayRef.current = monday;

  const where = useCallback(
    (week: Date) => {
      const b = bounds(week);
      return {
        clause: 'class_id = ? AND week_start >= ? AND week_start < ? AND (_deleted = 0 OR _deleted IS NULL)',
        params: [sectionId, b.from, b.to],
      };
    },
    [sectionId],
  );

  const loadReports = useCallback(
    async (week: Date = mondayRef.current) => {
      if (!sectionId) return;
      try {
        const page = await DB.getPage(STORE, 500, 0, where(week), 'updated_at DESC');
        const items = page.items
          .filter((row) => !(row as Rec)._decryptionFailed)
          .map((row) => normaliseWeeklyReport(row as Rec)!);
        if (localDateText(week) === localDateText(mondayRef.current)) setReports(items);
      } catch (error) {
        console.error('[WeeklyReport] loadReports failed:', error);
      }
    },
    [sectionId, where],
  );

  // Reports the sync brings (the first pull after signing in, another computer's edits) show at once.
  const reloadWeek = useCallback(() => void loadReports(), [loadReports]);
  useSyncReload(STORE, reloadWeek);

  const fetchClassReports = useCallback(
    async (week: Date, asked: boolean) => {
      if (!isOnline || !sectionId || !termId) return;
      const loud = asked || inFlight.current;
      if (loud) {
        setFetching(true);
        notifyUser('info', 'Fetching reports…');
      }
      inFlight.current = true;
      try {
        const { data } = await client.query({
          query: GET_CLASS_WEEKLY_REPORTS,
          variables: { input: { class: sectionId, term: termId, weekStart: localDateText(week), limit: 200 } },
          fetchPolicy: 'no-cache',
        });
        dispatch(resetNotification());
        const items = (data?.classWeeklyReports?.items ?? []) as Rec[];
        await storeWeeklyReportAnswers(items, true);
        // Also after the quiet fetch of a week opened empty: the user learns the reports came.
        if (items.length > 0) notifyUser('success', `${items.length} report(s) loaded`);
        await loadReports();
      } catch (error) {
        console.error('[WeeklyReport] fetchClassReports error:', errorText(error, ''));
        notifyUser('error', errorText(error, 'Fetch failed'));
      } finally {
        inFlight.current = false;
        setFetching(false);
      }
    },
    [client, dispatch, isOnline, loadReports, notifyUser, sectionId, termId],
  );

  // Opening a week: read it, then fetch it once when the store holds none of it.
  useEffect(() => {
    if (!sectionId) return;
    let live = true;
    const week = mondayRef.current;
    const key = `${sectionId}:${weekKey}`;
    if (selection.current.key !== key) selection.current = { key, fetched: false };
    const opened = selection.current;
    void (async () => {
      setLoading(true);
      await loadReports(week);
      if (live) setLoading(false);
      if (!live || opened.fetched || !isOnline || !termId) return;
      const count = await DB.getPage(STORE, 1, 0, where(week))
        .then((page) => page.total)
        .catch(() => 0);
      if (count === 0 && live) {
        opened.fetched = true;
        await fetchClassReports(week, false);
      }
    })();
    return () => {
      live = false;
    };
    // The fetch runs per week selection, not whenever the callbacks change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [sectionId, weekKey, termId, isOnline]);

  const reportByStudent = useMemo(() => {
    const map = new Map<string, WeeklyReport>();
    for (const report of reports) map.set(reportStudentId(report), report);
    return map;
  }, [reports]);

  const week = useCallback(() => {
    const m = mondayRef.current;
    return { monday: m, weekStart: localDateText(m), weekEnd: localDateText(addDays(m, 4)) };
  }, []);

  /** The class, teacher, term and week every record of the page carries. */
  const owner = useCallback(() => {
    const w = week();
    return { classId: sectionId, teacherId, termId, schoolId, weekStart: w.weekStart, weekEnd: w.weekEnd };
  }, [schoolId, sectionId, teacherId, termId, week]);

  /** An empty draft made on this machine, queued for the server. */
  const writeLocalDraft = useCallback(
    async (student: Rec) => {
      const stamp = now();
      await DB.put(
        STORE,
        {
          id: weeklyReportTempId(idOf(student), week().monday),
          studentId: idOf(student),
          student,
          ...owner(),
          status: 'DRAFT',
          isAutoGenerated: false,
          academicProgress: [],
          behavioralNotes: {
            attendance: { daysPresent: 0, daysAbsent: 0, daysExcused: 0, tardiness: 0, totalSchoolDays: 5 },
            conduct: 'SATISFACTORY',
            behavioralPoints: 100,
            notes: '',
          },
          strengths: [],
          areasForImprovement: [],
          teacherComments: '',
          createdAt: stamp,
          updatedAt: stamp,
        },
        true,
      );
    },
    [owner, week],
  );

  const generateOne = useCallback(
    async (student: Rec) => {
      const id = idOf(student);
      if (isOnline) {
        const { data } = await client.mutate({
          mutation: AUTO_GENERATE_STUDENT_WEEKLY_REPORT,
          variables: {
            input: {
              studentId: id,
              classSectionId: sectionId,
              teacherId,
              termId,
              schoolId,
              referenceDate: week().weekStart,
              force: true,
            },
          },
        });
        const answer = data?.autoGenerateStudentWeeklyReport;
        if (answer) await storeWeeklyReportAnswers([answer], false);
      } else if (reportByStudent.has(id)) {
        // Regenerating needs the server; writing nothing and saying "generated" would mislead.
        notifyUser('info', GENERATE_NEEDS_CONNECTION);
        return;
      } else {
        await writeLocalDraft(student);
        notifyUser('info', LOCAL_DRAFT_NOTICE);
      }
      await loadReports();
      notifyUser(
        'success',
        `Report generated for ${String(student.firstName ?? '')} ${String(student.lastName ?? '')}`,
      );
    },
    [
      client,
      isOnline,
      loadReports,
      notifyUser,
      reportByStudent,
      schoolId,
      sectionId,
      teacherId,
      termId,
      week,
      writeLocalDraft,
    ],
  );

  const generateClass = useCallback(async () => {
    const { data } = await client.mutate({
      mutation: AUTO_GENERATE_CLASS_WEEKLY_REPORTS,
      variables: {
        input: { classSectionId: sectionId, termId, schoolId, referenceDate: week().weekStart, force: false },
      },
    });
    await fetchClassReports(mondayRef.current, false);
    return data?.autoGenerateClassWeeklyReports;
  }, [client, fetchClassReports, schoolId, sectionId, termId, week]);

  const draftMissing = useCallback(
    async (missing: Rec[]) => {
      await Promise.all(missing.map((s) => writeLocalDraft(s)));
      notifyUser('info', LOCAL_DRAFT_NOTICE);
    },
    [notifyUser, writeLocalDraft],
  );

  const save = useCallback(
    async (report: WeeklyReport | null, values: ReportFormValues, student: Rec) => {
      const reportId = report?.id ?? null;
      const isNew = !reportId || isLocalId(reportId);
      const status = values.status || 'DRAFT';
      if (isOnline && isNew) {
        const { data } = await client.mutate({
          mutation: CREATE_WEEKLY_REPORT,
          variables: {
            input: {
              student: idOf(student),
              class: sectionId,
              teacher: teacherId,
              term: termId,
              school: schoolId,
              weekStart: week().weekStart,
              weekEnd: week().weekEnd,
              ...weeklyReportInput(values, status),
            },
          },
        });
        const answer = data?.createWeeklyReport;
        if (answer) {
          // The temporary copy goes without a queued deletion: the server never had it.
          if (reportId && isLocalId(reportId)) await DB.removeMany(STORE, [reportId]);
          await storeWeeklyReportAnswers([answer], false);
        }
      } else if (isOnline) {
        const { data } = await client.mutate({
          mutation: UPDATE_WEEKLY_REPORT,
          variables: { input: { id: reportId, ...weeklyReportInput(values, status) } },
        });
        const answer = data?.updateWeeklyReport;
        if (answer) await storeWeeklyReportAnswers([answer], false);
      } else {
        const stamp = now();
        await DB.put(
          STORE,
          {
            id: isNew ? weeklyReportTempId(idOf(student), week().monday) : reportId,
            studentId: idOf(student),
            ...owner(),
            ...values,
            status,
            updatedAt: stamp,
            ...(isNew ? { createdAt: stamp } : {}),
          },
          true,
        );
        notifyUser('info', 'Saved locally — will sync when online');
      }
      notifyUser('success', 'Report saved');
    },
    [client, isOnline, notifyUser, owner, schoolId, sectionId, teacherId, termId, week],
  );

  const reload = useCallback(() => loadReports(), [loadReports]);
  const actions = useClassReportActions(WEEKLY, {
    ...context,
    reportByStudent,
    studentIdOf: idOf,
    reload,
    generateOne,
    generateClass,
    draftMissing,
    save,
  });

  return {
    reports,
    reportByStudent,
    loading,
    fetching,
    ...actions,
    refresh: () => fetchClassReports(mondayRef.current, true),
  };
}
