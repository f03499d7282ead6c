/**
 * Which subjects, class sections and terms a teacher may choose on the teaching screens, worked out
 * from the teacher's record and the local stores alone.
 */
import type { TeachingSectionOption, TeachingTerm } from '../types';

type Rec = Record<string, unknown>;

export interface TeachingClass {
  id: string;
  name: string;
  classNum: number | null;
}

export interface TeachingSection {
  id: string;
  classId: string | null;
  section: string;
}

export interface SubjectEntry {
  id: string;
  name: string;
  /** The class levels at which the teacher takes the subject, ascending, each once. */
  grades: number[];
}

export interface TeachingOptions {
  classes: TeachingClass[];
  sections: TeachingSection[];
  /** The education system's class names, by class level. */
  classNames: string[];
  terms: TeachingTerm[];
  currentTermId: string | null;
}

const idOf = (value: unknown): string | null => {
  if (typeof value === 'string' && value) return value;
  if (value && typeof value === 'object') {
    const id = (value as { id?: unknown }).id;
    return typeof id === 'string' && id ? id : null;
  }
  return null;
};

const isGone = (record: Rec) =>
  Boolean(record._deleted) ||
  Boolean(record.Deleted) ||
  record.status === 'RETIRED' ||
  (record.class as Rec | null | undefined)?.status === 'RETIRED';

/** The school's classes and sections a teacher may still choose: none deleted or retired. */
export function liveClassesAndSections(
  classes: readonly Rec[],
  sections: readonly Rec[],
): { classes: TeachingClass[]; sections: TeachingSection[] } {
  return {
    classes: classes
      .filter((c) => !isGone(c) && idOf(c.id))
      .map((c) => ({
        id: String(c.id),
        name: typeof c.name === 'string' ? c.name : '',
        classNum: c.classNum === null || c.classNum === undefined || c.classNum === '' ? null : Number(c.classNum),
      })),
    sections: sections
      .filter((s) => !isGone(s) && idOf(s.id))
      .map((s) => ({
        id: String(s.id),
        classId: idOf(s.classId) ?? idOf(s.class),
        section: typeof s.section === 'string' ? s.section : String(s.section ?? ''),
      })),
  };
}

/** The education system's class names of a school record, or none. */
export const classNamesOf = (school: Rec | null | undefined): string[] => {
  const system = school?.educationSystem as { classes?: unknown } | null | undefined;
  return Array.isArray(system?.classes) ? system.classes.map((name) => String(name ?? '')) : [];
};

/** The session id a school record names: its `session`'s id, else `sessionId`. */
export const sessionIdOf = (school: Rec | null | undefined): string | null =>
  school ? (idOf(school.session) ?? idOf(school.sessionId)) : null;

/** The terms of a `sessions_with_terms` record and the id of its current one. */
export function termsOf(session: Rec | null | undefined): { terms: TeachingTerm[]; currentTermId: string | null } {
  const terms = Array.isArray(session?.terms) ? (session.terms as TeachingTerm[]) : [];
  // A session without a current term has none: Number(null) would otherwise point at the first.
  const position = session?.currentTerm;
  const index = position === null || position === undefined || position === '' ? NaN : Number(position);
  return { terms, currentTermId: Number.isInteger(index) ? (terms[index]?.id ?? null) : null };
}

/**
 * The teacher's subjects with the class levels they take each at: assignments of one subject merge,
 * levels that do not read as numbers are dropped.
 */
export function subjectTable(assignments: unknown): SubjectEntry[] {
  const byId = new Map<string, SubjectEntry>();
  for (const assignment of Array.isArray(assignments) ? (assignments as Rec[]) : []) {
    const subject = (assignment?.subject ?? null) as Rec | null;
    const id = idOf(subject);
    if (!id) continue;
    const name = typeof subject?.name === 'string' ? subject.name : '';
    const entry = byId.get(id) ?? { id, name, grades: [] };
    if (!entry.name) entry.name = name;
    for (const level of Array.isArray(assignment.classes) ? assignment.classes : []) {
      const n = typeof level === 'number' ? level : typeof level === 'string' && level.trim() ? Number(level) : NaN;
      if (Number.isFinite(n) && !entry.grades.includes(n)) entry.grades.push(n);
    }
    byId.set(id, entry);
  }
  for (const entry of byId.values()) entry.grades.sort((a, b) => a - b);
  return [...byId.values()];
}

/** A class level's name: its class's, else the education system's, else "Class <n>". */
export function teachingClassLevelName(
  options: Pick<TeachingOptions, 'classes' | 'classNames'>,
  level: number,
): string {
  const klass = options.classes.find((c) => c.classNum === level);
  if (klass?.name) return klass.name;
  const named = options.classNames[level];
  return named ? named : `Class ${level}`;
}

/** Every section of every class at the subject's levels, classes by level, sections by letter. */
export function sectionsForSubject(
  options: Pick<TeachingOptions, 'classes' | 'sections'>,
  subject: SubjectEntry | undefined,
): TeachingSectionOption[] {
  if (!subject) return [];
  return options.classes
    .filter((c) => c.classNum !== null && subject.grades.includes(c.classNum))
    .sort((a, b) => (a.classNum ?? 0) - (b.classNum ?? 0))
    .flatMap((c) =>
      options.sections
        .filter((s) => s.classId === c.id)
        .sort((a, b) => a.section.localeCompare(b.section))
        .map((s) => ({ id: s.id, name: `${c.name} ${s.section}`.trim(), classGrade: c.classNum as number })),
    );
}
