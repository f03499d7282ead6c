/** The messages the fake provider logged: the month's use of the allowance, a test message, and the list. */
import { type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { administrator } from './messagingAccess.js';
import {
  MONTHLY_ALLOWANCE,
  WHATSAPP_MESSAGES,
  loadConfig,
  logMessage,
  phoneKey,
  type StoredMessage,
} from './messagingRecords.js';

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

export function usage(storage: Storage, schoolId: string, now = new Date()) {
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

export function sendWhatsAppTest(_: unknown, args: { phone: string }, ctx: Context) {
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

export function whatsAppMessages(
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
