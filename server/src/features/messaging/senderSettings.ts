/**
 * How the school alerts parents: the channel and the WhatsApp number (QEN's shared one or the
 * school's own, whose secrets are sealed and never answered), and the configuration as the page sees it.
 */
import { type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { administrator } from './messagingAccess.js';
import {
  CHANNELS,
  SENDER_MODES,
  loadConfig,
  managedAvailable,
  saveConfig,
  type StoredConfig,
} from './messagingRecords.js';
import { seal } from './sealing.js';

const SHARED_NUMBER = { display: '+44 7700 900123', name: 'QEN School Alerts' };

/** The configuration as the page sees it: the own number's secrets reduced to whether one is kept. */
export function view(storage: Storage, config: StoredConfig) {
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

const oneOf = <T extends string>(list: readonly T[], value: unknown, what: string): T => {
  if (!list.includes(value as T)) throw badInput(`${what} must be one of ${list.join(', ')}.`);
  return value as T;
};

export function updateMessagingSettings(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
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

export function connectWhatsAppSender(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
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
export const disconnectWhatsAppSender = (_: unknown, __: unknown, ctx: Context) =>
  changeConfig(ctx, (config) => ({
    ...config,
    ownNumber: null,
    ...(config.senderMode === 'SCHOOL_OWNED' ? { senderMode: 'NONE' as const, channel: 'SMS' as const } : {}),
  }));

export const syncWhatsAppTemplates = (_: unknown, __: unknown, ctx: Context) =>
  changeConfig(ctx, (config) => ({
    ...config,
    templates: config.templates.map((t) => (t.status === 'PENDING' ? { ...t, status: 'APPROVED', error: null } : t)),
  }));
