/**
 * The texts the read-only report views show: labels from stored values, dates, figures, names and
 * places, and the few rules their lists share.
 */
import { formatCalendarDay } from '@qen/contract';
import { titleCase } from '@/core/format/textCase';
import { witnessList } from './discipline';
import { localDayOf } from './weeklyReport';

type Rec = Record<string, unknown>;

const DASH = '—';
const blank = (value: unknown) => value === null || value === undefined || value === '';

/** ACADEMIC_INTEGRITY → "Academic Integrity", needsImprovement → "Needs Improvement"; "—" for nothing. */
export function humanizeLabel(value: unknown): string {
  if (blank(value)) return DASH;
  const words = String(value)
    .replace(/_/g, ' ')
    .replace(/([a-z])([A-Z])/g, '$1 $2')
    .toLowerCase()
    .trim();
  if (!words) return DASH;
  return words.replace(/(^|\s)(\S)/g, (_, space: string, letter: string) => space + letter.toUpperCase());
}

const SHORT_DATE: Intl.DateTimeFormatOptions = { day: 'numeric', month: 'short', year: 'numeric' };

const DAY_ONLY = /^\d{4}-\d{2}-\d{2}$/;

/**
 * The date a stored value names; null for none or an unreadable one. A date-only text (a report's
 * week) names a calendar day and is that day at local midnight in every time zone: read as a time
 * it would be UTC midnight, the day before west of Greenwich.
 */
export function calendarDate(value: unknown): Date | null {
  if (blank(value)) return null;
  const date =
    typeof value === 'string' && DAY_ONLY.test(value) ? localDayOf(value) : new Date(value as string | number);
  return date && !Number.isNaN(date.getTime()) ? date : null;
}

/** Day, short month and year in this computer's locale; "—" for none or an unreadable date. */
export function formatShortDate(value: unknown): string {
  return calendarDate(value)?.toLocaleDateString(undefined, SHORT_DATE) ?? DASH;
}

/**
 * A stored calendar day (an incident's date, kept as its UTC midnight) in day, short month and year,
 * as that very day wherever this computer is; "—" for none or an unreadable date.
 */
export function formatShortDay(value: unknown): string {
  return formatCalendarDay(value, SHORT_DATE) || DASH;
}

function fixed(value: unknown, digits: number, unit: string): string {
  if (blank(value) || typeof value === 'boolean') return DASH;
  const n = Number(value);
  return Number.isFinite(n) ? `${n.toFixed(digits)}${unit}` : DASH;
}

/** The number with `digits` decimals (none by default) and "%"; "—" for nothing or what is not a number. */
export const formatPercent = (value: unknown, digits = 0): string => fixed(value, digits, '%');

/** The number with `digits` decimals (one by default); "—" for nothing or what is not a number. */
export const formatNumber = (value: unknown, digits = 1): string => fixed(value, digits, '');

/** "Okafor Ada": last and first name in title case; "Unknown student" without both. */
export function studentSortName(student: { firstName?: unknown; lastName?: unknown } | null | undefined): string {
  const first = typeof student?.firstName === 'string' ? student.firstName.trim() : '';
  const last = typeof student?.lastName === 'string' ? student.lastName.trim() : '';
  if (!first || !last) return 'Unknown student';
  return titleCase(`${last} ${first}`);
}

/** 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 101st, 111th; "—" for nothing or what is not a number. */
export function ordinal(n: unknown): string {
  if (blank(n) || typeof n === 'boolean') return DASH;
  const value = Number(n);
  if (!Number.isFinite(value)) return DASH;
  const whole = Math.abs(Math.trunc(value));
  const teen = whole % 100 >= 11 && whole % 100 <= 13;
  const suffix = teen ? 'th' : (['th', 'st', 'nd', 'rd'][whole % 10] ?? 'th');
  return `${value}${suffix}`;
}

/** A record's witnesses as one line: the names that are there, joined by ", ". */
export function witnessesText(value: unknown): string {
  return witnessList(value)
    .map((name) => name.trim())
    .filter(Boolean)
    .join(', ');
}

/** The texts of a list that are there: other values as JSON text. */
export function bulletItems(items: unknown): string[] {
  if (!Array.isArray(items)) return [];
  return items.filter((item) => !blank(item)).map((item) => (typeof item === 'string' ? item : JSON.stringify(item)));
}

/**
 * The id that stays selected in a list: the one chosen while it is still listed, else the
 * first entry's, else none.
 */
export function keptSelection(ids: readonly string[], selected: string | null): string | null {
  if (selected && ids.includes(selected)) return selected;
  return ids[0] ?? null;
}

/** An academic goal as a line: "(achieved)" once reached, else how far along it is when known. */
export function goalText(goal: Rec | null | undefined): string {
  const text = typeof goal?.goal === 'string' ? goal.goal : '';
  if (goal?.achieved === true || goal?.achieved === 1) return `${text} (achieved)`;
  const progress = goal?.progress;
  if (!blank(progress) && Number.isFinite(Number(progress))) return `${text} (${Number(progress)}% there)`;
  return text;
}

/** A class or subject name as the report tables write it: title case, short names (ICT, JSS) in capitals. */
export const shortCaps = (name: unknown): string =>
  typeof name === 'string' && name.trim() ? titleCase(name, true) : '';

/** "JSS 1 A": the class name and the section when there is one. */
export function classSectionLabel(
  section: { section?: unknown; class?: { name?: unknown } | null } | null | undefined,
) {
  const name = shortCaps(section?.class?.name);
  const letter = typeof section?.section === 'string' ? section.section.trim() : '';
  return [name, letter].filter(Boolean).join(' ');
}

export interface DisciplinaryFilters {
  classId?: string | null;
  studentId?: string | null;
  termId?: string | null;
  category?: string | null;
  severity?: string | null;
}

const idIn = (value: unknown): string | null => {
  if (typeof value === 'string' && value) return value;
  const id = (value as { id?: unknown } | null | undefined)?.id;
  return typeof id === 'string' && id ? id : null;
};

/**
 * The disciplinary records kept on this computer as the offline view shows them: live ones only,
 * each with its student (names and class when that student is stored here) and its term's name,
 * narrowed by the filters (a class keeps only students stored here in that class), newest first.
 */
export function localDisciplinaryRecords(
  records: readonly Rec[],
  students: readonly Rec[],
  terms: readonly Rec[],
  filters: DisciplinaryFilters,
): Rec[] {
  const studentById = new Map(students.map((s) => [String(s.id), s]));
  const termById = new Map(terms.map((t) => [String(t.id), t]));
  const rows = records
    .filter((r) => !r._deleted && !r.deletedAt)
    .map((record) => {
      const studentId = idIn(record.studentId) ?? idIn(record.student);
      const termId = idIn(record.termId) ?? idIn(record.term);
      const known = studentId ? studentById.get(studentId) : undefined;
      const term = termId ? termById.get(termId) : undefined;
      return {
        ...record,
        student: studentId
          ? {
              id: studentId,
              ...(known
                ? {
                    firstName: known.firstName,
                    lastName: known.lastName,
                    classId: idIn(known.classId) ?? idIn(known.class),
                  }
                : {}),
            }
          : null,
        term: termId ? { id: termId, ...(term ? { name: term.name } : {}) } : null,
      } as Rec;
    });
  const same = (wanted: string | null | undefined, value: unknown) => !wanted || value === wanted;
  return rows
    .filter((r) => {
      const student = r.student as Rec | null;
      return (
        same(filters.studentId, student?.id) &&
        same(filters.classId, student?.classId) &&
        same(filters.termId, (r.term as Rec | null)?.id) &&
        same(filters.category, r.category) &&
        same(filters.severity, r.severity)
      );
    })
    .sort((a, b) => String(b.date ?? '').localeCompare(String(a.date ?? '')));
}

/** The subjects a weekly report card lists: the first three, and the line for the rest. */
export function cardSubjects<T>(progress: readonly T[] | null | undefined): { shown: T[]; more: string | null } {
  const all = progress ?? [];
  const rest = all.length - 3;
  return { shown: all.slice(0, 3), more: rest > 0 ? `+${rest} more subjects` : null };
}

/** "Homework: 80% completion | Avg Score: 72.5%", the score "N/A" when it is not known. */
export function homeworkText(homework: { completionRate?: unknown; averageScore?: unknown }): string {
  const completion = formatPercent(homework.completionRate);
  const score = formatNumber(homework.averageScore);
  return `Homework: ${completion} completion | Avg Score: ${score === DASH ? 'N/A' : score}%`;
}
