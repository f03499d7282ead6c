import { type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage } from '../../storage/db.js';
import { requirePermission } from '../permissions/index.js';
import {
  CHANNELS,
  MONTHLY_ALLOWANCE,
  SENDER_MODES,
  WHATSAPP_MESSAGES,
  guardianNumbers,
  logMessage,
  loadConfig,
  loadConsent,
  managedAvailable,
  phoneKey,
  saveConfig,
  saveConsent,
  type StoredConfig,
  type StoredMessage,
} from './messagingRecords.js';
import { seal } from './sealing.js';

const typeDefs = `
type WhatsAppOwnNumber {
  status: String!
  phoneNumberId: String!
  wabaId: String!
  displayPhoneNumber: String
  verifiedBusinessName: String
  lastError: String
  hasAppSecret: Boolean!
  webhookVerifyToken: String!
}
type WhatsAppTemplate { key: String!, label: String!, text: String!, status: String!, error: String }
"How the school alerts parents outside the app. Secrets of the own number are never part of it."
type WhatsAppConfiguration {
  channel: String!
  senderMode: String!
  status: String
  displayPhoneNumber: String
  verifiedBusinessName: String
  lastError: String
  reportPublished: Boolean!
  announcements: Boolean!
  managedAvailable: Boolean!
  ownNumber: WhatsAppOwnNumber
  templates: [WhatsAppTemplate!]!
}
type WhatsAppUsage { month: String!, allowance: Int!, used: Int!, remaining: Int!, ownNumberMessages: Int!, unlimited: Boolean! }
type WhatsAppMessage {
  id: ID!
  eventType: String!
  to: String!
  studentName: String
  status: String!
  error: String
  createdAt: String!
}
type WhatsAppMessagePage { total: Int!, items: [WhatsAppMessage!]! }
type WhatsAppTestResult { ok: Boolean!, message: String! }
type WhatsAppConsentRow {
  phone: String!
  name: String
  status: String
  source: String
  decidedAt: String
  parentDecided: Boolean!
}
input MessagingSettingsInput { channel: String!, senderMode: String!, reportPublished: Boolean!, announcements: Boolean! }
input ConnectWhatsAppSenderInput { phoneNumberId: String!, wabaId: String!, accessToken: String!, appSecret: String }
extend type Query {
  whatsAppConfiguration: WhatsAppConfiguration!
  whatsAppUsage: WhatsAppUsage!
  whatsAppMessages(status: String, limit: Int, offset: Int): WhatsAppMessagePage!
  whatsAppConsents(studentId: ID!): [WhatsAppConsentRow!]!
}
extend type Mutation {
  updateMessagingSettings(input: MessagingSettingsInput!): WhatsAppConfiguration!
  connectWhatsAppSender(input: ConnectWhatsAppSenderInput!): WhatsAppConfiguration!
  disconnectWhatsAppSender: WhatsAppConfiguration!
  syncWhatsAppTemplates: WhatsAppConfiguration!
  sendWhatsAppTest(phone: String!): WhatsAppTestResult!
  recordWhatsAppConsentForClass(classSectionId: ID, consented: Boolean!): Int!
  recordWhatsAppConsent(studentId: ID!, phone: String!, consented: Boolean!): [WhatsAppConsentRow!]!
}
`;

/** Parent messaging is the administrator's alone: no staff permission key opens it. */
const administrator = (ctx: Context) => requirePermission(ctx, []);

const SHARED_NUMBER = { display: '+44 7700 900123', name: 'QEN School Alerts' };

/** The configuration as the page sees it: the own number's secrets reduced to whether one is kept. */
function view(storage: Storage, config: StoredConfig) {
  const own = config.ownNumber;
  const sender =
    config.senderMode === 'MIREVALD_MANAGED'
      ? { status: 'CONNECTED', displayPhoneNumber: SHARED_NUMBER.display, verifiedBusinessName: SHARED_NUMBER.name }
      : config.senderMode === 'SCHOOL_OWNED' && own
        ? {
            status: own.status,
            displayPhoneNumber: own.displayPhoneNumber,
            verifiedBusinessName: own.verifiedBusinessName,
          }
        : { status: null, displayPhoneNumber: null, verifiedBusinessName: null };
  return {
    channel: config.channel,
    senderMode: config.senderMode,
    ...sender,
    lastError: config.senderMode === 'SCHOOL_OWNED' ? (own?.lastError ?? null) : null,
    reportPublished: config.reportPublished,
    announcements: config.announcements,
    managedAvailable: managedAvailable(storage),
    ownNumber: own && {
      status: own.status,
      phoneNumberId: own.phoneNumberId,
      wabaId: own.wabaId,
      displayPhoneNumber: own.displayPhoneNumber,
      verifiedBusinessName: own.verifiedBusinessName,
      lastError: own.lastError,
      hasAppSecret: own.sealedAppSecret !== null,
      webhookVerifyToken: config.webhookVerifyToken,
    },
    templates: config.templates,
  };
}

function messagesOf(storage: Storage, schoolId: string): Array<StoredMessage & { id: string }> {
  const { items } = storage.listLive({
    collection: WHATSAPP_MESSAGES,
    schoolId,
    where: [],
    offset: 0,
    limit: 100_000,
  });
  return items
    .map((r) => ({ ...(r.data as unknown as StoredMessage), id: r.id }))
    .sort((a, b) => b.createdAt.localeCompare(a.createdAt) || b.id.localeCompare(a.id));
}

function usage(storage: Storage, schoolId: string, now = new Date()) {
  const month = now.toISOString().slice(0, 7);
  const counted = messagesOf(storage, schoolId).filter(
    (m) => m.createdAt.startsWith(month) && m.status !== 'FAILED' && m.status !== 'SKIPPED_CAP',
  );
  const used = counted.filter((m) => m.via === 'MANAGED').length;
  const config = loadConfig(storage, schoolId);
  return {
    month,
    allowance: MONTHLY_ALLOWANCE,
    used,
    remaining: Math.max(MONTHLY_ALLOWANCE - used, 0),
    ownNumberMessages: counted.filter((m) => m.via === 'OWN').length,
    unlimited: config.senderMode === 'SCHOOL_OWNED',
  };
}

const oneOf = <T extends string>(list: readonly T[], value: unknown, what: string): T => {
  if (!list.includes(value as T)) throw badInput(`${what} must be one of ${list.join(', ')}.`);
  return value as T;
};

function updateMessagingSettings(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const config = loadConfig(storage, schoolId);
  const channel = oneOf(CHANNELS, args.input.channel, 'The channel');
  const senderMode = oneOf(SENDER_MODES, args.input.senderMode, 'The WhatsApp number');
  if (channel !== 'SMS' && senderMode === 'NONE') {
    throw badInput('Choose a WhatsApp number before sending alerts on WhatsApp.');
  }
  if (senderMode === 'SCHOOL_OWNED' && config.ownNumber?.status !== 'CONNECTED') {
    throw badInput("Connect your school's own number before choosing it.");
  }
  if (senderMode === 'MIREVALD_MANAGED' && !managedAvailable(storage) && config.senderMode !== 'MIREVALD_MANAGED') {
    throw badInput("QEN's number is not available yet.");
  }
  const next: StoredConfig = {
    ...config,
    channel,
    senderMode,
    reportPublished: args.input.reportPublished === true,
    announcements: args.input.announcements === true,
  };
  saveConfig(storage, schoolId, next);
  return view(storage, next);
}

const META_ID = /^\d{5,32}$/;
const MAX_SECRET = 1024;

function connectWhatsAppSender(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const text = (v: unknown) => (typeof v === 'string' ? v.trim() : '');
  const phoneNumberId = text(args.input.phoneNumberId);
  const wabaId = text(args.input.wabaId);
  const accessToken = text(args.input.accessToken);
  const appSecret = text(args.input.appSecret) || null;
  if (!META_ID.test(phoneNumberId)) throw badInput('The phone number ID is a long number from WhatsApp Manager.');
  if (!META_ID.test(wabaId)) throw badInput('The WhatsApp Business account ID is a long number from WhatsApp Manager.');
  if (!accessToken) throw badInput('Enter the access token.');
  if (accessToken.length > MAX_SECRET || (appSecret?.length ?? 0) > MAX_SECRET) {
    throw badInput('That token is longer than Meta ever issues.');
  }
  // The fake provider's check with Meta; a test can make it refuse the details.
  const refusal = ctx.services.testControls?.faults.whatsAppCheckFails
    ? "Meta did not accept these details: the access token can't reach this phone number ID."
    : null;
  if (refusal) throw badInput(refusal);
  const config = loadConfig(storage, schoolId);
  const schoolName = storage.getRecord('schools', schoolId)?.data.name;
  const next: StoredConfig = {
    ...config,
    ownNumber: {
      status: 'CONNECTED',
      phoneNumberId,
      wabaId,
      displayPhoneNumber: `+1 555 01${phoneNumberId.slice(-2)}`,
      verifiedBusinessName: typeof schoolName === 'string' ? schoolName : null,
      lastError: null,
      sealedAccessToken: seal(storage, accessToken),
      sealedAppSecret: appSecret ? seal(storage, appSecret) : null,
    },
  };
  saveConfig(storage, schoolId, next);
  return view(storage, next);
}

/** The administrator's school's configuration changed as given, stored and answered. */
function changeConfig(ctx: Context, change: (config: StoredConfig) => StoredConfig) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const next = change(loadConfig(storage, schoolId));
  saveConfig(storage, schoolId, next);
  return view(storage, next);
}

// The sealed token goes with the number; alerts that used it fall back to SMS.
const disconnectWhatsAppSender = (_: unknown, __: unknown, ctx: Context) =>
  changeConfig(ctx, (config) => ({
    ...config,
    ownNumber: null,
    ...(config.senderMode === 'SCHOOL_OWNED' ? { senderMode: 'NONE' as const, channel: 'SMS' as const } : {}),
  }));

const syncWhatsAppTemplates = (_: unknown, __: unknown, ctx: Context) =>
  changeConfig(ctx, (config) => ({
    ...config,
    templates: config.templates.map((t) => (t.status === 'PENDING' ? { ...t, status: 'APPROVED', error: null } : t)),
  }));

function sendWhatsAppTest(_: unknown, args: { phone: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const to = phoneKey(args.phone);
  if (!/^\d{6,15}$/.test(to)) throw badInput('Enter a WhatsApp number in digits, with its country code.');
  const config = loadConfig(storage, schoolId);
  if (config.senderMode === 'NONE') return { ok: false, message: 'Choose a WhatsApp number and save first.' };
  const via = config.senderMode === 'SCHOOL_OWNED' ? 'OWN' : 'MANAGED';
  if (via === 'OWN' && config.ownNumber?.status !== 'CONNECTED') {
    return { ok: false, message: "Your school's own number is not connected." };
  }
  const now = new Date();
  const { remaining } = usage(storage, schoolId, now);
  const capped = via === 'MANAGED' && remaining <= 0;
  logMessage(storage, schoolId, {
    eventType: 'TEST',
    to,
    studentName: null,
    status: capped ? 'SKIPPED_CAP' : 'SENT',
    error: null,
    createdAt: now.toISOString(),
    via,
  });
  return capped
    ? { ok: false, message: "This month's allowance is used up." }
    : { ok: true, message: `Test message sent to +${to}.` };
}

function studentOf(ctx: Context, schoolId: string, studentId: string): Record<string, unknown> {
  const record = ctx.services.storage.getRecord('students', String(studentId));
  if (!record || record.deleted || record.schoolId !== schoolId)
    throw notFound('No student of your school has that id.');
  return record.data;
}

function consentRows(storage: Storage, schoolId: string, student: Record<string, unknown>) {
  return guardianNumbers(student).map(({ phone, name }) => {
    const consent = loadConsent(storage, schoolId, phone);
    return {
      phone,
      name,
      status: consent?.status ?? null,
      source: consent?.source ?? null,
      decidedAt: consent?.decidedAt ?? null,
      parentDecided: consent?.parentDecided === true,
    };
  });
}

function whatsAppConsents(_: unknown, args: { studentId: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  return consentRows(ctx.services.storage, schoolId, studentOf(ctx, schoolId, args.studentId));
}

function recordWhatsAppConsent(
  _: unknown,
  args: { studentId: string; phone: string; consented: boolean },
  ctx: Context,
) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const student = studentOf(ctx, schoolId, args.studentId);
  const phone = phoneKey(args.phone);
  if (!guardianNumbers(student).some((g) => g.phone === phone)) {
    throw badInput("That number is not on this student's record.");
  }
  if (loadConsent(storage, schoolId, phone)?.parentDecided) {
    throw badInput('Only the parent can switch this back on.');
  }
  saveConsent(storage, schoolId, {
    phone,
    status: args.consented ? 'OPTED_IN' : 'OPTED_OUT',
    source: 'ADMIN_RECORDED',
    decidedAt: new Date().toISOString(),
    parentDecided: false,
  });
  return consentRows(storage, schoolId, student);
}

function recordWhatsAppConsentForClass(
  _: unknown,
  args: { classSectionId?: string | null; consented: boolean },
  ctx: Context,
) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const where = args.classSectionId ? [{ paths: ['$.classId'], value: String(args.classSectionId) }] : [];
  const { items } = storage.listLive({ collection: 'students', schoolId, where, offset: 0, limit: 100_000 });
  const phones = new Set(items.flatMap((s) => guardianNumbers(s.data).map((g) => g.phone)));
  const decidedAt = new Date().toISOString();
  let recorded = 0;
  storage.transaction(() => {
    for (const phone of phones) {
      // A parent's own choice in the parent app outranks the school's form.
      if (loadConsent(storage, schoolId, phone)?.parentDecided) continue;
      saveConsent(storage, schoolId, {
        phone,
        status: args.consented ? 'OPTED_IN' : 'OPTED_OUT',
        source: 'ADMIN_RECORDED',
        decidedAt,
        parentDecided: false,
      });
      recorded += 1;
    }
  });
  return recorded;
}

function whatsAppMessages(
  _: unknown,
  args: { status?: string | null; limit?: number | null; offset?: number | null },
  ctx: Context,
) {
  const { schoolId } = administrator(ctx);
  const limit = Math.min(Math.max(args.limit ?? 20, 0), 200);
  const offset = Math.max(args.offset ?? 0, 0);
  const all = messagesOf(ctx.services.storage, schoolId).filter((m) => !args.status || m.status === args.status);
  return {
    total: all.length,
    items: all.slice(offset, offset + limit).map(({ via: _via, ...m }) => m),
  };
}

/** Parent messaging by SMS and WhatsApp, with a provider that only pretends to send. */
export function messagingModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: {
        whatsAppConfiguration: (_: unknown, __: unknown, ctx: Context) => {
          const { schoolId } = administrator(ctx);
          return view(ctx.services.storage, loadConfig(ctx.services.storage, schoolId));
        },
        whatsAppUsage: (_: unknown, __: unknown, ctx: Context) =>
          usage(ctx.services.storage, administrator(ctx).schoolId),
        whatsAppMessages,
        whatsAppConsents,
      },
      Mutation: {
        updateMessagingSettings,
        connectWhatsAppSender,
        disconnectWhatsAppSender,
        syncWhatsAppTemplates,
        sendWhatsAppTest,
        recordWhatsAppConsentForClass,
        recordWhatsAppConsent,
      },
    },
  };
}
