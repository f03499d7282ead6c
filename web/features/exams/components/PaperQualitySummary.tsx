import { KitBadge } from '@/core/ui/compact/kit';
import type { PaperQualityReport } from '../api/questionBankOperations';
import styles from './QuestionBank.module.css';

/** The counts of a paper's findings, its note and, while anything blocks, what an override does. */
export function PaperQualitySummary({ report }: { report: PaperQualityReport }) {
  return (
    <>
      <div className={styles.summary}>
        <KitBadge tone={report.blocking > 0 ? 'bad' : 'ok'}>{report.blocking} need a reason</KitBadge>
        <KitBadge tone={report.warnings > 0 ? 'warn' : 'muted'}>{report.warnings} to check</KitBadge>
        <KitBadge tone="muted">{report.advice} advice</KitBadge>
      </div>
      {report.note && <p className={styles.findingDetail}>{report.note}</p>}
      {report.blocking > 0 && report.overrideNote && <p className={styles.warning}>{report.overrideNote}</p>}
    </>
  );
}
