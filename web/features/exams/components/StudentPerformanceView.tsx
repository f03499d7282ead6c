import { useQuery } from '@apollo/client';
import { useMemo } from 'react';
import { titleCase } from '@/core/format/textCase';
import { GeneratePdfButton } from '@/core/ui/pdf/GeneratePdfButton';
import type { PdfDocument } from '@/core/ui/pdf/usePdfDownload';
import { useSchoolLogo } from '../hooks/useSchoolLogo';
import { STUDENT_EXAM_PERFORMANCE, type PerformanceRow } from '../api/examMonitorOperations';
import { letterGrade, overallScore, performanceFileName } from '../utils/letterGrade';
import { AnalyticsReportPdf, type ReportRow } from './AnalyticsReportPdf';
import styles from './ExamMonitor.module.css';

export interface PerformanceSchool {
  name?: unknown;
  branding?: { logo?: unknown } | null;
}

export interface StudentPerformanceViewProps {
  examTypeId: string;
  studentId: string;
  studentName?: string | null;
  examTypeLabel?: string | null;
  school?: PerformanceSchool | null;
}

const shown = (value: number | null | undefined) => (value === null || value === undefined ? '—' : String(value));

/** The table's cells of one subject paper, shared by the panel and its PDF. */
export function performanceCells(row: PerformanceRow) {
  return {
    subject: titleCase(row.subject?.name ?? '') || 'Unknown',
    paper: row.question?.paper ? titleCase(row.question.paper) : '—',
    questions: shown(row.totalQuestions),
    points: shown(row.totalPoints),
    score: `${row.percentage ?? 0}%`,
    grade: letterGrade(row.percentage),
  };
}

const COLUMNS = [
  { key: 'subject', label: 'Subject', flex: 2 },
  { key: 'paper', label: 'Paper', flex: 1.5 },
  { key: 'questions', label: 'Questions' },
  { key: 'points', label: 'Points' },
  { key: 'score', label: 'Score' },
  { key: 'grade', label: 'Grade' },
];

/** One student's results on one exam type, subject paper by subject paper, with its PDF. */
export function StudentPerformanceView({
  examTypeId,
  studentId,
  studentName,
  examTypeLabel,
  school,
}: StudentPerformanceViewProps) {
  const { data, loading, error } = useQuery(STUDENT_EXAM_PERFORMANCE, {
    variables: { input: { examTypeId, studentId } },
    fetchPolicy: 'network-only',
  });
  const rows = useMemo(() => data?.studentExamPerformance ?? [], [data]);
  const logo = useSchoolLogo(school);

  const overall = overallScore(rows);
  const grade = letterGrade(overall);
  const document = useMemo<PdfDocument>(
    () => (pdf) => (
      <AnalyticsReportPdf
        pdf={pdf}
        schoolName={titleCase(String(school?.name ?? ''))}
        schoolLogo={logo}
        title="Student Performance"
        subtitle={`${studentName || 'Student'} — ${examTypeLabel || 'Exam'}`}
        stats={[
          { label: 'Overall Score', value: `${overall}%` },
          { label: 'Overall Grade', value: grade },
          { label: 'Subjects', value: rows.length },
        ]}
        sections={[
          {
            heading: 'Per-Subject Breakdown',
            columns: COLUMNS,
            rows: rows.map((row) => performanceCells(row) as ReportRow),
          },
        ]}
      />
    ),
    [examTypeLabel, grade, logo, overall, rows, school?.name, studentName],
  );

  return (
    <section aria-label="Performance">
      <div className={styles.controls}>
        <h3>Performance</h3>
        {rows.length > 0 && <GeneratePdfButton document={document} fileName={performanceFileName(studentName)} />}
      </div>
      {loading ? (
        <p className={styles.muted}>Loading performance…</p>
      ) : error ? (
        <p className={styles.badText}>Couldn&apos;t load performance data.</p>
      ) : rows.length === 0 ? (
        <p className={styles.muted}>No grades yet — this student&apos;s answers may still be queued for grading.</p>
      ) : (
        <>
          <p>
            <strong>{overall}%</strong> Overall Score <span className={styles.live}>{grade}</span>
          </p>
          <table>
            <thead>
              <tr>
                {COLUMNS.map((column) => (
                  <th key={column.key}>{column.label}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {rows.map((row) => {
                const cells = performanceCells(row);
                return (
                  <tr key={row.id}>
                    <td>
                      {cells.subject}
                      {row.reviewStatus === 'PENDING' && <span className={styles.warnText}> Awaiting review</span>}
                    </td>
                    <td>{cells.paper}</td>
                    <td>{cells.questions}</td>
                    <td>{cells.points}</td>
                    <td>{cells.score}</td>
                    <td>{cells.grade}</td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </>
      )}
    </section>
  );
}
