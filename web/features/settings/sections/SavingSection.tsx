/** The frame of a school policy card and its number row, shared by the policy sections. */
import { useState, type ReactNode } from 'react';
import { useSettingsPage, type SectionSave } from '../SettingsContext';
import { numberFromInput } from '../settingsForms';
import { SettingRow, SettingsSection } from '../SettingsWidgets';
import { sectionById } from '../settingsSections';
import styles from '../Settings.module.css';

/** A policy section: its card with the header action "Save", disabled while its save runs. */
export function SavingSection({
  id,
  request,
  children,
}: {
  id: string;
  request: () => SectionSave;
  children: ReactNode;
}) {
  const { saveSection } = useSettingsPage();
  const [busy, setBusy] = useState(false);
  const entry = sectionById(id);
  const save = async () => {
    setBusy(true);
    try {
      await saveSection(request());
    } finally {
      setBusy(false);
    }
  };
  return (
    <SettingsSection
      title={entry.label}
      icon={entry.icon}
      action="Save"
      onAction={() => void save()}
      actionDisabled={busy}
    >
      {children}
    </SettingsSection>
  );
}

export function NumberRow({
  label,
  sub,
  value,
  onChange,
  min,
  max,
  clamp,
}: {
  label: string;
  sub?: string;
  value: unknown;
  onChange: (n: number) => void;
  min?: number;
  max?: number;
  clamp?: [number, number];
}) {
  return (
    <SettingRow label={label} editing hint={sub}>
      <input
        className={styles.input}
        type="number"
        aria-label={label}
        min={min}
        max={max}
        value={String(value ?? 0)}
        onChange={(e) => onChange(numberFromInput(e.target.value, clamp))}
      />
    </SettingRow>
  );
}
