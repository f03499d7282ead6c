/** The teacher's read-only pages about one student of their class, each in the same frame. */
import type { ReactNode } from 'react';
import { useParams } from 'react-router-dom';
import { useReportTermPicker } from '../hooks/useReportTermPicker';
import { useTeacherTerms } from '../hooks/useTeacherTerms';
import { DisciplinaryRecordsView } from './DisciplinaryRecordsView';
import { MidTermReportsView } from './MidTermReportsView';
import { DetailSection, ViewOnlyNote } from './ReadOnlyReports';
import { TerminalReport } from './TerminalReport';
import { TerminalReportsList } from './TerminalReportsList';
import { WeeklyReportsView } from './WeeklyReportsView';

/** The page's title, its toolbar and the "View only" badge, above the content. */
export function StudentRecordFrame({
  title,
  toolbar,
  children,
}: {
  title: string;
  toolbar?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <DetailSection
      title={title}
      toolbar={
        <>
          {toolbar}
          <ViewOnlyNote />
        </>
      }
    >
      {children}
    </DetailSection>
  );
}

export function TeacherStudentWeeklyReports() {
  const { id = '' } = useParams();
  const { termId, picker } = useReportTermPicker();
  return (
    <StudentRecordFrame title="Weekly Reports" toolbar={picker}>
      <WeeklyReportsView studentId={id} termId={termId} />
    </StudentRecordFrame>
  );
}

export function TeacherStudentMidTermReports() {
  const { id = '' } = useParams();
  return (
    <StudentRecordFrame title="Mid-term Reports">
      <MidTermReportsView studentId={id} showStudent={false} />
    </StudentRecordFrame>
  );
}

export function TeacherStudentTerminalReports() {
  const { id = '' } = useParams();
  return (
    <StudentRecordFrame title="Terminal Reports">
      <TerminalReportsList studentId={id} />
    </StudentRecordFrame>
  );
}

export function TeacherStudentTerminalReport() {
  const { reportId = '' } = useParams();
  const { school } = useTeacherTerms();
  return <TerminalReport id={reportId} school={school} readOnly />;
}

export function TeacherStudentDisciplinary() {
  const { id = '' } = useParams();
  return (
    <StudentRecordFrame title="Disciplinary Records">
      <DisciplinaryRecordsView studentId={id} showStudent={false} />
    </StudentRecordFrame>
  );
}
