import { useEffect, useRef, useState } from 'react';
import { cassCellText, readCassEntry, type CassCellValue, type CassStatus } from '../utils/cassGrid';
import styles from './TeacherCass.module.css';

export interface CassScoreCellProps {
  /** The stored percentage of the component, or null. */
  value: number | null | undefined;
  status: CassStatus | null | undefined;
  /** The component's weight: the most marks it gives. */
  weight: number | string | null | undefined;
  disabled?: boolean;
  fromTest?: boolean;
  onChange: (value: CassCellValue) => void;
  /** Names the input for assistive technology: student and component. */
  label?: string;
}

/**
 * One score cell: typed marks, or A / E. The input keeps what was typed while the shown marks stay
 * the same (12.4 where 12 stood), shows the stored value at once when its text changes (25 of 20
 * shows 20, A shows ABS) or when the value comes from outside, and again whenever it loses focus.
 */
export function CassScoreCell({ value, status, weight, disabled, fromTest, onChange, label }: CassScoreCellProps) {
  const shown = cassCellText(value, status, weight);
  const [text, setText] = useState(shown);
  const lastShown = useRef(shown);
  // What this cell reported last, so its own echo is told apart from a change from outside.
  const reported = useRef<CassCellValue | null>(null);

  useEffect(() => {
    const own = reported.current;
    reported.current = null;
    const echo = own !== null && own.status === (status ?? null) && own.percentage === (value ?? null);
    if (!echo || shown !== lastShown.current) setText(shown);
    lastShown.current = shown;
  }, [shown, value, status]);

  const classes = [styles.cell, fromTest ? styles.fromTest : '', status ? styles.statusCell : ''].filter(Boolean);
  return (
    <input
      className={classes.join(' ')}
      value={text}
      inputMode="decimal"
      placeholder="—"
      aria-label={label}
      title={
        fromTest
          ? "From the student's own test. Change it by reviewing that test."
          : 'A mark, A for absent, or E for excused'
      }
      disabled={disabled}
      onChange={(event) => {
        const typed = event.target.value;
        const entry = readCassEntry(typed, weight);
        if (!entry) return;
        setText(typed);
        reported.current = entry;
        onChange(entry);
      }}
      onBlur={() => setText(shown)}
    />
  );
}
