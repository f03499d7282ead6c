/**
 * The personal development ratings of a class's terminal reports: the rated traits, a student's
 * rating state, the common value of several ticked reports, and the checks of the attendance the
 * class teacher enters by hand.
 */
import { TRAIT_GROUPS } from '@qen/contract';
import { titleCase } from '@/core/format/textCase';
import { stripTypenames } from './reportPreferences';
import { schoolDaysInTerm } from './terminalReport';

export const PERSONAL_DEVELOPMENT_GROUPS = [
  { key: 'affectiveAreas', title: 'Affective areas', traits: TRAIT_GROUPS.affectiveAreas },
  { key: 'psychomotorSkills', title: 'Psychomotor skills', traits: TRAIT_GROUPS.psychomotorSkills },
  { key: 'cognitiveSkills', title: 'Cognitive skills', traits: TRAIT_GROUPS.cognitiveSkills },
] as const;

export type TraitGroupKey = (typeof PERSONAL_DEVELOPMENT_GROUPS)[number]['key'];

export const TRAIT_COUNT = 20;

export const RATING_SCALE: ReadonlyArray<readonly [number, string]> = [
  [1, 'Poor'],
  [2, 'Fair'],
  [3, 'Good'],
  [4, 'Very good'],
  [5, 'Excellent'],
];

export const EXTRACURRICULAR_ITEMS = [
  { key: 'artProjects', label: 'Art projects', values: ['participated', 'not participated'] },
  { key: 'clubInvolvement', label: 'Club involvement', values: ['involved', 'not involved'] },
  { key: 'sportsParticipation', label: 'Sports participation', values: ['good', 'average', 'poor'] },
] as const;

export type RatingState = 'none' | 'todo' | 'part' | 'done';
export type RatingFilter = 'all' | Exclude<RatingState, 'none'>;

export const RATING_FILTERS: ReadonlyArray<readonly [RatingFilter, string]> = [
  ['all', 'All'],
  ['todo', 'Not rated'],
  ['part', 'Partly rated'],
  ['done', 'Rated'],
];

type Rec = Record<string, unknown>;

/** A terminal report as this page reads and writes it. */
export interface DevelopmentReport {
  id: string;
  student?: { id: string; firstName?: string | null; lastName?: string | null; sex?: string | null } | null;
  affectiveAreas?: Rec | null;
  psychomotorSkills?: Rec | null;
  cognitiveSkills?: Rec | null;
  extracurricularActivities?: Rec | null;
  attendance?: {
    attendance?: number | null;
    daysPresent?: number | null;
    daysAbsent?: number | null;
    totalDays?: number | null;
  } | null;
  remarks?: { academicSummary?: string | null; behavioralNote?: string | null } | null;
}

const rated = (value: unknown) => Number(value) > 0;

/** How many of the 20 traits of a report are rated. */
export function ratedTraitCount(report: DevelopmentReport | null | undefined): number {
  if (!report) return 0;
  return PERSONAL_DEVELOPMENT_GROUPS.reduce(
    (sum, group) => sum + group.traits.filter((trait) => rated((report[group.key] as Rec | null)?.[trait])).length,
    0,
  );
}

/** "none" without a report, else "todo", "part" or "done" by the rated traits. */
export function ratingState(report: DevelopmentReport | null | undefined): RatingState {
  if (!report) return 'none';
  const count = ratedTraitCount(report);
  return count === 0 ? 'todo' : count === TRAIT_COUNT ? 'done' : 'part';
}

/** leadershipSkills → "Leadership Skills". */
export const traitLabel = (key: string) =>
  key
    .split(/(?=[A-Z])/)
    .map((part) => titleCase(part))
    .join(' ');

/** The first letters of the first name ("?" without one) and the last name, in capitals. */
export const initialsOf = (student: { firstName?: string | null; lastName?: string | null } | null | undefined) =>
  `${student?.firstName ? student.firstName.charAt(0) : '?'}${(student?.lastName ?? '').charAt(0)}`.toUpperCase();

/** The chip counts: every student under "all", the others by their report's state. */
export function filterCounts(states: readonly RatingState[]): Record<RatingFilter, number> {
  return {
    all: states.length,
    todo: states.filter((s) => s === 'todo').length,
    part: states.filter((s) => s === 'part').length,
    done: states.filter((s) => s === 'done').length,
  };
}

/** The value the ticked reports share for one field of a group; null when missing everywhere, undefined when they differ. */
export function commonValue(reports: readonly DevelopmentReport[], group: string, field: string): unknown {
  const values = reports.map((r) => ((r as unknown as Rec)[group] as Rec | null | undefined)?.[field] ?? null);
  if (values.length === 0) return undefined;
  return values.every((v) => v === values[0]) ? values[0] : undefined;
}

/** The reports with one field of a group set on those whose ids are ticked. */
export function setOnTicked(
  reports: readonly DevelopmentReport[],
  ticked: ReadonlySet<string>,
  group: string,
  field: string,
  value: unknown,
): DevelopmentReport[] {
  return reports.map((r) =>
    ticked.has(r.id)
      ? { ...r, [group]: { ...((r as unknown as Rec)[group] as Rec | null | undefined), [field]: value } }
      : r,
  );
}

/** The days the school opens in a term: its days less two a week. */
export function maximumAttendance(term: { start?: string | null; end?: string | null } | null | undefined): number {
  return schoolDaysInTerm(term ?? null) ?? 0;
}

export const MIN_TOTAL_ATTENDANCE = 40;

/** The typed total attendance, or the notice that refuses it. */
export function checkTotalAttendance(typed: string, maximum: number): { value: number } | { error: string } {
  const value = Number(typed.trim());
  if (typed.trim() === '' || !Number.isInteger(value)) return { error: 'Total attendance must be a whole number' };
  if (value < MIN_TOTAL_ATTENDANCE) return { error: "Total attendance can't be less than 40" };
  if (value > maximum)
    return { error: `Total attendance can't be more than ${maximum}, the days the school opens this term` };
  return { value };
}

/** The typed days present, or the notice that refuses it. */
export function checkDaysPresent(
  typed: string,
  total: number | null | undefined,
): { value: number } | { error: string } {
  if (!total) return { error: 'Enter total attendance first' };
  const value = Number(typed.trim());
  if (typed.trim() === '' || !Number.isInteger(value)) return { error: 'Days present must be a whole number' };
  if (value < 0) return { error: "Days present can't be less than 0" };
  if (value > total) return { error: `Days present can't be more than the total attendance - ${total} for this term` };
  return { value };
}

/** Whether a report differs from its saved copy. */
export const isChanged = (report: DevelopmentReport, saved: DevelopmentReport | undefined) =>
  !saved || JSON.stringify(canonical(report)) !== JSON.stringify(canonical(saved));

function canonical(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(canonical);
  if (value && typeof value === 'object') {
    return Object.fromEntries(
      Object.keys(value as Rec)
        .filter((k) => (value as Rec)[k] !== undefined)
        .sort()
        .map((k) => [k, canonical((value as Rec)[k])]),
    );
  }
  return value;
}

/** A report as `modifyTerminalReports` takes it: the edited groups, no `__typename` at any depth. */
export function reportInput(report: DevelopmentReport): Rec {
  const input: Rec = { id: report.id };
  for (const key of [
    'affectiveAreas',
    'cognitiveSkills',
    'psychomotorSkills',
    'extracurricularActivities',
    'attendance',
    'remarks',
  ] as const) {
    if (report[key]) input[key] = stripTypenames(report[key]);
  }
  return input;
}
