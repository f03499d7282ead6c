/** The texts of the subject screens. */
import { titleCase } from '@/core/format/textCase';

export const SUBJECT_CATEGORIES = ['ALL', 'CORE', 'ELECTIVE', 'EXTRACURRICULAR'] as const;
export const SUBJECT_TYPES = ['GENERAL', 'SCIENCE', 'ARTS', 'COMMERCIAL', 'TECHNICAL'] as const;
/** The subject page's order: "All" means no category was chosen and reads "Not set". */
export const SUBJECT_PAGE_CATEGORIES = ['CORE', 'ELECTIVE', 'EXTRACURRICULAR', 'ALL'] as const;

export type SubjectCategory = (typeof SUBJECT_CATEGORIES)[number];
export type SubjectType = (typeof SUBJECT_TYPES)[number];

export const ELECTIVE_NOTE =
  'Electives can share a timetable period with other electives (taught at the same time in different rooms).';

/** The note shown while the chosen category is ELECTIVE, else null. */
export const electiveNote = (category: unknown) => (category === 'ELECTIVE' ? ELECTIVE_NOTE : null);

const label = (value: unknown, fallback: string) => (typeof value === 'string' && value ? titleCase(value) : fallback);

/** A subject card's line: "{Type} · {Category}" ("General" and "All" when missing). */
export const subjectCardMeta = (subject: { type?: unknown; category?: unknown }) =>
  `${label(subject.type, 'General')} · ${label(subject.category, 'All')}`;

/** The subject page's line: "{Category} · {Type}". */
export const subjectPageMeta = (subject: { type?: unknown; category?: unknown }) =>
  `${label(subject.category, 'All')} · ${label(subject.type, 'General')}`;

/** How many assignments a subject has, from the view's count or its list. */
export function assignmentCount(subject: { totalAssignments?: unknown; assignments?: unknown }): number {
  const total = Number(subject.totalAssignments);
  if (Number.isFinite(total) && subject.totalAssignments !== null && subject.totalAssignments !== undefined) {
    return total;
  }
  return Array.isArray(subject.assignments) ? subject.assignments.length : 0;
}

/** "1 assignment", "3 assignments" or "No assignments". */
export function assignmentBadge(count: number): string {
  if (count === 0) return 'No assignments';
  return `${count} ${count === 1 ? 'assignment' : 'assignments'}`;
}

/** "1 subject" or "N subjects". */
export const subjectCountText = (count: number) => `${count} ${count === 1 ? 'subject' : 'subjects'}`;

/** A subject's name as shown: title case, short names (codes) in capitals. */
export const subjectName = (name: unknown) => titleCase(typeof name === 'string' ? name : '', true);

/** The class levels of an assignment by name; indexes outside the list are left out. */
export function classesText(classes: unknown, levels: readonly string[]): string {
  const names = (Array.isArray(classes) ? classes : [])
    .map((index) => (Number.isInteger(index) && index >= 0 && index < levels.length ? levels[index as number] : null))
    .filter((name): name is string => !!name);
  return names.length ? names.join(', ') : 'none set';
}

/** The question before a subject is removed; offline it says what happens when it syncs. */
export function removeSubjectQuestion(name: unknown, online: boolean): string {
  const shown = subjectName(name);
  return online
    ? `Remove ${shown}? Its teacher assignments are removed too. This can't be undone.`
    : `Remove ${shown}? You're offline: it's removed here now and from the school when this computer next syncs. If grades, papers or timetables still use it, the server keeps it and the Sync Centre tells you why.`;
}
