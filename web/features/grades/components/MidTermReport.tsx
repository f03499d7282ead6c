import { useState } from 'react';
import { useTeacherClass } from '@/features/structure';
import { reportStudentOf, useMidTermReports } from '../hooks/useMidTermReports';
import { useTeacherTerms } from '../hooks/useTeacherTerms';
import { midTermAttendancePercent, refIdOf, type MidTermReport as Report } from '../utils/midTermReport';
import { printReport } from '../utils/reportPrint';
import { ClassReportPage } from './ClassReportPage';
import { MidTermActionButtons, MidTermStudentCard } from './MidTermStudentCard';
import { MidTermReportEditor } from './MidTermReportEditor';

type Rec = Record<string, unknown>;

/** The "Mid-term Reports" tab of a class: each student with the chosen term's report, and the editor. */
export function MidTermReport() {
  const context = useTeacherClass();
  const { classSection, school, teacher, students } = context;
  const { terms, currentTerm } = useTeacherTerms(context.term);
  // Follows the class's term until the user picks one; from then on the user's choice stays.
  const [picked, setPicked] = useState<string | null>(null);
  const termId = picked ?? refIdOf(context.term) ?? refIdOf(currentTerm);
  const term = terms.find((t) => t.id === termId) ?? null;
  const [open, setOpen] = useState<{ student: Rec; report: Report | null } | null>(null);
  const page = useMidTermReports({
    schoolId: refIdOf(school),
    sectionId: refIdOf(classSection),
    termId,
    teacherId: refIdOf(teacher),
    students,
    isOnline: context.isOnline,
  });

  const studentOf = (report: Report) =>
    (students.find((s) => refIdOf(s) === reportStudentOf(report)) ?? report.student) as Rec | null;
  const onWrite = (student: Rec) => page.ready() && setOpen({ student, report: null });

  return (
    <ClassReportPage<Report>
      context={context}
      page={page}
      editor={
        open && (
          <MidTermReportEditor
            student={open.student}
            report={open.report}
            termName={String(term?.name ?? '')}
            saving={page.savingId !== null}
            onCancel={() => setOpen(null)}
            onSave={(values) =>
              void page.onSave(open.report, values, open.student).then((saved) => saved && setOpen(null))
            }
          />
        )
      }
      variant={{
        title: 'Mid-term Reports',
        headerTerm: { name: term?.name ? String(term.name) : '—' },
        period: (
          <label>
            Term{' '}
            <select
              aria-label="Term"
              value={termId ?? ''}
              onChange={(e) => {
                setPicked(e.target.value || null);
                setOpen(null);
              }}
            >
              {terms.map((t) => (
                <option key={t.id} value={t.id}>
                  {String(t.name ?? '')}
                </option>
              ))}
            </select>
          </label>
        ),
        refreshTitle: "Fetch this term's reports from the server",
        fetchingLabel: 'Fetching…',
        studentKey: (student) => String(student.id),
        onEdit: (student, report) => setOpen({ student, report }),
        onPrint: (report) =>
          void printReport(
            {
              ...report,
              student: studentOf(report),
              term: typeof report.term === 'object' && report.term ? report.term : term,
              midTermPeriod: { startDate: report.midtermPeriodStart ?? null, endDate: report.midtermPeriodEnd ?? null },
            },
            school,
            'midterm',
          ),
        card: (student, report, actions) => (
          <MidTermStudentCard student={student} report={report} actions={{ ...actions, onWrite }} />
        ),
        attendancePercent: midTermAttendancePercent,
        column: 'Subjects',
        cell: (report) => <td>{report ? (report.academicProgress?.length ?? 0) : '—'}</td>,
        rowActions: (student, report, actions) => (
          <MidTermActionButtons student={student} report={report} actions={{ ...actions, onWrite }} compact />
        ),
        studentOf,
        deleteQuestion: (student) => (
          <>
            Delete the mid-term report for {String(student?.firstName ?? '')} {String(student?.lastName ?? '')}? This
            cannot be undone.
          </>
        ),
      }}
    />
  );
}
