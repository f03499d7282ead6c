/**
 * What the page and the stand-in agree on about School Memory entries: the kinds and their words
 * (in the order the kind select offers them), who may see an entry, the lengths both sides hold an
 * entry to, and the records an entry may be about.
 */
export const MEMORY_KINDS = [
  ['DECISION', 'Decision'],
  ['LESSON_LEARNED', 'Lesson learned'],
  ['PROBLEM', 'Problem'],
  ['INTERVENTION', 'What was tried'],
  ['OUTCOME', 'Outcome'],
  ['INCIDENT', 'Incident'],
  ['NOTE', 'Note'],
] as const;
export type MemoryEntryKind = (typeof MEMORY_KINDS)[number][0];

export const MEMORY_VISIBILITIES = [
  ['ALL_STAFF', 'All staff'],
  ['LEADS', 'Admin and leads'],
] as const;
export type MemoryVisibility = (typeof MEMORY_VISIBILITIES)[number][0];

/** The words of a kind or a visibility; the value itself when it is not one of the list. */
export function memoryWords(list: ReadonlyArray<readonly [string, string]>, value: string | null | undefined): string {
  return list.find(([key]) => key === value)?.[1] ?? String(value ?? '');
}

/** Kinds that record something tried against a recurring problem. */
export const MEMORY_TRIED_KINDS: readonly MemoryEntryKind[] = ['INTERVENTION', 'DECISION'];
/** Kinds that carry "How it turned out". */
export const MEMORY_RESULT_KINDS: readonly MemoryEntryKind[] = ['INTERVENTION', 'OUTCOME', 'DECISION'];

export const MEMORY_TITLE_MAX = 200;
export const MEMORY_RESULT_MAX = 500;
export const MEMORY_TAG_MAX = 40;
export const MEMORY_TAGS_MAX = 20;

/** The records an entry may be saved from: the screens that carry the save button. */
export const MEMORY_ABOUT_MODELS = [
  'OpsItem',
  'HealthReportAction',
  'ContinuityIncident',
  'SickBayVisit',
  'Policy',
  'WebsiteMessage',
] as const;

/** "attendance , ,exams " → ["attendance", "exams"]: trimmed names, empty ones and repeats dropped. */
export function splitMemoryTags(text: string | readonly string[] | null | undefined): string[] {
  const parts = typeof text === 'string' ? text.split(',') : [...(text ?? [])];
  const tags: string[] = [];
  for (const part of parts) {
    const tag = String(part).trim();
    if (tag && !tags.includes(tag)) tags.push(tag);
  }
  return tags;
}
