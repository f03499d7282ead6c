import { scrollIntoViewStart } from '@/core/ui/kit/scrollIntoViewStart';
import styles from './Analytics.module.css';

/** Brings a section's region into view. */
export function scrollToSection(key: string) {
  scrollIntoViewStart(document.getElementById(`analytics-${key}`));
}

/** One button per section that scrolls to it. */
export function JumpBar({ sections }: { sections: ReadonlyArray<{ key: string; title: string }> }) {
  return (
    <nav className={styles.jumpBar} aria-label="Sections">
      {sections.map((s) => (
        <button key={s.key} type="button" className={styles.linkButton} onClick={() => scrollToSection(s.key)}>
          {s.title}
        </button>
      ))}
    </nav>
  );
}
