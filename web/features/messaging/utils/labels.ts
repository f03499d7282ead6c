import type { KitTone } from '@/core/ui/compact/kit';
import type { MessagingChannel } from './types';

export const CHANNELS: ReadonlyArray<{ value: MessagingChannel; label: string; description: string }> = [
  { value: 'SMS', label: 'SMS', description: 'A text message to every parent number on record.' },
  {
    value: 'WHATSAPP',
    label: 'WhatsApp',
    description: 'Only to parents who agreed to WhatsApp messages. Others get the app notification only.',
  },
  {
    value: 'WHATSAPP_THEN_SMS',
    label: 'WhatsApp, then SMS',
    description: "WhatsApp where a parent agreed; an SMS to any number WhatsApp can't reach.",
  },
];

const EVENT_TYPES: Readonly<Record<string, string>> = {
  ABSENCE: 'Absence',
  CONSECUTIVE_ABSENCE: 'Absent several days',
  ARRIVED_AFTER_ABSENCE: 'Arrived after absence',
  REPORT_PUBLISHED: 'Report card ready',
  ANNOUNCEMENT: 'Announcement',
  TEST: 'Test',
};

const STATUSES: Readonly<Record<string, string>> = {
  QUEUED: 'Waiting',
  SENT: 'Sent',
  DELIVERED: 'Delivered',
  READ: 'Read',
  FAILED: 'Failed',
  SKIPPED_CAP: 'Not sent (allowance used)',
  APPROVED: 'Approved',
  PENDING: 'Waiting for Meta',
  REJECTED: 'Rejected by Meta',
  PAUSED: 'Paused by Meta',
  DISABLED: 'Disabled by Meta',
  NOT_SUBMITTED: 'Not submitted',
};

const GOOD = new Set(['APPROVED', 'DELIVERED', 'READ', 'SENT', 'CONNECTED']);
const BAD = new Set(['FAILED', 'REJECTED', 'DISABLED', 'ERROR', 'SKIPPED_CAP']);
const WAITING = new Set(['PENDING', 'QUEUED', 'PAUSED']);

const own = (table: Readonly<Record<string, string>>, key: string) => (Object.hasOwn(table, key) ? table[key] : null);

/** The event type's label; an unknown type as it comes. */
export const eventTypeLabel = (type: string): string => own(EVENT_TYPES, type) ?? type;

/** A message's, template's or number's status label; an unknown status as it comes. */
export const statusLabel = (status: string | null | undefined): string =>
  status ? (own(STATUSES, status) ?? status) : '';

export function statusTone(status: string | null | undefined): KitTone {
  if (!status) return 'muted';
  if (GOOD.has(status)) return 'ok';
  if (BAD.has(status)) return 'bad';
  if (WAITING.has(status)) return 'warn';
  return 'muted';
}

export function consentStatus(status: string | null | undefined): { label: string; tone: KitTone } {
  if (status === 'OPTED_IN') return { label: 'Agreed', tone: 'ok' };
  if (status === 'OPTED_OUT') return { label: 'Said no', tone: 'bad' };
  return { label: 'Not asked', tone: 'muted' };
}

const SOURCES: Readonly<Record<string, string>> = {
  PARENT_APP: 'chosen by the parent',
  ADMIN_RECORDED: 'recorded by the school',
  INBOUND_STOP: 'the parent replied STOP',
};

export const consentSourceText = (source: string | null | undefined): string =>
  source ? (own(SOURCES, source) ?? '') : '';

/** A record the server has seen; a student still carrying a local id has no numbers there yet. */
export const isServerId = (id: unknown): id is string => typeof id === 'string' && /^[0-9a-f]{24}$/i.test(id);

/** Where Meta sends delivery updates: the school server's address and the fixed path. */
export const webhookUrl = (server: string): string => `${server.replace(/\/+$/, '')}/webhooks/whatsapp`;
