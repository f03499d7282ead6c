/** The part of a teacher record that decides which students' records the teacher pulls. */

function idOrValue(value: unknown): string {
  if (value && typeof value === 'object') {
    const id = (value as { id?: unknown }).id;
    return id == null ? '' : String(id);
  }
  return value == null ? '' : String(value);
}

/** Class and subject assignments as one text; the same assignments in another order give the same key. */
export function teacherScopeKey(teacher: Record<string, unknown>): string {
  // A class given as a plain value is the older record shape: the class section id, when present, is newer.
  const classObject = teacher.class && typeof teacher.class === 'object' ? idOrValue(teacher.class) : '';
  const classId = classObject || idOrValue(teacher.classSectionId) || idOrValue(teacher.class);
  const subjects = Array.isArray(teacher.subjects) ? teacher.subjects : [];
  const subjectsKey = subjects
    .map((entry) => {
      const item = (entry ?? {}) as { subject?: unknown; classes?: unknown };
      const classes = Array.isArray(item.classes)
        ? item.classes
            .map((c) => idOrValue(c))
            .sort()
            .join(',')
        : '';
      return `${idOrValue(item.subject)}:${classes}`;
    })
    .sort()
    .join('|');
  return `${classId}#${subjectsKey}`;
}

export const FULL_PULL_EVERY_MS = 86_400_000;

/** Whether the last forced re-pull is missing, unreadable or a day old. */
export function isScopePullStale(pulledAt: string | null, now: number): boolean {
  if (!pulledAt) return true;
  const time = Date.parse(pulledAt);
  return Number.isNaN(time) || now - time > FULL_PULL_EVERY_MS;
}
