/** The teacher's own cards: "Edit" opens the inputs, and a row of text shows or edits one field. */
import { mdiContentSave } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState, type ReactNode } from 'react';
import { Button } from '@/core/ui/kit/Button';
import { SettingRow, SettingsSection } from '../SettingsWidgets';
import styles from '../Settings.module.css';

/** An edit-mode card: "Edit" opens the inputs, "Save" saves, "Cancel" closes them. */
export function EditCard(props: {
  title: string;
  icon: string;
  busy: boolean;
  saveLabel?: string;
  onSave: () => Promise<boolean>;
  onCancel?: () => void;
  children: (editing: boolean) => ReactNode;
}) {
  const [editing, setEditing] = useState(false);
  const save = async () => {
    if (await props.onSave()) setEditing(false);
  };
  return (
    <SettingsSection
      title={props.title}
      icon={props.icon}
      action={editing ? 'Save' : 'Edit'}
      onAction={editing ? () => void save() : () => setEditing(true)}
      actionDisabled={props.busy}
    >
      {props.children(editing)}
      {editing && (
        <div className={styles.footer}>
          <Button onClick={() => void save()} disabled={props.busy}>
            <Icon path={mdiContentSave} size={0.7} /> {props.saveLabel ?? 'Save'}
          </Button>
          <Button
            className={styles.secondary}
            onClick={() => {
              props.onCancel?.();
              setEditing(false);
            }}
          >
            Cancel
          </Button>
        </div>
      )}
    </SettingsSection>
  );
}

export function TextRow({
  label,
  value,
  placeholder,
  editing,
  type = 'text',
  onChange,
  view,
}: {
  label: string;
  value: string;
  placeholder: string;
  editing: boolean;
  type?: string;
  onChange: (v: string) => void;
  view?: string;
}) {
  return (
    <SettingRow label={label} value={view ?? value} editing={editing}>
      <input
        className={styles.input}
        type={type}
        aria-label={label}
        placeholder={placeholder}
        value={value}
        onChange={(e) => onChange(e.target.value)}
      />
    </SettingRow>
  );
}
