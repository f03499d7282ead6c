// Who a caller is. Everything from the token check up reads it, so it sits below them all.

export type Role = 'admin' | 'teacher' | 'non-teaching-staff';

/** Who is calling, as the verified bearer token says. For the administrator userId = schoolId. */
export interface Identity {
  userId: string;
  role: Role;
  schoolId: string;
  /** The sign-in this token belongs to; refreshes keep it, a new sign-in makes a new one. */
  sessionId?: string;
}
