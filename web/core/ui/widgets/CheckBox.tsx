import { useState, type ReactNode } from 'react';
import styles from './CheckBox.module.css';

export interface CheckBoxProps {
  label?: ReactNode;
  checked?: boolean;
  setChecked?: (checked: boolean) => void;
  className?: string;
  disabled?: boolean;
  id?: string;
  defaultChecked?: boolean;
}

/** A labelled box: controlled when both `checked` and `setChecked` are given, else it keeps its own state. */
export function CheckBox({
  label,
  checked,
  setChecked,
  className,
  disabled = false,
  id = 'checkbox',
  defaultChecked = false,
}: CheckBoxProps) {
  const [own, setOwn] = useState(defaultChecked);
  const controlled = checked !== undefined && setChecked !== undefined;
  const value = controlled ? checked : own;
  return (
    <label htmlFor={id} className={[styles.box, disabled ? styles.disabled : '', className ?? ''].join(' ')}>
      <input
        type="checkbox"
        id={id}
        name={id}
        checked={value}
        disabled={disabled}
        onChange={(event) => {
          if (disabled) return;
          if (controlled) setChecked(event.target.checked);
          else setOwn(event.target.checked);
        }}
      />
      {label}
    </label>
  );
}
