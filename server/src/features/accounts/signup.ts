import { randomInt } from 'node:crypto';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import { newId } from '../../storage/ids.js';
import { hashPassword } from '../../storage/password.js';
import { iso, toItem } from '../../sync/records.js';
import {
  findCredential,
  hashCode,
  insertCredential,
  isEmail,
  newJoinCode,
  normaliseEmail,
  sendMail,
} from '../../shared/accounts.js';

const CODE_LIFETIME_MS = 30 * 60_000;
const MAX_CODE_ATTEMPTS = 5;
const RESEND_GAP_MS = 30_000;
export const MIN_PASSWORD_LENGTH = 6;

const ACCOUNT_SETUP_NOT_STARTED = {
  basicSetupCompleted: false,
  sessionSetupCompleted: false,
  systemConfigurationSet: false,
  feesStructureSet: false,
  profileCompleted: false,
  reportPreferencesSet: false,
  attendanceSettingsSet: false,
};

/**
 * Creates an unverified school account and e-mails it a 6-digit code. The answer carries the
 * token and the school, and never the password (`password` is always null).
 */
export async function signup(ctx: Context, email: string, password: string) {
  const { storage, tokens } = ctx.services;
  await ctx.services.signInThrottle.admitSignup(ctx.client);
  const address = normaliseEmail(email);
  if (!isEmail(address)) throw badInput('Enter a valid e-mail address.');
  if (password.length < MIN_PASSWORD_LENGTH)
    throw badInput(`The password must have at least ${MIN_PASSWORD_LENGTH} characters.`);
  if (password.length > 256) throw badInput('The password is too long.');
  if (findCredential(storage, 'admin', address)) throw badInput('An account with this e-mail already exists.');
  const hash = await hashPassword(password);
  const schoolId = newId();
  const school = storage.transaction(() => {
    const rec = storage.saveDocument('schools', schoolId, schoolId, {
      email: address,
      name: null,
      role: 'admin',
      isActive: true,
      dateCreated: new Date().toISOString(),
      joinCode: newJoinCode(storage),
      accountSetup: ACCOUNT_SETUP_NOT_STARTED,
      emailVerification: { verified: false, verifiedAt: null },
      systemConfiguration: { signupOption: true },
    });
    insertCredential(storage, { userId: schoolId, role: 'admin', email: address, schoolId, hash, status: 'ACTIVE' });
    issueCode(ctx, schoolId, address);
    return rec;
  });
  const issued = await tokens.issue({ userId: schoolId, role: 'admin', schoolId });
  return { ...issued, admin: toItem(school), password: null };
}

/** Makes a new code for the school, replacing any earlier one, and mails it. */
function issueCode(ctx: Context, schoolId: string, to: string): void {
  const code = String(randomInt(0, 1_000_000)).padStart(6, '0');
  const now = Date.now();
  ctx.services.storage.db
    .prepare(
      'INSERT OR REPLACE INTO email_codes (school_id, code_hash, expires_ms, attempts, sent_ms) VALUES (?, ?, ?, 0, ?)',
    )
    .run(schoolId, hashCode(schoolId, code), now + CODE_LIFETIME_MS, now);
  sendMail(ctx.services, {
    to,
    subject: 'Your QEN Admin verification code',
    body: `Your verification code is ${code}. It expires in 30 minutes.`,
    code,
  });
}

interface CodeRow {
  code_hash: string;
  expires_ms: number;
  attempts: number;
  sent_ms: number;
}

/** The school the caller's token names, which must be the `id` given. */
function ownSchool(ctx: Context, id: string) {
  const identity = requireIdentity(ctx, ['admin']);
  if (id !== identity.schoolId) throw forbidden('You may verify only your own account.');
  const school = ctx.services.storage.getRecord('schools', id);
  if (!school || school.deleted) throw notFound('No school account with that id.');
  return school;
}

/**
 * Checks the e-mail code. A wrong code counts an attempt; after five, or after 30 minutes, only a
 * new code works.
 */
export function verifySignupEmail(ctx: Context, id: string, code: string) {
  const storage = ctx.services.storage;
  const school = ownSchool(ctx, id);
  const verification = school.data.emailVerification as { verified?: boolean } | undefined;
  if (verification?.verified) return toItem(school);
  const row = storage.db.prepare('SELECT * FROM email_codes WHERE school_id = ?').get(id) as CodeRow | undefined;
  if (!row) throw badInput('Ask for a new code.');
  if (row.expires_ms < Date.now()) throw badInput('This code has expired. Ask for a new code.');
  if (row.attempts >= MAX_CODE_ATTEMPTS) throw badInput('Too many wrong codes. Ask for a new code.');
  if (!/^\d{6}$/.test(code) || hashCode(id, code) !== row.code_hash) {
    storage.db.prepare('UPDATE email_codes SET attempts = attempts + 1 WHERE school_id = ?').run(id);
    throw badInput('That code is not right. Check the e-mail and try again.');
  }
  const updated = storage.transaction(() => {
    storage.db.prepare('DELETE FROM email_codes WHERE school_id = ?').run(id);
    return storage.saveDocument('schools', id, id, {
      ...school.data,
      emailVerification: { verified: true, verifiedAt: iso(Date.now()) },
    });
  });
  ctx.services.bus.publish({ schoolId: id, collections: ['schools'] });
  return toItem(updated);
}

/** Sends a new code, at most one every 30 seconds. */
export function resendSignupCode(ctx: Context, id: string) {
  const school = ownSchool(ctx, id);
  const verification = school.data.emailVerification as { verified?: boolean } | undefined;
  if (verification?.verified) return { success: false, message: 'This e-mail address is already verified.' };
  const row = ctx.services.storage.db.prepare('SELECT sent_ms FROM email_codes WHERE school_id = ?').get(id) as
    Pick<CodeRow, 'sent_ms'> | undefined;
  if (row && Date.now() - row.sent_ms < RESEND_GAP_MS) {
    return { success: false, message: 'A code was sent moments ago. Wait 30 seconds before asking again.' };
  }
  issueCode(ctx, id, String(school.data.email));
  return { success: true, message: 'A new code has been sent.' };
}
