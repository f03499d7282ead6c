/**
 * Whether a staff member has confirmed the e-mail address of their account, and the confirmation
 * link the administrator has the server send. The state is the server's alone: it is kept beside
 * the records (never in them, so no push can set it) and belongs to the address it was made for,
 * so a changed address starts unconfirmed.
 */
import { createHash, randomBytes } from 'node:crypto';
import { requireIdentity, type Context, type Services } from '../../graphql/context.js';
import { notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import type { HttpPlugin } from '../../transport/plugins/types.js';
import { normaliseEmail, sendMail } from '../../shared/accounts.js';
import { schoolNow } from '../../shared/schoolDay.js';

export const staffEmailTypeDefs = `
type StaffEmailStatus { staffId: ID!, email: String, verified: Boolean!, verifiedAt: String, lastSentAt: String }
extend type Query { staffEmailStatus(staffId: ID!): StaffEmailStatus }
extend type Mutation { sendStaffVerificationEmail(staffId: ID!): StaffEmailStatus }
`;

/** The path of the link in the e-mail; opening it confirms the address. */
export const CONFIRM_PATH = '/staff-email/confirm';

const STAFF_COLLECTIONS = ['teachers', 'non_teaching_staff'];

interface Confirmation {
  email: string;
  verified: boolean;
  verifiedAt: string | null;
  lastSentAt: string | null;
  tokenHash: string | null;
}

const stateKey = (staffId: string) => `staffEmail:${staffId}`;
const tokenKey = (tokenHash: string) => `staffEmailToken:${tokenHash}`;
const hashToken = (token: string) => createHash('sha256').update(token).digest('hex');

function readState(storage: Storage, staffId: string): Confirmation | null {
  const text = storage.getMeta(stateKey(staffId));
  return text ? (JSON.parse(text) as Confirmation) : null;
}

/** Sets what the server knows of a staff member's address; the demo school starts with some. */
export function writeStaffEmailState(storage: Storage, staffId: string, state: Confirmation): void {
  storage.setMeta(stateKey(staffId), JSON.stringify(state));
}

function staffOfSchool(storage: Storage, schoolId: string, staffId: string): StoredRecord {
  for (const collection of STAFF_COLLECTIONS) {
    const record = storage.getRecord(collection, staffId);
    if (record && !record.deleted && record.schoolId === schoolId) return record;
  }
  throw notFound('No teacher or staff member of your school has that id.');
}

function statusOf(storage: Storage, staff: StoredRecord) {
  const email = normaliseEmail(String(staff.data.email ?? ''));
  const state = readState(storage, staff.id);
  const current = state && state.email === email ? state : null;
  return {
    staffId: staff.id,
    email: email || null,
    verified: Boolean(current?.verified),
    verifiedAt: current?.verifiedAt ?? null,
    lastSentAt: current?.lastSentAt ?? null,
  };
}

function staffEmailStatus(ctx: Context, staffId: string) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  return statusOf(storage, staffOfSchool(storage, identity.schoolId, staffId));
}

function sendStaffVerificationEmail(ctx: Context, staffId: string) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const staff = staffOfSchool(storage, identity.schoolId, staffId);
  const status = statusOf(storage, staff);
  if (!status.email) throw notFound('This staff member has no e-mail address.');
  const token = randomBytes(24).toString('hex');
  const previous = readState(storage, staff.id);
  storage.transaction(() => {
    // Only the newest link works.
    if (previous?.tokenHash) storage.setMeta(tokenKey(previous.tokenHash), '');
    writeStaffEmailState(storage, staff.id, {
      email: status.email!,
      verified: status.verified,
      verifiedAt: status.verifiedAt,
      lastSentAt: new Date(schoolNow(ctx.services)).toISOString(),
      tokenHash: hashToken(token),
    });
    storage.setMeta(tokenKey(hashToken(token)), staff.id);
  });
  const school = storage.getRecord('schools', identity.schoolId);
  const link = `${ctx.services.ownOrigin()}${CONFIRM_PATH}?token=${token}`;
  sendMail(ctx.services, {
    to: status.email,
    subject: `Confirm your e-mail address for ${String(school?.data.name ?? 'your school')}`,
    body: `Open this link to confirm your e-mail address: ${link}`,
    code: null,
  });
  return statusOf(storage, staff);
}

/** Confirms the address of the link's token; false when the token names no current link. */
export function confirmStaffEmail(services: Pick<Services, 'storage' | 'testControls'>, token: string): boolean {
  if (!/^[0-9a-f]{48}$/.test(token)) return false;
  const { storage } = services;
  const tokenHash = hashToken(token);
  const staffId = storage.getMeta(tokenKey(tokenHash));
  const state = staffId ? readState(storage, staffId) : null;
  if (!staffId || !state || state.tokenHash !== tokenHash) return false;
  const now = services.testControls?.faults.clockMs ?? Date.now();
  storage.transaction(() => {
    writeStaffEmailState(storage, staffId, {
      ...state,
      verified: true,
      verifiedAt: new Date(now).toISOString(),
      tokenHash: null,
    });
    storage.setMeta(tokenKey(tokenHash), '');
  });
  return true;
}

const page = (message: string) =>
  `<!doctype html><html><head><meta charset="utf-8"><title>E-mail confirmation</title></head><body><p>${message}</p></body></html>`;

/** Answers the confirmation link of the e-mail. */
export function staffEmailPlugin(services: Pick<Services, 'storage' | 'testControls'>): HttpPlugin {
  return {
    name: 'staff-email',
    async handle(req, res, next) {
      const url = new URL(req.url ?? '/', 'http://localhost');
      if (url.pathname !== CONFIRM_PATH || req.method !== 'GET') {
        await next();
        return;
      }
      const confirmed = confirmStaffEmail(services, url.searchParams.get('token') ?? '');
      res.setHeader('Cache-Control', 'no-store');
      res
        .writeHead(confirmed ? 200 : 404, { 'Content-Type': 'text/html; charset=utf-8' })
        .end(
          page(
            confirmed
              ? 'Your e-mail address is confirmed. You can close this page.'
              : 'This confirmation link is not valid any more. Ask your school to send a new one.',
          ),
        );
    },
  };
}

export const staffEmailResolvers = {
  Query: {
    staffEmailStatus: (_: unknown, a: { staffId: string }, ctx: Context) => staffEmailStatus(ctx, a.staffId),
  },
  Mutation: {
    sendStaffVerificationEmail: (_: unknown, a: { staffId: string }, ctx: Context) =>
      sendStaffVerificationEmail(ctx, a.staffId),
  },
};
