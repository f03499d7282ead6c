/** The role a teacher record carries when none was chosen (the page keeps no teacher record without one). */
export const DEFAULT_TEACHER_ROLE = 'TEACHER';

/**
 * The status a staff record carries once the administrator has let the member in (by creating them
 * or approving their sign-up). Sign-ups wait as PENDING and a refusal is DISAPPROVED; the account
 * behind the record keeps its own sign-in status.
 */
export const APPROVED_STAFF = 'APPROVED';

/** A staff record that counts among the school's staff: approved (no status counts as approved) and active. */
export function isApprovedStaff(data: Record<string, unknown>): boolean {
  const status = data.status == null ? APPROVED_STAFF : String(data.status).toUpperCase();
  return data.isActive !== false && status === APPROVED_STAFF;
}
