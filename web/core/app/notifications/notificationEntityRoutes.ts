/** Where a notification about a record leads, per role. */

type EntityTarget = (id: string) => string;

export const notificationEntityRoutes: Readonly<Record<string, { admin: EntityTarget; teacher: EntityTarget }>> = {
  Question: { admin: (id) => `/admin/questions/${id}`, teacher: (id) => `/teacher/questions/${id}` },
  Timetable: { admin: () => '/admin/timetables', teacher: () => '/teacher/schedule' },
  SchemeOfWork: {
    admin: () => '/admin/curriculum/scheme-of-work-review',
    teacher: () => '/teacher/lessonNotes/schemeOfWork',
  },
  SchemeOfWorkWeek: {
    admin: () => '/admin/curriculum/scheme-of-work-review',
    teacher: () => '/teacher/lessonNotes/schemeOfWork',
  },
  LessonNote: { admin: () => '/admin/curriculum/lesson-notes', teacher: () => '/teacher/lessonNotes' },
};

/** The screen of the record a notification is about, or null for records that have none. */
export function entityTarget(
  entity: { model?: unknown; id?: unknown } | null | undefined,
  pathname: string,
): string | null {
  if (!entity || typeof entity.model !== 'string' || !Object.hasOwn(notificationEntityRoutes, entity.model))
    return null;
  const routes = notificationEntityRoutes[entity.model];
  // Staff have no targets of their own; on their paths the administrator's column is used.
  const target = pathname.includes('/teacher') ? routes.teacher : routes.admin;
  return target(encodeURIComponent(String(entity.id ?? '')));
}

const KNOWN_TYPES: ReadonlySet<string> = new Set(['INFO', 'REMINDER', 'ALERT']);

/** The type a notification is shown as; unknown types look like INFO. */
export function displayType(type: unknown): 'INFO' | 'REMINDER' | 'ALERT' {
  return typeof type === 'string' && KNOWN_TYPES.has(type) ? (type as 'INFO' | 'REMINDER' | 'ALERT') : 'INFO';
}
