import { requireIdentity, type Context, type Identity, type Role } from '../../graphql/context.js';
import { badInput, coded, forbidden } from '../../graphql/errors.js';
import { hashPassword, verifyPassword } from '../../storage/password.js';
import { toItem } from '../../sync/records.js';
import { findCredential, normaliseEmail, PROFILE_COLLECTION } from '../../shared/accounts.js';
import { lockoutPolicyOf } from '../../shared/throttle.js';

let dummyHash: Promise<string> | null = null;
const dummy = () => (dummyHash ??= hashPassword('not-a-password'));

const ROLES: readonly Role[] = ['admin', 'teacher', 'non-teaching-staff'];
const ACCOUNT_OF: Record<Role, string> = {
  admin: "the school administrator's: use the admin sign-in",
  teacher: "a teacher's: use the teacher sign-in",
  'non-teaching-staff': "a non-teaching staff member's: use the non-teaching staff sign-in",
};

/**
 * The other role whose account these exact details open, for a sign-in on the wrong form. Every
 * other role's hash (or a dummy) is checked, so neither the answer nor its time tells anyone
 * without the right password whether an e-mail exists.
 */
async function roleOfDetails(ctx: Context, wrongRole: Role, email: string, password: string): Promise<Role | null> {
  let found: Role | null = null;
  for (const role of ROLES) {
    if (role === wrongRole) continue;
    const credential = findCredential(ctx.services.storage, role, email);
    const ok = await verifyPassword(password, credential?.hash ?? (await dummy()));
    if (credential && ok && !found) found = role;
  }
  return found;
}

/**
 * Checks an e-mail and password for a role and returns the token and the user's own record.
 * A wrong e-mail or password gives one message for both; a pending or disapproved staff account
 * gets FORBIDDEN with the reason; past the school's limit of failed attempts (per account, and
 * per client address) TOO_MANY_REQUESTS says when to try again.
 */
export async function signIn(ctx: Context, role: Role, email: string, password: string) {
  const { storage, tokens, signInThrottle } = ctx.services;
  const credential = findCredential(storage, role, email);
  // An unknown e-mail is throttled like a known one, so the throttle does not tell which exist.
  const policy = lockoutPolicyOf(
    credential && storage.getRecord('schools', credential.schoolId)?.data.securitySettings,
  );
  const account = `${role}:${normaliseEmail(email)}`;
  await signInThrottle.admit(account, ctx.client, policy);
  // Hash even for an unknown e-mail, so the answer time does not tell which e-mails exist.
  const ok = await verifyPassword(password, credential?.hash ?? (await dummy()));
  if (!credential || !ok) {
    const accountRole = await roleOfDetails(ctx, role, email, password);
    if (accountRole) throw coded('BAD_USER_INPUT', `This account is ${ACCOUNT_OF[accountRole]}.`, { accountRole });
    throw badInput('Incorrect email or password.');
  }
  await signInThrottle.succeeded(account, ctx.client, policy);
  if (credential.status === 'PENDING') throw forbidden("Your account is waiting for your school's approval.");
  if (credential.status === 'INACTIVE') throw forbidden('This account is no longer active.');
  if (credential.status !== 'ACTIVE') throw forbidden('Your sign-up was not approved by your school.');
  const record = storage.getRecord(PROFILE_COLLECTION[role], credential.userId);
  if (!record || record.deleted) throw forbidden('This account no longer exists.');
  const identity: Identity = { userId: credential.userId, role, schoolId: credential.schoolId };
  const issued = await tokens.issue(identity);
  return { ...issued, user: { ...toItem(record), schoolId: credential.schoolId } };
}

/** A new token for the caller's own role; another role's refresh operation is FORBIDDEN. */
export async function refresh(ctx: Context, role: Role) {
  const identity = requireIdentity(ctx);
  if (identity.role !== role) throw forbidden('This refresh operation is for another kind of account.');
  return ctx.services.tokens.issue(identity);
}
