/**
 * The three roles that sign in, where each one's login answer keeps the user
 * record and token, and how each opens its own local database.
 */
import { DB } from '@/core/data/DB';
import { databaseNameFor } from '@/core/data/databaseName';
import { ADMIN_ENCRYPTED_STORES, STAFF_ENCRYPTED_STORES, TEACHER_ENCRYPTED_STORES } from '@/core/data/encryptedStores';

export type Role = 'admin' | 'teacher' | 'non-teaching-staff';

export const ROLES: readonly Role[] = ['admin', 'teacher', 'non-teaching-staff'];

export function isRole(value: unknown): value is Role {
  return typeof value === 'string' && (ROLES as readonly string[]).includes(value);
}

/** Opens a role's database for one user id. */
export type DatabaseOpener = (id: string) => Promise<void>;

async function openRoleDb(role: Role, id: string, encryptedStores: readonly string[]): Promise<void> {
  if (!id) throw new Error('ID required');
  await DB.init({ dbName: databaseNameFor(role, id), encryptedStores });
}

export const openAdminDb: DatabaseOpener = (id) => openRoleDb('admin', id, ADMIN_ENCRYPTED_STORES);
export const openTeacherDb: DatabaseOpener = (id) => openRoleDb('teacher', id, TEACHER_ENCRYPTED_STORES);
export const openStaffDb: DatabaseOpener = (id) => openRoleDb('non-teaching-staff', id, STAFF_ENCRYPTED_STORES);

export interface LoginRole {
  /** The store that keeps the user's own record. */
  profileStore: string;
  /** The login mutation's root field: its `token`, `expiresIn` and user record live under it. */
  loginField: string;
  userField: string;
  /** The field of the user record shown as the signed-in name. */
  displayNameField: string;
  openDb: DatabaseOpener;
}

export const LOGIN_ROLES: Readonly<Record<Role, LoginRole>> = {
  admin: {
    profileStore: 'schools',
    loginField: 'login',
    userField: 'admin',
    displayNameField: 'name',
    openDb: openAdminDb,
  },
  teacher: {
    profileStore: 'teachers',
    loginField: 'teacherLogin',
    userField: 'teacher',
    displayNameField: 'firstName',
    openDb: openTeacherDb,
  },
  'non-teaching-staff': {
    profileStore: 'non_teaching_staff',
    loginField: 'staffLogin',
    userField: 'staff',
    displayNameField: 'firstName',
    openDb: openStaffDb,
  },
};

/** The opener unlock uses: any role it does not know opens the teacher database. */
export function unlockOpenerOf(role: string): DatabaseOpener {
  if (role === 'admin') return openAdminDb;
  if (role === 'non-teaching-staff') return openStaffDb;
  return openTeacherDb;
}

export const unknownRoleMessage = (role: unknown) => `[initDB] Unknown role "${String(role)}"`;
