import type { ReactNode } from 'react';
import styles from './Finance.module.css';

/** A chip's value, or its value and the text it shows. */
export type ChipOption = string | readonly [string, string];

/** One chip per value, the chosen one marked; `children` stands in when there are none. */
export function FinanceChips({
  label,
  values,
  chosen,
  onChoose,
  showLabel = true,
  children,
}: {
  label: string;
  values: readonly ChipOption[];
  chosen: string;
  onChoose: (value: string) => void;
  /** Whether the group's name is written above the chips (filters go without). */
  showLabel?: boolean;
  children?: ReactNode;
}) {
  return (
    <div role="group" aria-label={label}>
      {showLabel && <p className={styles.summaryLabel}>{label}</p>}
      <div className={styles.chips}>
        {values.length === 0
          ? children
          : values.map((option) => {
              const [value, text] = typeof option === 'string' ? [option, option] : option;
              return (
                <button
                  key={value}
                  type="button"
                  aria-pressed={value === chosen}
                  className={`${styles.chipButton} ${value === chosen ? styles.chipChosen : ''}`}
                  onClick={() => onChoose(value)}
                >
                  {text}
                </button>
              );
            })}
      </div>
    </div>
  );
}
