import type { EducationCategory } from '../utils/educationSystem';
import styles from './ClassSelector.module.css';

export interface ClassSelectorProps {
  /** The class level names of the school's education system, in level order. */
  classes: readonly string[];
  categories?: readonly EducationCategory[];
  /** Selected class level indexes. */
  selected: readonly number[];
  onChange: (selected: number[]) => void;
  disabled?: boolean;
}

/** Picks class levels by name, grouped by category when the system has categories. */
export function ClassSelector({ classes, categories = [], selected, onChange, disabled = false }: ClassSelectorProps) {
  if (classes.length === 0) {
    return <p>This school doesn&apos;t have any classes configured under its education system yet.</p>;
  }

  const toggle = (index: number) => {
    if (disabled) return;
    onChange(
      selected.includes(index) ? selected.filter((i) => i !== index) : [...selected, index].sort((a, b) => a - b),
    );
  };
  const button = (index: number) => (
    <button
      key={index}
      type="button"
      className={[styles.level, selected.includes(index) ? styles.active : ''].join(' ')}
      aria-pressed={selected.includes(index)}
      disabled={disabled}
      onClick={() => toggle(index)}
    >
      {classes[index]}
    </button>
  );

  if (categories.length === 0) {
    return <div className={styles.grid}>{classes.map((_, index) => button(index))}</div>;
  }
  return (
    <div className={styles.groups}>
      {categories.map((category) => (
        <fieldset key={category.name} className={styles.group}>
          <legend>{category.name}</legend>
          <div className={styles.grid}>
            {category.classes
              .map((name) => classes.indexOf(name))
              .filter((index) => index >= 0)
              .map(button)}
          </div>
        </fieldset>
      ))}
    </div>
  );
}
