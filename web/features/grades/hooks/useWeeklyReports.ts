/**
 * The class weekly reports page's records and actions: one week's reports read from the local
 * store, fetched from the server once while the store has none for the week, and the generation,
 * saving and deletion that write server answers into the store (or, without a connection, queue
 * the change there). The list is always read back from the store.
 */
import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { isNotFoundFailure } from '@/core/app/save/saveOutcome';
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
import { stripTypenames } from '../utils/reportPreferences';
import { storeWeeklyReportAnswers } from '../utils/storeWeeklyReportAnswers';
import {
  addDays,
  localDateText,
  normaliseWeeklyReport,
  reportStudentId,
  weeklyReportTempId,
  type WeeklyReport,
} from '../utils/weeklyReport';

type Rec = Record<string, unknown>;
const STORE = 'weekly_reports';

/** The class context the page works in (from `useTeacherClass`). */
export interface WeeklyClass {
  schoolId: string | null;
  sectionId: string | null;
  termId: string | null;
  teacherId: string | null;
  students: Rec[];
  isOnline: boolean;
}

/** The values of the report form. */
export interface ReportFormValues {
  status: string;
  academicProgress: Rec[];
  behavioralNotes: Rec;
  strengths: string[];
  areasForImprovement: string[];
  teacherComments: string;
}

export const NO_TEACHER = 'This class has no class teacher assigned. Assign one before generating reports.';
export const NOT_LOADED = "Class, term or school details aren't loaded yet. Wait for sync to finish and try again.";
export const LOCAL_DRAFT_NOTICE = 'Draft created locally — will auto-generate when online';
export const GENERATE_NEEDS_CONNECTION = 'Generating needs a connection. Edit the existing report instead.';

const idOf = (value: unknown): string => {
  if (typeof value === 'string') return value;
  const v = value as { id?: unknown; _id?: unknown } | null | undefined;
  return String(v?.id ?? v?._id ?? '');
};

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
export function generationProblem(c: Pick<WeeklyClass, 'schoolId' | 'sectionId' | 'termId' | 'teacherId'>) {
  if (c.sectionId && c.termId && c.schoolId && c.teacherId) return null;
  return c.sectionId && c.termId && c.schoolId ? NO_TEACHER : NOT_LOADED;
}

export function useWeeklyReports(context: WeeklyClass, monday: Date) {
  const client = useApolloClient();
  const notifyUser = useNotify();
  const dispatch = useNoticeDispatch();
  const [reports, setReports] = useState<WeeklyReport[]>([]);
  const [loading, setLoading] = useState(false);
  const [fetching, setFetching] = useState(false);
  const [generatingAll, setGeneratingAll] = useState(false);
  const [generatingId, setGeneratingId] = useState<string | null>(null);
  const [savingId, setSavingId] = useState<string | null>(null);
  const [deletingId, setDeletingId] = useState<string | null>(null);
  // The week selection open now, and whether it was fetched: a selection is fetched at most once,
  // and opening a week again is a new selection, fetched again while the store still holds none of it.
  const selection = useRef({ key: '', fetched: false });
  const inFlight = useRef(false);
  const { schoolId, sectionId, termId, teacherId, students, isOnline } = context;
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

  const checkCanGenerate = useCallback(() => {
    const problem = generationProblem(context);
    if (problem) notifyUser('error', problem);
    return !problem;
  }, [context, notifyUser]);

  const week = useCallback(() => {
    const m = mondayRef.current;
    return { monday: m, weekStart: localDateText(m), weekEnd: localDateText(addDays(m, 4)) };
  }, []);

  /** An empty draft made on this machine, queued for the server. */
  const writeLocalDraft = useCallback(
    async (student: Rec) => {
      const w = week();
      const stamp = now();
      await DB.put(
        STORE,
        {
          id: weeklyReportTempId(idOf(student), w.monday),
          studentId: idOf(student),
          student,
          classId: sectionId,
          teacherId,
          termId,
          schoolId,
          weekStart: w.weekStart,
          weekEnd: w.weekEnd,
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
    [schoolId, sectionId, teacherId, termId, week],
  );

  const onGenerate = useCallback(
    async (student: Rec) => {
      if (!checkCanGenerate()) return;
      const id = idOf(student);
      setGeneratingId(id);
      try {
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
      } catch (error) {
        console.error('[WeeklyReport] onGenerate failed:', error);
        notifyUser('error', errorText(error, 'Failed to generate report'));
      } finally {
        setGeneratingId(null);
      }
    },
    [
      checkCanGenerate,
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

  const onGenerateAll = useCallback(async () => {
    if (!checkCanGenerate()) return;
    setGeneratingAll(true);
    try {
      if (isOnline) {
        const { data } = await client.mutate({
          mutation: AUTO_GENERATE_CLASS_WEEKLY_REPORTS,
          variables: {
            input: { classSectionId: sectionId, termId, schoolId, referenceDate: week().weekStart, force: false },
          },
        });
        const result = data?.autoGenerateClassWeeklyReports;
        const generated = result?.generated ?? 0;
        const skipped = result?.skipped ?? 0;
        const errors = result?.errors?.length ?? 0;
        await fetchClassReports(mondayRef.current, false);
        notifyUser(
          'success',
          errors > 0
            ? `Generated ${generated}, skipped ${skipped}, ${errors} error(s)`
            : `Generated ${generated} report(s), skipped ${skipped}`,
        );
      } else {
        const missing = students.filter((s) => !reportByStudent.has(idOf(s)));
        if (missing.length === 0) notifyUser('info', 'All students already have a report');
        else {
          await Promise.all(missing.map((s) => writeLocalDraft(s)));
          notifyUser('info', LOCAL_DRAFT_NOTICE);
        }
      }
      await loadReports();
    } catch (error) {
      console.error('[WeeklyReport] onGenerateAll failed:', error);
      notifyUser('error', errorText(error, 'Batch generation failed'));
    } finally {
      setGeneratingAll(false);
    }
  }, [
    checkCanGenerate,
    client,
    fetchClassReports,
    isOnline,
    loadReports,
    notifyUser,
    reportByStudent,
    schoolId,
    sectionId,
    students,
    termId,
    week,
    writeLocalDraft,
  ]);

  /** Saves the form; answers whether it was saved, so the form stays open with its values when not. */
  const onSave = useCallback(
    async (reportId: string | null, values: ReportFormValues, student: Rec): Promise<boolean> => {
      if (!checkCanGenerate()) return false;
      setSavingId(reportId ?? idOf(student));
      const isNew = !reportId || reportId.startsWith('local_');
      const w = week();
      const status = values.status || 'DRAFT';
      try {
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
                weekStart: w.weekStart,
                weekEnd: w.weekEnd,
                ...formInput(values, status),
              },
            },
          });
          const answer = data?.createWeeklyReport;
          if (answer) {
            // The temporary copy goes without a queued deletion: the server never had it.
            if (reportId?.startsWith('local_')) await DB.removeMany(STORE, [reportId]);
            await storeWeeklyReportAnswers([answer], false);
          }
        } else if (isOnline) {
          const { data } = await client.mutate({
            mutation: UPDATE_WEEKLY_REPORT,
            variables: {
              input: {
                id: reportId,
                ...formInput(values, status),
              },
            },
          });
          const answer = data?.updateWeeklyReport;
          if (answer) await storeWeeklyReportAnswers([answer], false);
        } else {
          const stamp = now();
          await DB.put(
            STORE,
            {
              id: isNew ? weeklyReportTempId(idOf(student), w.monday) : reportId,
              studentId: idOf(student),
              classId: sectionId,
              teacherId,
              termId,
              schoolId,
              weekStart: w.weekStart,
              weekEnd: w.weekEnd,
              ...values,
              status,
              updatedAt: stamp,
              ...(isNew ? { createdAt: stamp } : {}),
            },
            true,
          );
          notifyUser('info', 'Saved locally — will sync when online');
        }
        await loadReports();
        notifyUser('success', 'Report saved');
        return true;
      } catch (error) {
        console.error('[WeeklyReport] onSave failed:', error);
        notifyUser('error', errorText(error, 'Failed to save report'));
        return false;
      } finally {
        setSavingId(null);
      }
    },
    [checkCanGenerate, client, isOnline, loadReports, notifyUser, schoolId, sectionId, teacherId, termId, week],
  );

  const onDelete = useCallback(
    async (report: WeeklyReport) => {
      setDeletingId(report.id);
      try {
        if (isOnline && !report.id.startsWith('local_')) {
          try {
            await client.mutate({ mutation: DELETE_WEEKLY_REPORT, variables: { id: report.id } });
          } catch (error) {
            if (!isNotFoundFailure({ error, errors: [] })) throw error;
          }
        }
        await DB.remove(STORE, report.id);
        await loadReports();
        notifyUser('success', 'Report deleted');
      } catch (error) {
        console.error('[WeeklyReport] onDelete failed:', error);
        notifyUser('error', errorText(error, 'Failed to delete report'));
      } finally {
        setDeletingId(null);
      }
    },
    [client, isOnline, loadReports, notifyUser],
  );

  return {
    reports,
    reportByStudent,
    loading,
    fetching,
    generatingAll,
    generatingId,
    savingId,
    deletingId,
    refresh: () => fetchClassReports(mondayRef.current, true),
    onGenerate,
    onGenerateAll,
    onSave,
    onDelete,
  };
}

/** The form's parts as the create and update send them. */
function formInput(values: ReportFormValues, status: string): Rec {
  return {
    status,
    academicProgress: values.academicProgress.map(entryForServer),
    behavioralNotes: values.behavioralNotes,
    strengths: values.strengths,
    areasForImprovement: values.areasForImprovement,
    teacherComments: values.teacherComments,
  };
}

/** A form entry as the server takes it: the subject as its id. */
function entryForServer(entry: Rec): Rec {
  const subject = entry.subject;
  return {
    ...stripTypenames(entry),
    subject: subject && typeof subject === 'object' ? idOf(subject) : (subject ?? null),
  };
}
