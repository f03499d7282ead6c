/**
 * What creating a staff member of either kind shares: the profile taken from the administrator's
 * input, the e-mail check against the kind's accounts, and the account with a random first
 * password that is stored hashed and answered once.
 */
import { randomInt } from 'node:crypto';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { hashPasswordSync } from '../../storage/password.js';
import { findCredential, insertCredential, normaliseEmail } from '../../shared/accounts.js';
import { APPROVED_STAFF } from '../../shared/roles.js';

type Input = Record<string, unknown>;

/** One kind of staff member: where its records and accounts live and what the administrator may set. */
export interface StaffKind {
  collection: 'teachers' | 'non_teaching_staff';
  accountRole: 'teacher' | 'non-teaching-staff';
  /** The profile fields the administrator may set. */
  fields: readonly string[];
  /** Why a record, as it would be stored, may not be; null when it may. */
  problem: (record: Input) => string | null;
  /** The refusal of an e-mail another account of the kind uses. */
  emailInUse: string;
}

const PASSWORD_ALPHABET = 'abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789';

/** A random first password: 12 characters from an alphabet without look-alikes. */
export function newFirstPassword(): string {
  let password = '';
  for (let i = 0; i < 12; i++) password += PASSWORD_ALPHABET[randomInt(PASSWORD_ALPHABET.length)];
  return password;
}

export const trimmedText = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

/** Whether another account of the kind uses the e-mail (the staff member's own does not count). */
export function staffEmailTaken(storage: Storage, kind: StaffKind, email: string, ownId: string | null): boolean {
  const credential = findCredential(storage, kind.accountRole, email);
  return Boolean(credential && credential.userId !== ownId);
}

/**
 * The profile of a new staff member: the declared fields given, title and names trimmed, the
 * e-mail normalised. Throws BAD_USER_INPUT when the kind refuses it or its e-mail is in use.
 */
export function newStaffProfile(storage: Storage, kind: StaffKind, input: Input): Input {
  const fields = Object.fromEntries(
    kind.fields.filter((k) => input[k] !== undefined && input[k] !== null).map((k) => [k, input[k]]),
  );
  const record: Input = {
    ...fields,
    title: trimmedText(input.title) || null,
    firstName: trimmedText(input.firstName),
    lastName: trimmedText(input.lastName),
    email: normaliseEmail(trimmedText(input.email)),
  };
  const problem = kind.problem(record);
  if (problem) throw badInput(problem);
  if (staffEmailTaken(storage, kind, String(record.email), null)) throw badInput(kind.emailInUse);
  return record;
}

/**
 * Stores a new, approved and active staff record and its account; call inside the caller's transaction.
 * Answers the first password, which nothing keeps in clear.
 */
export function storeNewStaff(
  storage: Storage,
  kind: StaffKind,
  { id, schoolId, data }: { id: string; schoolId: string; data: Input },
): string {
  const firstPassword = newFirstPassword();
  storage.saveDocument(kind.collection, id, schoolId, {
    ...data,
    schoolId,
    status: APPROVED_STAFF,
    isActive: true,
    employmentType: data.employmentType ?? 'FULL_TIME',
    permissions: [],
  });
  insertCredential(storage, {
    userId: id,
    role: kind.accountRole,
    email: String(data.email),
    schoolId,
    hash: hashPasswordSync(firstPassword),
    status: 'ACTIVE',
  });
  return firstPassword;
}
