/** Small labelled fields the set-up steps share. */
import { useId } from 'react';
import styles from './StepCard.module.css';

interface TextFieldProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  invalidPlaceholder?: string;
  invalid?: boolean;
  type?: 'text' | 'email' | 'url' | 'tel' | 'number';
  min?: number;
  max?: number;
  onBlur?: () => void;
}

/** A labelled field; its value is kept as typed. */
export function TextField({
  label,
  value,
  onChange,
  placeholder,
  invalidPlaceholder,
  invalid = false,
  type = 'text',
  min,
  max,
  onBlur,
}: TextFieldProps) {
  const id = useId();
  return (
    <label className={styles.field} htmlFor={id}>
      {label}
      <input
        id={id}
        type={type}
        value={value}
        min={min}
        max={max}
        aria-invalid={invalid}
        placeholder={invalid && invalidPlaceholder ? invalidPlaceholder : placeholder}
        onChange={(event) => onChange(event.target.value)}
        onBlur={onBlur}
      />
    </label>
  );
}
