/**
 * The school record's `reportPreferences` as the report settings read and write it: the values the
 * screen starts from, and the whole record a save sends back.
 */

type Obj = Record<string, unknown>;

export type TerminalReportStyle = 'CLASSIC' | 'MODERN' | 'COMPACT';

export interface ReportCardStyle {
  id: TerminalReportStyle;
  name: string;
  description: string;
}

export const REPORT_CARD_STYLES: readonly ReportCardStyle[] = [
  { id: 'CLASSIC', name: 'Classic', description: 'Traditional bordered table layout — formal, print-friendly.' },
  { id: 'MODERN', name: 'Modern', description: 'Card-based sections with color accents and rounded corners.' },
  { id: 'COMPACT', name: 'Compact', description: 'Dense single-page layout — fits more on less paper.' },
];

const isObject = (value: unknown): value is Obj => !!value && typeof value === 'object' && !Array.isArray(value);
const objectOr = (value: unknown): Obj => (isObject(value) ? value : {});

/** The value without `__typename` at any depth, lists included; the value itself is left as it was. */
export function stripTypenames<T>(value: T): T {
  if (Array.isArray(value)) return value.map((item) => stripTypenames(item)) as T;
  if (!isObject(value)) return value;
  const out: Obj = {};
  for (const [key, item] of Object.entries(value)) if (key !== '__typename') out[key] = stripTypenames(item);
  return out as T;
}

/** Older records spelt these remark keys the British way. */
const LEGACY_REMARK_KEYS: ReadonlyArray<readonly [legacy: string, current: string]> = [
  ['showBehaviouralNote', 'showBehavioralNote'],
  ['defaultBehaviouralNote', 'defaultBehavioralNote'],
];

/**
 * A copy of the preferences whose `remarksSettings` holds each legacy key's value under its current
 * name when that is unset, without the legacy keys; a value already under the current name wins.
 */
export function renameLegacyRemarkKeys(preferences: Obj): Obj {
  const remarks = preferences.remarksSettings;
  if (!isObject(remarks)) return { ...preferences };
  const renamed: Obj = { ...remarks };
  for (const [legacy, current] of LEGACY_REMARK_KEYS) {
    if (!(legacy in renamed)) continue;
    if (renamed[current] === undefined || renamed[current] === null) renamed[current] = renamed[legacy];
    delete renamed[legacy];
  }
  return { ...preferences, remarksSettings: renamed };
}

export interface AnalyticsSettings {
  showToStudents: boolean;
  showClassComparison: boolean;
  showTrends: boolean;
  showStatistics: boolean;
}

export interface DisciplinarySettings {
  showToStudents: boolean;
  showToParents: boolean;
}

/** What the report settings screen edits. */
export interface ReportSettingsValues {
  analytics: AnalyticsSettings;
  discipline: DisciplinarySettings;
  style: TerminalReportStyle;
}

const ANALYTICS_DEFAULTS: AnalyticsSettings = {
  showToStudents: false,
  showClassComparison: true,
  showTrends: true,
  showStatistics: true,
};
const DISCIPLINE_DEFAULTS: DisciplinarySettings = { showToStudents: false, showToParents: true };

/** Each default replaced by the stored value of that name when the store holds a true or false. */
function flags<T extends object>(defaults: T, stored: unknown): T {
  const given = objectOr(stored);
  const out = { ...defaults } as Record<string, boolean>;
  for (const key of Object.keys(out)) if (typeof given[key] === 'boolean') out[key] = given[key] as boolean;
  return out as T;
}

const isStyle = (value: unknown): value is TerminalReportStyle => REPORT_CARD_STYLES.some((s) => s.id === value);

/** The screen's starting values from the school's stored preferences; missing values take the defaults. */
export function reportSettingsFrom(preferences: unknown): ReportSettingsValues {
  const stored = objectOr(preferences);
  const style = objectOr(stored.reportCardSettings).style;
  return {
    analytics: flags(ANALYTICS_DEFAULTS, stored.analyticsSettings),
    discipline: flags(DISCIPLINE_DEFAULTS, stored.disciplinarySettings),
    style: isStyle(style) ? style : 'CLASSIC',
  };
}

/**
 * The whole `reportPreferences` a save sends: the stored record, clean and with current remark
 * keys, with the screen's analytics, discipline and style in place; every other field as stored.
 */
export function reportPreferencesToSave(preferences: unknown, values: ReportSettingsValues): Obj {
  const stored = renameLegacyRemarkKeys(stripTypenames(objectOr(preferences)));
  return {
    ...stored,
    analyticsSettings: { ...values.analytics },
    disciplinarySettings: { ...values.discipline },
    reportCardSettings: { ...objectOr(stored.reportCardSettings), style: values.style },
  };
}
