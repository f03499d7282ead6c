/** Where a notification about a record leads, per role. */
import { adminLinks, isInFrame, teacherLinks } from '@/core/app/routes/roleLinks';

type EntityTarget = (id: string) => string;

export const notificationEntityRoutes: Readonly<Record<string, { admin: EntityTarget; teacher: EntityTarget }>> = {
  Question: { admin: adminLinks.question, teacher: teacherLinks.question },
  Timetable: { admin: adminLinks.timetables, teacher: teacherLinks.schedule },
  SchemeOfWork: { admin: adminLinks.schemeOfWorkReview, teacher: teacherLinks.schemeOfWork },
  SchemeOfWorkWeek: { admin: adminLinks.schemeOfWorkReview, teacher: teacherLinks.schemeOfWork },
  LessonNote: { admin: adminLinks.lessonNotes, teacher: teacherLinks.lessonNotes },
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
  const target = isInFrame('teacher', pathname) ? routes.teacher : routes.admin;
  return target(String(entity.id ?? ''));
}

const KNOWN_TYPES: ReadonlySet<string> = new Set(['INFO', 'REMINDER', 'ALERT']);

/** The type a notification is shown as; unknown types look like INFO. */
export function displayType(type: unknown): 'INFO' | 'REMINDER' | 'ALERT' {
  return typeof type === 'string' && KNOWN_TYPES.has(type) ? (type as 'INFO' | 'REMINDER' | 'ALERT') : 'INFO';
}
