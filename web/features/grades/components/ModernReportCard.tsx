import { Block, CassNote, LongText, type CardModel } from './ReportCardParts';
import styles from './TerminalReport.module.css';

/** The card-based report: a summary strip and one card per subject. */
export function ModernReportCard({ model }: { model: CardModel }) {
  const { report, prefs, rows, totals } = model;
  const title = prefs.reportCardSettings.reportCardTitle;
  const showPosition = prefs.administrativeDetailsSettings.showPosition === true && report.position != null;
  const showAttendance = prefs.attendanceSettings.showAttendance === true && model.attendance.plain !== '';
  const line = [model.studentName, model.classLabel, model.termName].filter(Boolean).join(' · ');
  return (
    <article className={styles.modern} aria-label="Report card">
      <header className={styles.modernHead}>
        <span className={styles.badge}>{typeof title === 'string' && title.trim() ? title : 'Terminal Report'}</span>
        <h2 className={styles.schoolName}>{model.schoolName}</h2>
        <p className={styles.modernLine}>{line}</p>
      </header>
      <div className={styles.summaryCards}>
        <div className={styles.summaryCard}>
          <span>Overall</span>
          <strong>{`${totals.percentage}%`}</strong>
        </div>
        {showPosition && (
          <div className={styles.summaryCard}>
            <span>Position</span>
            <strong>{report.position}</strong>
          </div>
        )}
        {showAttendance && (
          <div className={styles.summaryCard}>
            <span>Attendance</span>
            <strong>{model.attendance.plain}</strong>
          </div>
        )}
      </div>
      <section aria-label="Subjects">
        <h3 className={styles.blockTitle}>Subjects</h3>
        <div className={styles.subjectCards}>
          {rows.map((row) => (
            <div key={row.subjectId} className={styles.subjectCard}>
              <span className={styles.subjectName}>{row.name}</span>
              <strong>{`${row.total}%`}</strong>
              <span>{`Grade ${row.grade} · ${row.remark}`}</span>
            </div>
          ))}
        </div>
      </section>
      <CassNote note={model.note} />
      {prefs.remarksSettings.showAcademicSummary === true && (
        <Block title="Academic Summary">
          <LongText>{report.remarks?.academicSummary}</LongText>
        </Block>
      )}
      {model.showBehaviouralNote && (
        <Block title="Behavioural Note">
          <LongText>{report.remarks?.behavioralNote}</LongText>
        </Block>
      )}
    </article>
  );
}
