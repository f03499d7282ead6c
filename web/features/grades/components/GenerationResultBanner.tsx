import type { GeneratorResult } from '../api/weeklyReports';
import { generationLine } from '../utils/weeklyReportAdmin';
import styles from './AdminWeeklyReports.module.css';

/** What the school-wide generation did, until closed; nothing without a result. */
export function GenerationResultBanner({
  result,
  onClose,
}: {
  result: GeneratorResult | null | undefined;
  onClose: () => void;
}) {
  if (!result) return null;
  const withErrors = (result.errors?.length ?? 0) > 0;
  return (
    <div className={withErrors ? styles.bannerWarning : styles.bannerSuccess} role="status">
      <div>
        <strong>{withErrors ? 'Generation completed with errors' : 'Reports generated successfully'}</strong>
        <div>{generationLine(result)}</div>
      </div>
      <button type="button" className={styles.iconButton} onClick={onClose} aria-label="Close">
        ✕
      </button>
    </div>
  );
}
