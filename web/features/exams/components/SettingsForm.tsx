import type { ReactNode } from 'react';
import { KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { toUtcDayKey } from '@/core/format/utcDay';
import { toIdList } from '../utils/examRecords';
import { SearchableMultiPicker, type PickerOption } from './SearchableMultiPicker';
import { SettingToggle } from './SettingToggle';
import { SettingsSection } from './SettingsSection';
import styles from './Exam.module.css';

/** One control of a settings form, bound to one field of one section. */
export type SettingField =
  | { kind: 'switch'; key: string; label: string }
  | {
      kind: 'number';
      key: string;
      label: string;
      min?: number;
      max?: number;
      /** The value a typed text stores; null leaves the field empty. */
      read: (typed: string) => number | null;
    }
  | { kind: 'select'; key: string; label: string; options: ReadonlyArray<readonly [string, string]> }
  | { kind: 'date'; key: string; label: string; shownWhen?: (section: Record<string, unknown>) => boolean }
  | { kind: 'picker'; key: string; label: string; hint: string; from: 'classes' | 'students' };

/** Switches from [key, label] pairs: most settings are plain on/off. */
export const switches = (...pairs: ReadonlyArray<readonly [string, string]>): SettingField[] =>
  pairs.map(([key, label]) => ({ kind: 'switch', key, label }));

export interface SettingsSectionSpec {
  key: string;
  title: string;
  icon: ReactNode;
  fields: readonly SettingField[];
}

export interface SettingsFormProps<T extends object> {
  sections: readonly SettingsSectionSpec[];
  /** The settings with each section present (the defaults already filled in). */
  settings: T;
  /** The whole record with the one changed field replaced. */
  onChange: (settings: T) => void;
  pickerOptions?: Partial<Record<'classes' | 'students', readonly PickerOption[]>>;
}

const numberText = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? String(value) : '');

/** The sections of a settings record, each a closed group of its controls; a field the record lacks shows empty. */
export function SettingsForm<T extends object>({
  sections,
  settings,
  onChange,
  pickerOptions = {},
}: SettingsFormProps<T>) {
  const record = settings as Record<string, Record<string, unknown> | undefined>;
  return (
    <div className={styles.settingsForm}>
      {sections.map((section) => {
        const values = record[section.key] ?? {};
        const set = (key: string, value: unknown) =>
          onChange({ ...settings, [section.key]: { ...values, [key]: value } });
        return (
          <SettingsSection key={section.key} title={section.title} icon={section.icon}>
            {section.fields.map((field) => {
              const value = values[field.key];
              switch (field.kind) {
                case 'switch':
                  return (
                    <SettingToggle
                      key={field.key}
                      label={field.label}
                      checked={value === true}
                      onChange={(checked) => set(field.key, checked)}
                    />
                  );
                case 'number':
                  return (
                    <KitField key={field.key} label={field.label}>
                      <KitInput
                        type="number"
                        min={field.min}
                        max={field.max}
                        value={numberText(value)}
                        onChange={(e) => set(field.key, field.read(e.target.value))}
                      />
                    </KitField>
                  );
                case 'select':
                  return (
                    <KitField key={field.key} label={field.label}>
                      <KitSelect
                        options={field.options}
                        placeholder={field.options.some(([v]) => v === value) ? undefined : '—'}
                        value={typeof value === 'string' ? value : ''}
                        // The empty choice only stands for a value the record lacks; it is never stored.
                        onChange={(e) => e.target.value && set(field.key, e.target.value)}
                      />
                    </KitField>
                  );
                case 'date':
                  if (field.shownWhen && !field.shownWhen(values)) return null;
                  return (
                    <KitField key={field.key} label={field.label}>
                      <KitInput
                        type="date"
                        value={typeof value === 'string' ? toUtcDayKey(value) : ''}
                        onChange={(e) => set(field.key, e.target.value || null)}
                      />
                    </KitField>
                  );
                case 'picker':
                  return (
                    <SearchableMultiPicker
                      key={field.key}
                      label={field.label}
                      helperText={field.hint}
                      options={pickerOptions[field.from] ?? []}
                      selectedIds={toIdList(value)}
                      onChange={(ids) => set(field.key, ids)}
                    />
                  );
              }
            })}
          </SettingsSection>
        );
      })}
    </div>
  );
}
