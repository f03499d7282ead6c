import type { ReactNode } from 'react';
import { KitField, KitInput } from '@/core/ui/compact/kit';
import styles from './Discipline.module.css';

/** A dialog's failure text, read out when it appears; nothing without one. */
export function AlertText({ text }: { text: string | null }) {
  if (!text) return null;
  return (
    <p className={styles.error} role="alert">
      {text}
    </p>
  );
}

/** A tick box with its text beside it. */
export function Tick({
  checked,
  onChange,
  disabled = false,
  children,
}: {
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
  children: ReactNode;
}) {
  return (
    <label className={styles.tick}>
      <input
        type="checkbox"
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange(event.target.checked)}
      />
      {children}
    </label>
  );
}

/** A number of points to take off: what was typed, or `fallback` until something is. */
export function AmountField({
  label,
  max,
  typed,
  fallback,
  onChange,
}: {
  label: string;
  max: number;
  typed: string;
  fallback: number;
  onChange: (typed: string) => void;
}) {
  return (
    <KitField label={label}>
      <KitInput
        type="number"
        min={1}
        max={max}
        value={typed === '' ? String(fallback) : typed}
        onChange={(event) => onChange(event.target.value)}
      />
    </KitField>
  );
}
