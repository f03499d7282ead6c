import { createHash, randomBytes } from 'node:crypto';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { hashPassword, verifyPassword } from '../../storage/password.js';
import { toItem } from '../../sync/records.js';
import { TEACHER_OWN_PROFILE_FIELDS } from '../../sync/writableFields.js';
import { endSchoolSessions, endSessions } from '../sessions/index.js';
import { adminUpdateTeacher } from '../people/index.js';

const typeDefs = `
input SettingsAddressInput { street: String, city: String, state: String, country: String, zip: String }
input AddressUpdate { id: ID, address: SettingsAddressInput! }
"The signature is recorded with setMySignature; branding never carries it."
input SettingsBrandingInput { logo: String, banner: String, stamp: String, themeColor: String }
input BrandingUpdate { id: ID, branding: SettingsBrandingInput! }
input SessionSettingsUpdate { id: ID, sessionSettings: JSON! }
input SecuritySettingsUpdate { id: ID, securitySettings: JSON! }
input DataManagementSettingsUpdate { id: ID, dataManagementSettings: JSON! }
input MobileAppSettingsUpdate { id: ID, mobileAppSettings: JSON! }
input ApiAccessInput { enabled: Boolean, webhookUrl: String, allowedOrigins: [String] }
input ApiAccessUpdate { id: ID, apiAccess: ApiAccessInput! }
input SubmitFeedbackInput { id: ID, category: String!, subject: String!, message: String! }
input PasswordUpdate { currentPassword: String!, newPassword: String! }
input UpdateTeacherInput {
  id: ID, title: String, firstName: String, lastName: String, phone: String, sex: String, dob: String,
  image: String, specialization: String, department: String, qualification: String,
  address: JSON, emergencyContact: JSON, bankDetails: JSON, documents: JSON,
  "Set by the administrator only, as are permissions and class (the section the teacher leads; null for none)."
  email: String, employmentType: String, employmentDate: String, salary: Float, experienceYears: Int,
  permissions: [String!], class: ID
}
type SettingsResult { success: Boolean!, message: String }
"After a change every other session of the account has ended; token and expiresIn carry on the one that made it."
type PasswordChangeResult { success: Boolean!, message: String, token: String, expiresIn: String }
extend type Mutation {
  addressUpdate(input: AddressUpdate!): School
  brandingUpdate(input: BrandingUpdate!): School
  sessionSettingsUpdate(input: SessionSettingsUpdate!): School
  securitySettingsUpdate(input: SecuritySettingsUpdate!): School
  dataManagementSettingsUpdate(input: DataManagementSettingsUpdate!): School
  mobileAppSettingsUpdate(input: MobileAppSettingsUpdate!): School
  apiAccessUpdate(input: ApiAccessUpdate!): School
  regenerateApiKey(id: ID!): School
  submitFeedback(input: SubmitFeedbackInput!): School
  deleteFeedback(id: ID!, feedbackId: ID!): School
  deleteAccount: SettingsResult
  passwordUpdate(input: PasswordUpdate!): PasswordChangeResult
  teacherPasswordUpdate(input: PasswordUpdate!): PasswordChangeResult
  updateTeacher(input: UpdateTeacherInput!): Teacher
}
`;

type Input = Record<string, unknown> & { id?: string | null };

export const FEEDBACK_CATEGORIES = ['GENERAL', 'FEATURE_REQUEST', 'BUG', 'SUPPORT'];
const MAX_SUBJECT = 200;
const MAX_MESSAGE = 5000;
const MAX_ORIGINS = 50;
/** The settings pages ask for 8 whatever the school's own policy says. */
const MIN_NEW_PASSWORD = 8;

function plainObject(value: unknown, name: string): Record<string, unknown> {
  if (!value || typeof value !== 'object' || Array.isArray(value)) throw badInput(`${name} must be an object.`);
  return value as Record<string, unknown>;
}

/** The caller's own live school; an `id` naming another school is FORBIDDEN. */
function ownSchool(ctx: Context, id: unknown): { identity: Identity; school: StoredRecord } {
  const identity = requireIdentity(ctx, ['admin']);
  if (id != null && id !== identity.schoolId) throw forbidden('You may change only your own school.');
  const school = ctx.services.storage.getRecord('schools', identity.schoolId);
  if (!school || school.deleted) throw notFound('No school account with that id.');
  return { identity, school };
}

function saveSchool(ctx: Context, school: StoredRecord, data: Record<string, unknown>) {
  const saved = ctx.services.storage.saveDocument('schools', school.id, school.id, data);
  ctx.services.bus.publish({ schoolId: school.id, collections: ['schools'] });
  return toItem(saved);
}

/** A section that replaces one object field of the school record. */
const objectSection = (field: string) => (_: unknown, a: { input: Input }, ctx: Context) => {
  const { school } = ownSchool(ctx, a.input.id);
  return saveSchool(ctx, school, { ...school.data, [field]: plainObject(a.input[field], field) });
};

function keyHashMeta(schoolId: string) {
  return `apiKeyHash:${schoolId}`;
}

function cleanOrigins(value: unknown): string[] {
  if (value == null) return [];
  if (!Array.isArray(value)) throw badInput('allowedOrigins must be a list.');
  if (value.length > MAX_ORIGINS) throw badInput(`At most ${MAX_ORIGINS} allowed origins.`);
  return value.map((o) => String(o ?? '').trim()).filter((o) => o.length > 0);
}

function apiAccessUpdate(ctx: Context, input: Input) {
  const { school } = ownSchool(ctx, input.id);
  const given = plainObject(input.apiAccess, 'apiAccess');
  const webhookUrl = given.webhookUrl == null ? '' : String(given.webhookUrl).trim();
  if (webhookUrl && !/^https?:\/\/\S+$/i.test(webhookUrl))
    throw badInput('The webhook URL must be an http or https address.');
  const current = (school.data.apiAccess as Record<string, unknown> | undefined) ?? {};
  const apiAccess = {
    ...current,
    apiKey: null,
    enabled: Boolean(given.enabled),
    webhookUrl,
    allowedOrigins: cleanOrigins(given.allowedOrigins),
  };
  return saveSchool(ctx, school, { ...school.data, apiAccess });
}

/**
 * Makes a new key. Only its hash is kept; the full key is in this one answer
 * and never in the stored record, so pulls and later reads show the hint only.
 */
function regenerateApiKey(ctx: Context, id: unknown) {
  const { school } = ownSchool(ctx, id);
  const apiKey = `qen_${randomBytes(24).toString('hex')}`;
  ctx.services.storage.setMeta(keyHashMeta(school.id), createHash('sha256').update(apiKey).digest('hex'));
  const current = (school.data.apiAccess as Record<string, unknown> | undefined) ?? {};
  const apiAccess = {
    ...current,
    apiKey: null,
    apiKeyHint: `…${apiKey.slice(-4)}`,
    apiKeyCreatedAt: new Date().toISOString(),
  };
  const item = saveSchool(ctx, school, { ...school.data, apiAccess });
  return { ...item, apiAccess: { ...apiAccess, apiKey } };
}

function submitFeedback(ctx: Context, input: Input) {
  const { school } = ownSchool(ctx, input.id);
  const category = String(input.category ?? '');
  if (!FEEDBACK_CATEGORIES.includes(category))
    throw badInput(`category must be one of ${FEEDBACK_CATEGORIES.join(', ')}.`);
  const subject = String(input.subject ?? '').trim();
  const message = String(input.message ?? '').trim();
  if (!subject || !message) throw badInput('Enter a subject and message');
  if (subject.length > MAX_SUBJECT) throw badInput(`The subject may have at most ${MAX_SUBJECT} characters.`);
  if (message.length > MAX_MESSAGE) throw badInput(`The message may have at most ${MAX_MESSAGE} characters.`);
  const entry = { id: newId(), category, subject, message, status: 'OPEN', createdAt: new Date().toISOString() };
  const feedback = [...((school.data.feedback as unknown[]) ?? []), entry];
  return saveSchool(ctx, school, { ...school.data, feedback });
}

function deleteFeedback(ctx: Context, id: unknown, feedbackId: unknown) {
  const { school } = ownSchool(ctx, id);
  const list = (school.data.feedback as Array<{ id?: unknown }>) ?? [];
  if (!list.some((f) => f.id === feedbackId)) throw notFound('No feedback entry with that id.');
  return saveSchool(ctx, school, { ...school.data, feedback: list.filter((f) => f.id !== feedbackId) });
}

function deleteAccount(ctx: Context) {
  const { school } = ownSchool(ctx, null);
  const { storage, bus } = ctx.services;
  storage.putRecord({ ...school, deleted: true, updatedMs: storage.stamp() });
  // Every session of the school ends now, and nobody of it signs in again.
  endSchoolSessions(ctx.services, school.id);
  storage.db.prepare('DELETE FROM credentials WHERE school_id = ?').run(school.id);
  bus.publish({ schoolId: school.id, collections: ['schools'] });
  return { success: true, message: 'Your account has been deleted.' };
}

async function changePassword(ctx: Context, input: Input, role: 'admin' | 'teacher') {
  const identity = requireIdentity(ctx, [role]);
  const currentPassword = String(input.currentPassword ?? '');
  const newPassword = String(input.newPassword ?? '');
  if (newPassword.length < MIN_NEW_PASSWORD) {
    return { success: false, message: `New password must be at least ${MIN_NEW_PASSWORD} characters` };
  }
  const { db } = ctx.services.storage;
  const row = db.prepare('SELECT hash FROM credentials WHERE user_id = ? AND role = ?').get(identity.userId, role) as
    { hash: string } | undefined;
  if (!row) throw notFound('No account for this sign-in.');
  if (!(await verifyPassword(currentPassword, row.hash)))
    return { success: false, message: 'Current password is incorrect' };
  db.prepare('UPDATE credentials SET hash = ? WHERE user_id = ? AND role = ?').run(
    await hashPassword(newPassword),
    identity.userId,
    role,
  );
  // Whoever held a token of the old password is signed out; the caller goes on with a new one.
  endSessions(ctx.services, [identity.userId], identity.sessionId ?? null);
  const issued = await ctx.services.tokens.issue(identity);
  return { success: true, message: 'Password changed successfully', ...issued };
}

function updateTeacher(ctx: Context, input: Input) {
  if (ctx.identity?.role === 'admin') return adminUpdateTeacher(ctx, input);
  const identity = requireIdentity(ctx, ['teacher']);
  if (input.id != null && input.id !== identity.userId) throw forbidden('You may change only your own record.');
  const notOwn = Object.keys(input).filter(
    (k) => k !== 'id' && input[k] !== undefined && !TEACHER_OWN_PROFILE_FIELDS.includes(k),
  );
  if (notOwn.length > 0) throw forbidden(`Only the administrator sets ${notOwn.join(', ')}.`);
  const teacher = ctx.services.storage.getRecord('teachers', identity.userId);
  if (!teacher || teacher.deleted) throw notFound('No teacher with that id.');
  if (input.documents != null && !Array.isArray(input.documents)) throw badInput('documents must be a list.');
  const changes = Object.fromEntries(
    TEACHER_OWN_PROFILE_FIELDS.filter((k) => input[k] !== undefined).map((k) => [k, input[k]]),
  );
  const schoolId = teacher.schoolId ?? identity.schoolId;
  const saved = ctx.services.storage.saveDocument('teachers', teacher.id, schoolId, { ...teacher.data, ...changes });
  ctx.services.bus.publish({ schoolId, collections: ['teachers'] });
  return toItem(saved);
}

/** The account settings of the administrator and the teacher's own record and password. */
export function settingsModule(): FeatureModule {
  type A = { input: Input };
  return {
    typeDefs,
    resolvers: {
      Mutation: {
        addressUpdate: (_: unknown, a: A, ctx: Context) => {
          const { school } = ownSchool(ctx, a.input.id);
          const address = { ...(school.data.address as object), ...plainObject(a.input.address, 'address') };
          return saveSchool(ctx, school, { ...school.data, address });
        },
        brandingUpdate: (_: unknown, a: A, ctx: Context) => {
          const { school } = ownSchool(ctx, a.input.id);
          const given = plainObject(a.input.branding, 'branding');
          const themeColor = given.themeColor;
          if (themeColor != null && themeColor !== '' && !/^#[0-9a-fA-F]{6}$/.test(String(themeColor))) {
            throw badInput('The theme colour must be # followed by six hexadecimal digits.');
          }
          // The stored signature stays as it is.
          const branding = { ...(school.data.branding as object), ...given };
          return saveSchool(ctx, school, { ...school.data, branding });
        },
        sessionSettingsUpdate: objectSection('sessionSettings'),
        securitySettingsUpdate: objectSection('securitySettings'),
        dataManagementSettingsUpdate: objectSection('dataManagementSettings'),
        mobileAppSettingsUpdate: objectSection('mobileAppSettings'),
        apiAccessUpdate: (_: unknown, a: A, ctx: Context) => apiAccessUpdate(ctx, a.input),
        regenerateApiKey: (_: unknown, a: { id: string }, ctx: Context) => regenerateApiKey(ctx, a.id),
        submitFeedback: (_: unknown, a: A, ctx: Context) => submitFeedback(ctx, a.input),
        deleteFeedback: (_: unknown, a: { id: string; feedbackId: string }, ctx: Context) =>
          deleteFeedback(ctx, a.id, a.feedbackId),
        deleteAccount: (_: unknown, _a: unknown, ctx: Context) => deleteAccount(ctx),
        passwordUpdate: (_: unknown, a: A, ctx: Context) => changePassword(ctx, a.input, 'admin'),
        teacherPasswordUpdate: (_: unknown, a: A, ctx: Context) => changePassword(ctx, a.input, 'teacher'),
        updateTeacher: (_: unknown, a: A, ctx: Context) => updateTeacher(ctx, a.input),
      },
    },
  };
}
