/**
 * The compact kit's form controls: a labelled field, and the input, text area and select that take
 * their placeholder as their spoken name when nothing else names them.
 */
import {
  createContext,
  useContext,
  type InputHTMLAttributes,
  type ReactNode,
  type SelectHTMLAttributes,
  type TextareaHTMLAttributes,
} from 'react';
import { humanizeEnum } from './kitHelpers';
import styles from './kit.module.css';

const cx = (...names: Array<string | false | undefined>) => names.filter(Boolean).join(' ');

/** Set inside a `KitField`, whose visible label already names the control in it. */
const LabelledByField = createContext(false);

export function KitField({ label, hint, children }: { label: ReactNode; hint?: ReactNode; children?: ReactNode }) {
  return (
    <label className={styles.field}>
      <span className={styles.fieldLabel}>{label}</span>
      <LabelledByField.Provider value>{children}</LabelledByField.Provider>
      {hint && <span className={styles.hint}>{hint}</span>}
    </label>
  );
}

interface Naming {
  'aria-label'?: string;
  'aria-labelledby'?: string;
  id?: string;
}

/**
 * The name of a control without a visible label: its placeholder, kept as
 * `aria-label` because a placeholder is gone from view once something is typed
 * and not every screen reader falls back to it. A control in a `KitField`, one
 * with its own name, or one with an id (a `<label htmlFor>` may point at it)
 * keeps what it has.
 */
function useFallbackName(props: Naming, placeholder: string | undefined): string | undefined {
  const inField = useContext(LabelledByField);
  if (props['aria-label'] !== undefined || props['aria-labelledby'] || props.id || inField) return props['aria-label'];
  return placeholder || undefined;
}

export function KitInput({ className, ...props }: InputHTMLAttributes<HTMLInputElement>) {
  return (
    <input {...props} aria-label={useFallbackName(props, props.placeholder)} className={cx(styles.input, className)} />
  );
}

export function KitTextArea({ className, ...props }: TextareaHTMLAttributes<HTMLTextAreaElement>) {
  return (
    <textarea
      rows={3}
      {...props}
      aria-label={useFallbackName(props, props.placeholder)}
      className={cx(styles.input, className)}
    />
  );
}

export type KitOption = string | readonly [string, ReactNode];

export function KitSelect({
  options,
  placeholder,
  className,
  ...props
}: SelectHTMLAttributes<HTMLSelectElement> & { options: ReadonlyArray<KitOption>; placeholder?: string }) {
  return (
    <select {...props} aria-label={useFallbackName(props, placeholder)} className={cx(styles.input, className)}>
      {placeholder !== undefined && <option value="">{placeholder}</option>}
      {options.map((option) => {
        const [value, label] = typeof option === 'string' ? [option, humanizeEnum(option)] : option;
        return (
          <option key={value} value={value}>
            {label}
          </option>
        );
      })}
    </select>
  );
}
