/**
 * How the terminal report card is laid out from the school's preferences: the card style, the
 * preference groups, the grade-system table, and how a detail line or a table cell is drawn.
 */
import { titleCase } from '@/core/format/textCase';
import { REPORT_CARD_STYLES, type TerminalReportStyle } from './reportPreferences';

type Obj = Record<string, unknown>;

const isObject = (value: unknown): value is Obj => !!value && typeof value === 'object' && !Array.isArray(value);

/** The card style the school chose; Classic when it chose none or one this version doesn't know. */
export function reportStyleOf(preferences: unknown): TerminalReportStyle {
  const settings = isObject(preferences) ? preferences.reportCardSettings : undefined;
  const style = isObject(settings) ? settings.style : undefined;
  return REPORT_CARD_STYLES.find((s) => s.id === style)?.id ?? 'CLASSIC';
}

/** The card's preference groups, each an object even when the school's record lacks it or holds something else. */
export type CardPreferences = Record<(typeof PREFERENCE_GROUPS)[number], Obj> & {
  ratingKeys: Array<[string, string]>;
  gradeSystem: unknown;
};

const PREFERENCE_GROUPS = [
  'administrativeDetailsSettings',
  'affectiveAreasSettings',
  'attendanceSettings',
  'cognitiveSkillsSettings',
  'extracurricularActivitiesSettings',
  'grading',
  'psychomotorSkillsSettings',
  'remarksSettings',
  'reportCardSettings',
  'schoolDetailsSettings',
  'studentDetailsSettings',
] as const;

/** Two-text rows of a key table; rows of another shape are left out. */
function keyRows(value: unknown): Array<[string, string]> {
  if (!Array.isArray(value)) return [];
  return value
    .filter((row): row is unknown[] => Array.isArray(row) && row.length >= 2)
    .map((row) => [String(row[0] ?? ''), String(row[1] ?? '')]);
}

export function cardPreferences(preferences: unknown): CardPreferences {
  const stored = isObject(preferences) ? preferences : {};
  const out = {} as Record<string, unknown>;
  for (const group of PREFERENCE_GROUPS) out[group] = isObject(stored[group]) ? stored[group] : {};
  out.ratingKeys = keyRows(stored.ratingKeys);
  out.gradeSystem = stored.gradeSystem;
  return out as CardPreferences;
}

/** Rows of the "Grade System" table: range, grade, remark; malformed rows left out. */
export function gradeSystemRows(gradeSystem: unknown): Array<[string, string, string]> {
  if (!Array.isArray(gradeSystem)) return [];
  return gradeSystem
    .filter((row): row is unknown[] => Array.isArray(row) && row.length >= 2)
    .map((row) => [String(row[0] ?? ''), String(row[1] ?? ''), String(row[2] ?? '')]);
}

/** The behavioural note shows unless the school switched it off (under either spelling). */
export function showsBehaviouralNote(remarksSettings: Obj): boolean {
  const own = remarksSettings.showBehavioralNote;
  return (own === undefined || own === null ? remarksSettings.showBehaviouralNote : own) !== false;
}

/** A `Detail` line's value: a number as it is, a text in title case, nothing for an empty value or 0. */
export function detailValue(value: unknown): string {
  if (typeof value === 'number') return value === 0 || Number.isNaN(value) ? '' : String(value);
  if (typeof value === 'string') return value.trim() === '' ? '' : titleCase(value);
  return '';
}

/** How a `Table` cell is drawn. */
export type CellKind = 'bar' | 'image' | 'centred' | 'text';

export function cellKind(value: unknown): CellKind {
  if (typeof value === 'number') return 'bar';
  const first = String(value ?? '')
    .trim()
    .split(/\s+/)[0];
  if (first.length > 30) return 'image';
  if (first.length < 3) return 'centred';
  return 'text';
}

/** A progress bar's colour: red to 40, amber to 49, the theme's colour below 75, blue for 0 or less and 75 up. */
export function progressColour(value: number, primary: string): string {
  if (!(value > 0) || value >= 75) return '#189fd4';
  if (value <= 40) return '#ff0000';
  if (value <= 49) return '#ffa600';
  return primary;
}
