/**
 * Names of the per-user database files. The bridge opens only these names, and
 * the backup commands find the file by the same name, so the page checks the
 * user id before it ever becomes part of a file name.
 */

/** The signed-in role, which owns one database per user. */
export type DatabaseRole = 'admin' | 'teacher' | 'non-teaching-staff';

export const DEFAULT_DATABASE_NAME = 'mirevald';

const ROLE_PREFIX: Readonly<Record<DatabaseRole, string>> = {
  admin: 'mirevald-admin-',
  teacher: 'mirevald-teacher-',
  'non-teaching-staff': 'mirevald-non-teaching-staff-',
};

const SERVER_ID = /^[0-9a-f]{24}$/i;
const DATABASE_NAME = /^mirevald(-(admin|teacher|non-teaching-staff)-[0-9a-f]{24})?$/;

/** A database name the page refuses to open. */
export class InvalidDatabaseNameError extends Error {
  readonly code = 'INVALID_DATABASE_NAME';

  constructor(message: string) {
    super(message);
    this.name = 'InvalidDatabaseNameError';
  }
}

/**
 * The database name of a signed-in user: the role's prefix and the user's
 * server id. Only 24-hex server ids are accepted; they are written in lower
 * case, the form the server uses, so one user always gets one file.
 */
export function databaseNameFor(role: DatabaseRole, userId: unknown): string {
  if (!Object.hasOwn(ROLE_PREFIX, role)) {
    throw new InvalidDatabaseNameError(`Unknown role "${String(role)}" for a local database.`);
  }
  if (typeof userId !== 'string' || !SERVER_ID.test(userId)) {
    throw new InvalidDatabaseNameError(
      `Cannot open a local database for user id ${JSON.stringify(userId) ?? String(userId)}: ` +
        'a user id must be 24 hexadecimal digits.',
    );
  }
  return ROLE_PREFIX[role] + userId.toLowerCase();
}

/** Whether the bridge accepts this database name. */
export function isValidDatabaseName(name: unknown): name is string {
  return typeof name === 'string' && DATABASE_NAME.test(name);
}

/** The bridge's connection string of a database name. */
export function connectionStringOf(name: string): string {
  return `sqlite:${name}.db`;
}
