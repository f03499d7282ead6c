import styles from './Analytics.module.css';

/** Brings a section's region into view. */
export function scrollToSection(key: string) {
  document.getElementById(`analytics-${key}`)?.scrollIntoView({ behavior: 'smooth', block: 'start' });
}

/** One button per section that scrolls smoothly to it. */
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
