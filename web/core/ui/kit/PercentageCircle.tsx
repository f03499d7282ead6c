import { useState } from 'react';
import { buildStyles, CircularProgressbar } from 'react-circular-progressbar';
import 'react-circular-progressbar/dist/styles.css';
import VisibilitySensorModule from 'react-visibility-sensor';
import styles from './PercentageCircle.module.css';

// The package is a CommonJS bundle: depending on the bundler its default import is the component
// or the module object holding it.
const VisibilitySensor =
  (VisibilitySensorModule as unknown as { default?: typeof VisibilitySensorModule }).default ?? VisibilitySensorModule;

export interface PercentageCircleProps {
  className?: string;
  val: number;
  /** The full scale; without it the scale is 0 to 100 and the text ends in "%". */
  maxValue?: number;
}

/** A circular progress figure that fills as it comes into view. */
export function PercentageCircle({ className, val, maxValue }: PercentageCircleProps) {
  const [seen, setSeen] = useState(false);
  const value = Number.isFinite(val) ? val : 0;
  const shown = seen ? value : 0;
  return (
    <VisibilitySensor active={!seen} partialVisibility onChange={(visible: boolean) => visible && setSeen(true)}>
      <div className={[styles.circle, className].filter(Boolean).join(' ')}>
        <CircularProgressbar
          value={shown}
          maxValue={maxValue ?? 100}
          text={maxValue === undefined ? `${shown}%` : `${shown}`}
          styles={buildStyles({
            pathColor: 'var(--primary)',
            trailColor: 'var(--surface-strong)',
            textColor: 'var(--ink)',
            pathTransitionDuration: 0.8,
          })}
        />
      </div>
    </VisibilitySensor>
  );
}
