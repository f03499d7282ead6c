/** The schedule form of the health report settings. */
import type { HealthReportSettings } from '../types';

export const DEFAULT_HEALTH_SETTINGS: HealthReportSettings = {
  enabled: true,
  dayOfMonth: 1,
  time: '08:00',
  includeStaffNames: false,
};

export const SETTINGS_PROBLEM = 'Day of month must be between 1 and 28; time must be in HH:MM format.';

const TIME = /^([01]\d|2[0-3]):[0-5]\d$/;

/** The form as typed: the day stays text until it is saved. */
export interface SettingsForm extends Omit<HealthReportSettings, 'dayOfMonth'> {
  dayOfMonth: string;
}

/** The problem with the form, or null when it may be saved. */
export function settingsProblem(form: SettingsForm): string | null {
  const day = /^\d+$/.test(form.dayOfMonth.trim()) ? Number(form.dayOfMonth) : NaN;
  return Number.isInteger(day) && day >= 1 && day <= 28 && TIME.test(form.time) ? null : SETTINGS_PROBLEM;
}

/** The school record's settings over the defaults, as the form holds them. */
export function settingsForm(stored: Partial<HealthReportSettings> | null | undefined): SettingsForm {
  const merged = { ...DEFAULT_HEALTH_SETTINGS, ...(stored ?? {}) };
  return { ...merged, dayOfMonth: String(merged.dayOfMonth) };
}
