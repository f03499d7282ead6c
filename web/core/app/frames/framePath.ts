/** What the page frame needs to know about the current path. */

const ROLE_ROOT_SEGMENTS: ReadonlySet<string> = new Set(['admin', 'teacher', 'non-teaching-staff']);

function segmentsOf(pathname: string): string[] {
  return pathname.split('/').filter(Boolean);
}

/** Class pages bring their own header, so the top bar steps aside. */
export function isClassPage(pathname: string): boolean {
  return segmentsOf(pathname).some((segment) => segment === 'class' || segment === 'classes');
}

/** Role roots (and the staff admin indexes, which end the same way) have nowhere to go back to. */
export function isRoleRoot(pathname: string): boolean {
  const segments = segmentsOf(pathname);
  return segments.length > 0 && ROLE_ROOT_SEGMENTS.has(segments[segments.length - 1]);
}
