import type { SetStateAction } from 'react';
import styles from './Radio.module.css';

export interface RadioProps {
  value: boolean;
  /** Receives an updater that returns the opposite of the current value. */
  setValue: (update: SetStateAction<boolean>) => void;
  className?: string;
  /** Label while on. */
  on?: string;
  /** Label while off. */
  off?: string;
  desc?: string;
  containerClass?: string;
  disabled?: boolean;
}

/** An on/off switch. */
export function Radio({ value, setValue, className, on, off, desc, containerClass, disabled }: RadioProps) {
  const label = value ? on : off;
  return (
    <div className={[styles.container, containerClass].filter(Boolean).join(' ')}>
      {desc && <p className={styles.desc}>{desc}</p>}
      <div className={styles.row}>
        {(on || off) && <span className={styles.label}>{label}</span>}
        <button
          type="button"
          role="switch"
          aria-checked={value}
          aria-label={desc || label || undefined}
          disabled={disabled}
          className={[styles.track, value ? styles.on : styles.off, className].filter(Boolean).join(' ')}
          onClick={() => setValue((current) => !current)}
        >
          <span className={styles.knob} />
        </button>
      </div>
    </div>
  );
}
