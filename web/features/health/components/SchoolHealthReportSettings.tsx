import { useEffect, useRef, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { KitButton, KitField, KitInput } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { useSchoolHealthReport } from '../hooks/useSchoolHealthReport';
import type { HealthReportSettings } from '../types';
import { DEFAULT_HEALTH_SETTINGS, settingsForm, settingsProblem, type SettingsForm } from '../utils/healthSettingsForm';
import styles from './Health.module.css';

/** The schedule of the monthly health report e-mail. */
export function SchoolHealthReportSettings() {
  const notify = useNotify();
  const school = useAppSelector((state) => state.school.school);
  const { report, updateSettings, savingSettings } = useSchoolHealthReport();
  const [form, setForm] = useState<SettingsForm>(() => settingsForm(DEFAULT_HEALTH_SETTINGS));
  const filled = useRef(false);
  const stored = ((school.reportPreferences ?? {}) as Record<string, unknown>).healthReportSettings as
    Partial<HealthReportSettings> | undefined;
  useEffect(() => {
    if (filled.current || !stored) return;
    filled.current = true;
    setForm(settingsForm(stored));
  }, [stored]);

  const set = <K extends keyof SettingsForm>(key: K, value: SettingsForm[K]) =>
    setForm((f) => ({ ...f, [key]: value }));
  const problem = settingsProblem(form);
  const save = async () => {
    try {
      await updateSettings({ ...form, dayOfMonth: Number(form.dayOfMonth) });
      notify('success', 'School health report settings updated.');
    } catch (error) {
      notify('error', (error as Error)?.message || 'Failed to update school health report settings.');
    }
  };

  return (
    <section>
      <h2>School Health Report</h2>
      <p className={styles.muted}>
        A monthly digest emailed automatically, plus a live dashboard for the current month.
      </p>
      <label>
        <input type="checkbox" checked={form.enabled} onChange={(e) => set('enabled', e.target.checked)} />{' '}
        Automatically generate and email this report every month
      </label>
      <KitField label="Day of month">
        <KitInput
          type="number"
          min={1}
          max={28}
          disabled={!form.enabled}
          value={form.dayOfMonth}
          onChange={(e) => set('dayOfMonth', e.target.value)}
        />
      </KitField>
      <KitField label="Time (24-hour)">
        <KitInput
          type="time"
          disabled={!form.enabled}
          value={form.time}
          onChange={(e) => set('time', e.target.value)}
        />
      </KitField>
      <label>
        <input
          type="checkbox"
          checked={form.includeStaffNames}
          onChange={(e) => set('includeStaffNames', e.target.checked)}
        />{' '}
        Include individual staff names in the emailed report's punctuality section
      </label>
      <p className={styles.muted}>
        Off by default — shows an aggregate on-time rate only. The in-app dashboard always shows full detail regardless
        of this setting.
      </p>
      {problem && (
        <p role="alert" className={styles.muted}>
          {problem}
        </p>
      )}
      <KitButton disabled={!!problem || savingSettings} onClick={() => void save()}>
        {savingSettings ? 'Saving…' : 'Save settings'}
      </KitButton>
      {report?.generatedAt && (
        <p className={styles.muted}>Current month last computed {new Date(report.generatedAt).toLocaleString()}</p>
      )}
    </section>
  );
}
