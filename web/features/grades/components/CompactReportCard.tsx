import { sentenceCase } from '@/core/format/textCase';
import { CassNote, type CardModel } from './ReportCardParts';
import styles from './TerminalReport.module.css';

/** The dense one-page report. */
export function CompactReportCard({ model }: { model: CardModel }) {
  const { report, prefs, rows, totals } = model;
  const showGrade = prefs.remarksSettings.showGrade === true;
  const showRemark = prefs.remarksSettings.showRemark === true;
  const showPosition = prefs.administrativeDetailsSettings.showPosition === true && report.position != null;
  const showAttendance = prefs.attendanceSettings.showAttendance === true && model.attendance.plain !== '';
  const number = report.student?.studentId || '—';
  const line =
    `${model.studentName} (${number}) · ${model.classLabel} · ${totals.percentage}% overall` +
    (showPosition ? ` · Position ${report.position}` : '') +
    (showAttendance ? ` · Attendance ${model.attendance.plain}` : '');
  return (
    <article className={styles.compact} aria-label="Report card">
      <h2 className={styles.compactTitle}>{`${model.schoolName} — ${model.termName}`}</h2>
      <p className={styles.compactLine}>{line}</p>
      <table className={styles.subjects}>
        <thead>
          <tr>
            <th>Subject</th>
            <th>Total</th>
            {showGrade && <th>Grade</th>}
            {showRemark && <th>Remark</th>}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.subjectId}>
              <th scope="row">{row.name}</th>
              <td>{row.total}</td>
              {showGrade && <td>{row.grade}</td>}
              {showRemark && <td>{row.remark}</td>}
            </tr>
          ))}
          <tr className={styles.summaryRow}>
            <th>Total</th>
            <td
              colSpan={1 + (showGrade ? 1 : 0) + (showRemark ? 1 : 0)}
            >{`${totals.scored} / ${totals.obtainable}`}</td>
          </tr>
        </tbody>
      </table>
      <CassNote note={model.note} />
      {prefs.remarksSettings.showAcademicSummary === true && (
        <p className={styles.longText}>{`Summary: ${sentenceCase(report.remarks?.academicSummary)}`}</p>
      )}
      {model.showBehaviouralNote && (
        <p className={styles.longText}>{`Behaviour: ${sentenceCase(report.remarks?.behavioralNote)}`}</p>
      )}
    </article>
  );
}
