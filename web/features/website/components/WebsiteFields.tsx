/** The plain fields of the website editors: a label, the control and an optional hint. */
import type { ReactNode } from 'react';
import { KitButton, KitField, KitInput, KitTextArea, kitStyles } from '@/core/ui/compact/kit';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import styles from './Website.module.css';

interface TextProps {
  label: string;
  hint?: ReactNode;
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  maxLength?: number;
  type?: string;
}

export function TextField({ label, hint, value, onChange, placeholder, maxLength, type = 'text' }: TextProps) {
  return (
    <KitField label={label} hint={hint}>
      <KitInput
        type={type}
        value={value}
        placeholder={placeholder}
        maxLength={maxLength}
        onChange={(e) => onChange(e.target.value)}
      />
    </KitField>
  );
}

export function TextAreaField({ label, hint, value, onChange, placeholder, maxLength }: TextProps) {
  return (
    <KitField label={label} hint={hint}>
      <KitTextArea
        value={value}
        placeholder={placeholder}
        maxLength={maxLength}
        onChange={(e) => onChange(e.target.value)}
      />
    </KitField>
  );
}

export function CheckField({
  label,
  note,
  checked,
  onChange,
  disabled,
}: {
  label: string;
  note?: ReactNode;
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
}) {
  return (
    <label className={styles.check}>
      <input type="checkbox" checked={checked} disabled={disabled} onChange={(e) => onChange(e.target.checked)} />
      <span>
        {label}
        {note && (
          <>
            <br />
            <small className={styles.muted}>{note}</small>
          </>
        )}
      </span>
    </label>
  );
}

/** A rich-text field; `label` names the editable area too. */
export function RichField({ label, hint, value, onChange, placeholder }: Omit<TextProps, 'maxLength' | 'type'>) {
  return (
    <div className={styles.richField}>
      <span className={styles.fieldLabel}>{label}</span>
      <RichTextEditor state={value} onChange={onChange} placeholder={placeholder} label={label} />
      {hint && <small className={styles.muted}>{hint}</small>}
    </div>
  );
}

/** A form's submit button in the kit's primary style. */
export function SubmitButton({ disabled, children }: { disabled?: boolean; children?: ReactNode }) {
  return (
    <button type="submit" className={`${kitStyles.btn} ${kitStyles['btn-primary']}`} disabled={disabled}>
      {children}
    </button>
  );
}

/** The button that adds an item to a list, hidden once the list is full. */
export function AddItemButton({
  full,
  onClick,
  children,
}: {
  full: boolean;
  onClick: () => void;
  children?: ReactNode;
}) {
  if (full) return null;
  return (
    <KitButton kind="ghost" onClick={onClick}>
      {children}
    </KitButton>
  );
}
