import type { SchemeCoAuthor } from '../utils/schemeOfWork';
import styles from './SchemeOfWork.module.css';

/** The scheme's co-authors, each marked as signed off or not. */
export function CoAuthorChips({ coAuthors }: { coAuthors: readonly SchemeCoAuthor[] }) {
  if (coAuthors.length === 0) return null;
  return (
    <div className={styles.chips} aria-label="Co-authors">
      {coAuthors.map((a) => (
        <span key={a.id} className={`${styles.chip} ${a.signedOff ? styles.signedChip : ''}`}>
          {a.signedOff ? '✓' : '○'} {[a.teacher?.firstName, a.teacher?.lastName].filter(Boolean).join(' ')}
        </span>
      ))}
    </div>
  );
}
