import { APPROVED_STAFF, DEFAULT_TEACHER_ROLE } from '../../shared/roles.js';
import { requireIdentity, type Context, type Role } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import { newId } from '../../storage/ids.js';
import { hashPassword } from '../../storage/password.js';
import {
  findCredential,
  insertCredential,
  isEmail,
  newJoinCode,
  normaliseEmail,
  schoolByJoinCode,
  setCredentialStatus,
} from '../../shared/accounts.js';
import { MIN_PASSWORD_LENGTH } from './signup.js';
import { endSessions } from '../sessions/index.js';

export interface StaffSelfSignupInput {
  joinCode: string;
  staffType: string;
  title?: string | null;
  firstName: string;
  lastName: string;
  email: string;
  password: string;
  role?: string | null;
  roleCategory?: string | null;
}

const ROLE_CATEGORIES = ['ADMINISTRATIVE', 'SUPPORT', 'SPECIALIZED'];

/**
 * The school of a join code, counted against the caller's join-code guesses before it is looked up
 * (given back when it names a school). Throws TOO_MANY_REQUESTS once too many found nothing.
 */
async function schoolOfJoinCode(ctx: Context, joinCode: string) {
  const { signInThrottle, storage } = ctx.services;
  await signInThrottle.admitJoinCode(ctx.client);
  const school = joinCode.trim().length < 4 || joinCode.length > 32 ? null : schoolByJoinCode(storage, joinCode);
  if (school) await signInThrottle.joinCodeFound(ctx.client);
  return school;
}

/** The public face of a school found by its join code: id, name and logo only. */
export async function lookUpJoinCode(ctx: Context, joinCode: string) {
  const school = await schoolOfJoinCode(ctx, joinCode);
  if (!school) return null;
  const branding = (school.data.branding ?? {}) as { logo?: unknown };
  return { id: school.id, name: school.data.name ?? null, branding: { logo: branding.logo ?? null } };
}

/**
 * Creates a pending teacher or non-teaching staff account in the school of the join code; it
 * cannot sign in until the administrator approves it.
 */
export async function staffSelfSignup(ctx: Context, input: StaffSelfSignupInput) {
  const storage = ctx.services.storage;
  await ctx.services.signInThrottle.admitSignup(ctx.client);
  const school = await schoolOfJoinCode(ctx, input.joinCode);
  if (!school) throw badInput('No school found with that code.');
  const config = school.data.systemConfiguration as { signupOption?: boolean } | undefined;
  if (config?.signupOption === false) throw forbidden('This school does not let staff sign themselves up.');
  const role: Role =
    input.staffType === 'TEACHER'
      ? 'teacher'
      : input.staffType === 'NON_TEACHING_STAFF'
        ? 'non-teaching-staff'
        : (null as never);
  if (!role) throw badInput('staffType must be TEACHER or NON_TEACHING_STAFF.');
  const email = normaliseEmail(input.email);
  if (!isEmail(email)) throw badInput('Enter a valid e-mail address.');
  if (input.firstName.trim().length < 2 || input.lastName.trim().length < 2)
    throw badInput('Enter your first and last name.');
  if (input.password.length < MIN_PASSWORD_LENGTH || input.password.length > 256) {
    throw badInput(`The password must have at least ${MIN_PASSWORD_LENGTH} characters.`);
  }
  if (role === 'non-teaching-staff' && (!input.role || !ROLE_CATEGORIES.includes(input.roleCategory ?? ''))) {
    throw badInput('Choose a role and a role category.');
  }
  if (findCredential(storage, role, email)) throw badInput('An account with this e-mail already exists.');
  const hash = await hashPassword(input.password);
  const id = newId();
  const base = {
    firstName: input.firstName.trim(),
    lastName: input.lastName.trim(),
    email,
    title: input.title?.trim() || null,
    status: 'PENDING',
    isActive: false,
    schoolId: school.id,
  };
  storage.transaction(() => {
    if (role === 'teacher')
      storage.saveDocument('teachers', id, school.id, { ...base, staffType: 'Teacher', role: DEFAULT_TEACHER_ROLE });
    else
      storage.saveDocument('non_teaching_staff', id, school.id, {
        ...base,
        staffType: 'NonTeachingStaff',
        role: input.role,
        roleCategory: input.roleCategory,
      });
    insertCredential(storage, { userId: id, role, email, schoolId: school.id, hash, status: 'PENDING' });
  });
  ctx.services.bus.publish({
    schoolId: school.id,
    collections: [role === 'teacher' ? 'teachers' : 'non_teaching_staff'],
  });
  return { success: true, message: "Thanks for signing up! Your school's admin needs to approve your account." };
}

/**
 * Approves or refuses a staff member of the caller's school: the account signs in (ACTIVE) or not
 * (DISAPPROVED) and the record reads APPROVED or DISAPPROVED. NOT_FOUND otherwise.
 */
export function decideStaff(ctx: Context, id: string, status: 'ACTIVE' | 'DISAPPROVED') {
  const recordStatus = status === 'ACTIVE' ? APPROVED_STAFF : status;
  const identity = requireIdentity(ctx, ['admin']);
  const storage = ctx.services.storage;
  for (const collection of ['teachers', 'non_teaching_staff']) {
    const rec = storage.getRecord(collection, id);
    if (!rec || rec.deleted || rec.schoolId !== identity.schoolId) continue;
    const saved = storage.transaction(() => {
      setCredentialStatus(storage, id, status);
      return storage.saveDocument(collection, id, identity.schoolId, {
        ...rec.data,
        status: recordStatus,
        isActive: status === 'ACTIVE',
      });
    });
    // A disapproved member is signed out wherever they still were.
    if (status !== 'ACTIVE') endSessions(ctx.services, [id]);
    ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [collection] });
    return { id: saved.id, status: recordStatus };
  }
  throw notFound('No staff member with that id in your school.');
}

/** The administrator's current join code, or a new one that replaces it at once. */
export function joinCode(ctx: Context, renew: boolean): string {
  const identity = requireIdentity(ctx, ['admin']);
  const storage = ctx.services.storage;
  const school = storage.getRecord('schools', identity.schoolId);
  if (!school) throw notFound('No school account with that id.');
  if (!renew && typeof school.data.joinCode === 'string') return school.data.joinCode;
  const code = newJoinCode(storage);
  storage.saveDocument('schools', school.id, school.id, { ...school.data, joinCode: code });
  ctx.services.bus.publish({ schoolId: school.id, collections: ['schools'] });
  return code;
}
