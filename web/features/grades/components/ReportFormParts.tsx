import type { ReactNode } from 'react';
import styles from './WeeklyReports.module.css';

/** A titled part of a report form, named by its title for assistive technology. */
export function FormSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className={styles.formSection} aria-label={title}>
      <h3>{title}</h3>
      {children}
    </section>
  );
}

/** A labelled control of a report form. */
export function FormField({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className={styles.field}>
      <span>{label}</span>
      {children}
    </label>
  );
}

const SAVE_AS = [
  ['DRAFT', 'Draft'],
  ['SUBMITTED', 'Submitted'],
] as const;

/** A report form's foot: "Save as" Draft or Submitted, "Cancel" (ignored while saving) and "Save Report". */
export function ReportFormFooter({
  status,
  saving,
  onStatus,
  onCancel,
}: {
  status: string;
  saving: boolean;
  onStatus: (status: 'DRAFT' | 'SUBMITTED') => void;
  onCancel: () => void;
}) {
  return (
    <footer className={styles.formFoot}>
      <fieldset className={styles.saveAs}>
        <legend>Save as</legend>
        {SAVE_AS.map(([value, label]) => (
          <label key={value}>
            <input type="radio" name="save-as" checked={status === value} onChange={() => onStatus(value)} />
            {label}
          </label>
        ))}
      </fieldset>
      <button type="button" onClick={() => !saving && onCancel()}>
        Cancel
      </button>
      <button type="submit" disabled={saving}>
        {saving ? 'Saving…' : 'Save Report'}
      </button>
    </footer>
  );
}
