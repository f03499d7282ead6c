import type { ComponentType } from 'react';
import type { TerminalReportStyle } from '../utils/reportPreferences';
import styles from './ReportCardPreview.module.css';

/** Sample rows only: a miniature of each card style, never the school's data. */
const SAMPLE: ReadonlyArray<{ subject: string; ca1: number; exam: number; total: number; grade: string }> = [
  { subject: 'Mathematics', ca1: 18, exam: 60, total: 78, grade: 'B' },
  { subject: 'English', ca1: 16, exam: 55, total: 71, grade: 'B' },
];

function ClassicPreview() {
  return (
    <div className={styles.classic}>
      <p className={styles.school}>SCHOOL NAME</p>
      <p className={styles.caption}>Terminal Report — First Term</p>
      <table className={styles.table}>
        <thead>
          <tr>
            {['Subject', 'CA1', 'Exam', 'Total', 'Grade'].map((head) => (
              <th key={head}>{head}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {SAMPLE.map((row) => (
            <tr key={row.subject}>
              <td>{row.subject}</td>
              <td>{row.ca1}</td>
              <td>{row.exam}</td>
              <td>{row.total}</td>
              <td>{row.grade}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function ModernPreview() {
  return (
    <div className={styles.modern}>
      <div className={styles.modernHead}>
        <strong>Terminal Report</strong>
        <span>First Term · 2025/2026</span>
      </div>
      <div className={styles.cards}>
        {SAMPLE.map((row) => (
          <div key={row.subject} className={styles.card}>
            <span>{row.subject}</span>
            <strong>{row.total}%</strong>
            <span>Grade {row.grade}</span>
          </div>
        ))}
      </div>
    </div>
  );
}

function CompactPreview() {
  const lines: ReadonlyArray<readonly [string, string]> = [
    ...SAMPLE.map((row) => [row.subject, `${row.total}% (${row.grade})`] as const),
    ['Attendance', '91%'],
  ];
  return (
    <div className={styles.compact}>
      <p className={styles.caption}>Terminal Report · First Term</p>
      {lines.map(([name, value]) => (
        <p key={name} className={styles.line}>
          <span>{name}</span>
          <span>{value}</span>
        </p>
      ))}
    </div>
  );
}

const PREVIEWS: Record<TerminalReportStyle, ComponentType> = {
  CLASSIC: ClassicPreview,
  MODERN: ModernPreview,
  COMPACT: CompactPreview,
};

/** The fixed miniature of a report card style. */
export function ReportCardPreview({ style }: { style: TerminalReportStyle }) {
  const Preview = PREVIEWS[style];
  return (
    <div className={styles.preview} aria-hidden="true">
      <Preview />
    </div>
  );
}
