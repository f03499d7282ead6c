import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { DEFAULT_CASS_SCORE_POLICY, normalizeCassScorePolicy, type CassScorePolicy } from '@qen/contract';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { ageFromBirthDate } from '@/core/format/age';
import { formatPersonName, formatStaffName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { KitButton } from '@/core/ui/compact/kit';
import { downloadBase64Pdf, useNotify } from '@/core/ui/compact/kitHelpers';
import { resetNotification } from '@/core/ui/notices/notificationSlice';
import { useOverrideReason } from '@/features/exams';
import { HistoryButton, StudentRecordHistoryButton } from '@/features/ledger';
import { CASS_SCORE_RULES } from '../api/cassScoreRules';
import { GENERATE_TERMINAL_REPORT_PDF, GET_TERMINAL_REPORT, REVIEW_TERMINAL_REPORT } from '../api/terminalReports';
import {
  buildSubjectRows,
  cardTotals,
  cassColumnCount,
  cassHeadsOver,
  cassNote,
  EMPTY_TERMINAL_REPORT,
  formatAttendance,
  nextTermStart,
  reportCardClassLabel,
  schoolDaysInTerm,
  type TerminalReportData,
} from '../utils/terminalReport';
import { cardPreferences, reportStyleOf, showsBehaviouralNote } from '../utils/reportCardLayout';
import { ClassicReportCard } from './ClassicReportCard';
import { CompactReportCard } from './CompactReportCard';
import { ModernReportCard } from './ModernReportCard';
import type { CardModel } from './ReportCardParts';
import styles from './TerminalReport.module.css';

type Obj = Record<string, unknown>;

const LOAD_FAILED = 'Error loading terminal report';
const PDF_FAILED = 'Could not generate PDF';
/** While the card is shown, the print style sheet prints the card alone. */
const PRINT_MARK = 'data-printing-report-card';

interface LocalStudent {
  sex?: string | null;
  dob?: string | null;
  image?: string | null;
}
interface LocalSection {
  studentCount?: number | null;
  classTeacher?: Obj | null;
  class?: { classNum?: number | string | null } | null;
}
interface LocalSubject {
  id: string;
  assignments?: Array<{ teacher?: Obj | null; classes?: unknown }> | null;
}
interface LocalSession {
  terms?: Array<{ id?: string | null; start?: string | null }> | null;
}

/** The name of the teacher who takes a subject at a class level, from the local subject assignments. */
function teacherNamesFor(subjects: readonly LocalSubject[], classNum: unknown): (subjectId: string) => string {
  const level = Number(classNum);
  return (subjectId) => {
    const subject = subjects.find((s) => s.id === subjectId);
    const assignment = (subject?.assignments ?? []).find(
      (a) => Array.isArray(a?.classes) && a.classes.some((c) => Number(c) === level),
    );
    return assignment?.teacher ? formatStaffName(assignment.teacher) : '';
  };
}

/**
 * One terminal report as the school's report card, in the style the school chose. The report always
 * comes from the server; the subject rows, totals and percentage are worked out here from its
 * grades under the school's CASS rule. The student's sex, age and picture, the class size, the
 * subject teachers and the next term's start come from the local records.
 */
export function TerminalReport({
  id: givenId,
  school: givenSchool,
  readOnly = false,
}: {
  id?: string;
  school?: Obj | null;
  readOnly?: boolean;
}) {
  const params = useParams();
  const id = givenId ?? params.id ?? '';
  const client = useApolloClient();
  const notify = useNotify();
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const adminSchool = useAppSelector((state) => state.school.school) as Obj;
  const hasAdminSchool = typeof adminSchool?.id === 'string' && adminSchool.id !== '';
  const { items: localSchools } = useLoadFromDB<Obj>({
    store: 'schools',
    pageSize: 1,
    enabled: !givenSchool && !hasAdminSchool,
  });
  const school = givenSchool ?? (hasAdminSchool ? adminSchool : (localSchools[0] ?? null));

  const [report, setReport] = useState<TerminalReportData>(EMPTY_TERMINAL_REPORT);
  const [policy, setPolicy] = useState<CassScorePolicy>({ ...DEFAULT_CASS_SCORE_POLICY });
  const [downloading, setDownloading] = useState(false);
  const [publishing, setPublishing] = useState(false);
  const { withOverride, dialog } = useOverrideReason();

  const load = useCallback(
    (isCurrent: () => boolean = () => true) => {
      if (!id) return;
      notify('loading', 'Loading terminal report');
      client
        .query({
          query: GET_TERMINAL_REPORT,
          variables: { input: { id } },
          fetchPolicy: 'network-only',
          errorPolicy: 'all',
        })
        .then(({ data, errors }) => {
          if (!isCurrent()) return;
          const found = data?.terminalReport;
          if (errors?.length || !found) {
            notify('error', errors?.[0]?.message || LOAD_FAILED);
            return;
          }
          dispatch(resetNotification());
          setReport(found);
        })
        .catch((error: unknown) => {
          if (isCurrent()) notify('error', errorText(error, LOAD_FAILED));
        });
    },
    [client, dispatch, id, notify],
  );

  useEffect(() => {
    let current = true;
    setReport(EMPTY_TERMINAL_REPORT);
    load(() => current);
    return () => {
      current = false;
    };
  }, [load]);

  const schoolId = report.school?.id ?? (typeof school?.id === 'string' ? school.id : '');
  useEffect(() => {
    if (!schoolId) return;
    let current = true;
    client
      .query({ query: CASS_SCORE_RULES, variables: { school: schoolId }, fetchPolicy: 'network-only' })
      .then(({ data }) => current && setPolicy(normalizeCassScorePolicy(data?.cassScoreRules)))
      // The default rule stands when the school's can't be read.
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [client, schoolId]);

  useEffect(() => {
    document.body.setAttribute(PRINT_MARK, '');
    return () => document.body.removeAttribute(PRINT_MARK);
  }, []);

  const studentId = report.student?.id ?? undefined;
  const sectionId = report.class?.id ?? undefined;
  const sessionId = report.term?.session?.id ?? report.session?.id ?? undefined;
  const { items: students } = useLoadFromDB<LocalStudent>({ store: 'students', id: studentId, enabled: !!studentId });
  const { items: sections } = useLoadFromDB<LocalSection>({
    store: 'class_sections_with_details',
    id: sectionId,
    enabled: !!sectionId,
  });
  const { total: classmates } = useLoadFromDB({
    store: 'students',
    filters: { classId: sectionId },
    pageSize: 1,
    enabled: !!sectionId,
  });
  const { items: subjects } = useLoadFromDB<LocalSubject>({ store: 'subjects_with_assignments', pageSize: 200 });
  const { items: sessions } = useLoadFromDB<LocalSession>({
    store: 'sessions_with_terms',
    id: sessionId,
    enabled: !!sessionId,
  });

  const model = useMemo((): CardModel => {
    const prefs = cardPreferences(school?.reportPreferences);
    const columns = cassColumnCount(report, school);
    const section = sections[0];
    const rows = buildSubjectRows(
      report,
      columns,
      prefs.gradeSystem,
      policy,
      teacherNamesFor(subjects, section?.class?.classNum),
    );
    const student = students[0];
    const terms = [...(sessions[0]?.terms ?? [])].sort((a, b) => String(a?.start).localeCompare(String(b?.start)));
    return {
      report,
      prefs,
      rows,
      heads: cassHeadsOver(columns, rows, report.term),
      totals: cardTotals(rows),
      note: cassNote(rows),
      classLabel: reportCardClassLabel(report.class),
      studentName: report.student ? formatPersonName(report.student) : '',
      attendance: {
        classic: formatAttendance(report.attendance, schoolDaysInTerm(report.term)),
        plain: formatAttendance(report.attendance),
      },
      student: { sex: student?.sex, age: ageFromBirthDate(student?.dob ?? null), image: student?.image },
      classSize: Number(section?.studentCount) || classmates,
      nextTermBegins: nextTermStart(report.term?.id, terms),
      classTeacherName: formatStaffName(report.classTeacher ?? section?.classTeacher ?? null),
      schoolName: titleCase(report.school?.name ?? (typeof school?.name === 'string' ? school.name : '')),
      termName: report.term?.name ?? '',
      showBehaviouralNote: showsBehaviouralNote(prefs.remarksSettings),
    };
  }, [report, school, policy, sections, subjects, students, sessions, classmates]);

  const downloadPdf = async () => {
    if (!id || downloading) return;
    setDownloading(true);
    notify('loading', 'Generating PDF…');
    try {
      const { data } = await client.mutate({ mutation: GENERATE_TERMINAL_REPORT_PDF, variables: { id } });
      const file = data?.generateTerminalReportPdf;
      if (!file) {
        notify('error', PDF_FAILED);
        return;
      }
      try {
        downloadBase64Pdf(file.base64, file.filename);
      } catch {
        // A Base64 text that does not decode is no PDF.
        notify('error', PDF_FAILED);
        return;
      }
      notify('success', 'Report downloaded');
    } catch (error) {
      notify('error', errorText(error, PDF_FAILED));
    } finally {
      setDownloading(false);
    }
  };

  const publish = async () => {
    if (!id || publishing) return;
    setPublishing(true);
    try {
      // Refused for scores not entered, it is sent again with the administrator's reason.
      const { data } = await withOverride((overrideReason) =>
        client.mutate({
          mutation: REVIEW_TERMINAL_REPORT,
          variables: overrideReason ? { id, overrideReason } : { id },
        }),
      );
      const status = data?.reviewTerminalReport?.status;
      if (status) setReport((current) => ({ ...current, status }));
      notify('success', 'Report published');
    } catch (error) {
      notify('error', errorText(error, 'Could not publish the report.'));
    } finally {
      setPublishing(false);
    }
  };

  const style = reportStyleOf(school?.reportPreferences);
  return (
    <div className={styles.screen} data-report-style={style}>
      <nav className={styles.topBar} aria-label="Report actions">
        <KitButton kind="ghost" onClick={() => navigate(-1)}>
          Back
        </KitButton>
        {!readOnly && report.status === 'SUBMITTED' && (
          <KitButton onClick={() => void publish()} disabled={publishing}>
            Publish
          </KitButton>
        )}
        <KitButton kind="ghost" onClick={() => window.print()}>
          Print
        </KitButton>
        <KitButton kind="ghost" onClick={() => void downloadPdf()} disabled={!id}>
          {downloading ? 'Generating…' : 'Download PDF'}
        </KitButton>
        <HistoryButton model="TerminalReport" id={id} title="History of this report">
          Report history
        </HistoryButton>
        <StudentRecordHistoryButton
          student={report.student?.id}
          term={report.term?.id}
          title="Scores and records behind this report"
        >
          Scores history
        </StudentRecordHistoryButton>
      </nav>
      {dialog}
      <div className={styles.printable}>
        {style === 'MODERN' ? (
          <ModernReportCard model={model} />
        ) : style === 'COMPACT' ? (
          <CompactReportCard model={model} />
        ) : (
          <ClassicReportCard model={model} />
        )}
      </div>
    </div>
  );
}
