import type { ReactNode } from 'react';
import { KitButton, KitField, KitInput, kitStyles } from '@/core/ui/compact/kit';
import styles from './Engagement.module.css';

/**
 * The card a school's own record (a badge, a challenge, a prize, an event) is written in: named
 * "New …" or "Edit …", its fields, then "Save …" and "Cancel".
 */
export function EditorCard({
  noun,
  editing,
  busy,
  onSave,
  onCancel,
  children,
}: {
  noun: string;
  editing: boolean;
  busy: boolean;
  onSave: () => void;
  onCancel: () => void;
  children: ReactNode;
}) {
  const title = `${editing ? 'Edit' : 'New'} ${noun}`;
  return (
    <section className={styles.card} aria-label={title}>
      <h2 className={styles.cardTitle}>{title}</h2>
      {children}
      <div className={styles.buttons}>
        <KitButton disabled={busy} onClick={onSave}>
          {busy ? 'Saving…' : `Save ${noun}`}
        </KitButton>
        <KitButton kind="ghost" onClick={onCancel}>
          Cancel
        </KitButton>
      </div>
    </section>
  );
}

/** The record's name, the first field of every editor card. */
export function NameField({
  value,
  maxLength,
  placeholder,
  onChange,
}: {
  value: string;
  maxLength: number;
  placeholder: string;
  onChange: (value: string) => void;
}) {
  return (
    <KitField label="Name">
      <KitInput
        value={value}
        maxLength={maxLength}
        placeholder={placeholder}
        onChange={(e) => onChange(e.target.value)}
      />
    </KitField>
  );
}

/** A table of the school's records, its last column the actions on each row. */
export function RecordTable({
  label,
  heads,
  children,
}: {
  label?: string;
  heads: readonly string[];
  children: ReactNode;
}) {
  return (
    <div className={kitStyles.tableWrap}>
      <table className={kitStyles.table} aria-label={label}>
        <thead>
          <tr>
            {heads.map((head) => (
              <th key={head}>{head}</th>
            ))}
            <th aria-label="Actions" />
          </tr>
        </thead>
        <tbody>{children}</tbody>
      </table>
    </div>
  );
}

/** A row's "Edit" and "Delete", after any actions of its own. */
export function EditDelete({
  onEdit,
  onDelete,
  deleteLabel = 'Delete',
  children,
}: {
  onEdit: () => void;
  onDelete: () => void;
  deleteLabel?: string;
  children?: ReactNode;
}) {
  return (
    <>
      {children}
      <KitButton kind="ghost" onClick={onEdit}>
        Edit
      </KitButton>{' '}
      <KitButton kind="danger" onClick={onDelete}>
        {deleteLabel}
      </KitButton>
    </>
  );
}
