/** The settings pages' section card and rows, shared by every own section. */
import { mdiDeleteOutline, mdiPlus } from '@mdi/js';
import { Icon } from '@mdi/react';
import type { ReactNode } from 'react';
import { Button } from '@/core/ui/kit/Button';
import { Card } from '@/core/ui/kit/Card';
import styles from './Settings.module.css';

export interface SettingsSectionProps {
  title: string;
  icon: string;
  children?: ReactNode;
  action?: string;
  onAction?: () => void;
  actionDisabled?: boolean;
}

export function SettingsSection({ title, icon, children, action, onAction, actionDisabled }: SettingsSectionProps) {
  return (
    <Card className={styles.section}>
      <header className={styles.sectionHeader}>
        <Icon path={icon} size={0.95} className={styles.sectionIcon} />
        <h2 className={styles.sectionTitle}>{title}</h2>
        {action ? (
          <Button className={styles.sectionAction} onClick={onAction} disabled={actionDisabled}>
            {action}
          </Button>
        ) : null}
      </header>
      <div className={styles.sectionBody}>{children}</div>
    </Card>
  );
}

export interface SettingRowProps {
  label: string;
  value?: ReactNode;
  editing?: boolean;
  children?: ReactNode;
  hint?: string;
}

export function SettingRow({ label, value, editing, children, hint }: SettingRowProps) {
  const empty = value === undefined || value === null || value === '';
  return (
    <div className={[styles.row, editing ? styles.rowEditing : ''].join(' ')}>
      <span className={styles.rowLabel}>{label}</span>
      <div className={styles.rowValue}>
        {editing ? (
          <>
            {children}
            {hint ? <small className={styles.hint}>{hint}</small> : null}
          </>
        ) : empty ? (
          <em className={styles.notSet}>Not set</em>
        ) : (
          value
        )}
      </div>
    </div>
  );
}

export interface ToggleRowProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  label: string;
  sub?: ReactNode;
}

export function ToggleRow({ checked, onChange, label, sub }: ToggleRowProps) {
  return (
    <div className={styles.row}>
      <div className={styles.toggleText}>
        <span className={styles.rowLabel}>{label}</span>
        {sub ? <small className={styles.hint}>{sub}</small> : null}
      </div>
      <button
        type="button"
        role="switch"
        aria-checked={checked}
        aria-label={label}
        className={[styles.switch, checked ? styles.switchOn : ''].join(' ')}
        onClick={() => onChange(!checked)}
      >
        <span className={styles.knob} />
      </button>
    </div>
  );
}

export type ToggleField = [key: string, label: string, sub?: string];

export interface ToggleGroupProps {
  title: string;
  groupKey: string;
  fields: readonly ToggleField[];
  values: Record<string, unknown> | undefined;
  onChange: (groupKey: string, fieldKey: string, value: boolean) => void;
}

export function ToggleGroup({ title, groupKey, fields, values, onChange }: ToggleGroupProps) {
  return (
    <div className={styles.group}>
      <h3 className={styles.subHeading}>{title}</h3>
      {fields.map(([key, label, sub]) => (
        <ToggleRow
          key={key}
          label={label}
          sub={sub || undefined}
          checked={Boolean(values?.[key])}
          onChange={(v) => onChange(groupKey, key, v)}
        />
      ))}
    </div>
  );
}

export interface RowsEditorProps {
  title: string;
  columns: readonly string[];
  rows: string[][];
  onChange: (rows: string[][]) => void;
  addLabel: string;
}

export function RowsEditor({ title, columns, rows, onChange, addLabel }: RowsEditorProps) {
  return (
    <div className={styles.group}>
      <h3 className={styles.subHeading}>{title}</h3>
      {rows.map((row, r) => (
        <div className={styles.rowsEditorRow} key={r}>
          {columns.map((column, c) => (
            <input
              key={column}
              className={styles.input}
              value={row[c] ?? ''}
              placeholder={column}
              aria-label={`${column} ${r + 1}`}
              onChange={(e) =>
                onChange(
                  rows.map((old, i) =>
                    i === r ? columns.map((_, j) => (j === c ? e.target.value : (old[j] ?? ''))) : old,
                  ),
                )
              }
            />
          ))}
          <button
            type="button"
            className={styles.iconButton}
            title="Remove row"
            onClick={() => onChange(rows.filter((_, i) => i !== r))}
          >
            <Icon path={mdiDeleteOutline} size={0.8} />
          </button>
        </div>
      ))}
      <button type="button" className={styles.linkButton} onClick={() => onChange([...rows, columns.map(() => '')])}>
        <Icon path={mdiPlus} size={0.75} />
        {addLabel}
      </button>
    </div>
  );
}

/** A hosted panel of a feature subsystem that this build does not have yet. */
export function PanelNotBuilt({ title, icon }: { title: string; icon: string }) {
  return (
    <SettingsSection title={title} icon={icon}>
      <p className={styles.muted}>Not available in this build.</p>
    </SettingsSection>
  );
}
