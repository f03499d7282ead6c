import type { ChangeEvent } from 'react';
import { titleCase } from '@/core/format/textCase';
import styles from './StudentForm.module.css';

export interface RadioInputProps {
  name: string;
  id: string;
  value: string;
  onChange: (event: ChangeEvent<HTMLInputElement>) => void;
  defaultChecked?: boolean;
  checked?: boolean;
  label: string;
}

/** A radio button with its label in title case. */
export function RadioInput({ name, id, value, onChange, defaultChecked, checked, label }: RadioInputProps) {
  return (
    <label htmlFor={id} className={styles.radio}>
      <input
        type="radio"
        name={name}
        id={id}
        value={value}
        onChange={onChange}
        defaultChecked={defaultChecked}
        checked={checked}
      />
      {titleCase(label)}
    </label>
  );
}
