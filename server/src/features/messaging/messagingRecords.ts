import { randomBytes } from 'node:crypto';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';

/**
 * Where the fake messaging provider keeps each school's state. None of these collections is synced:
 * only the messaging operations read or write them, and nothing is ever sent anywhere.
 */
export const WHATSAPP_CONFIG = 'whatsAppConfig';
export const WHATSAPP_MESSAGES = 'whatsAppMessages';
export const WHATSAPP_CONSENTS = 'whatsAppConsents';

/** Server setting: "0" hides the shared number from every school. */
export const MANAGED_AVAILABLE_SETTING = 'whatsapp_managed_available';

/** Messages a school may send each month from the shared number. */
export const MONTHLY_ALLOWANCE = 1000;

export const CHANNELS = ['SMS', 'WHATSAPP', 'WHATSAPP_THEN_SMS'] as const;
export const SENDER_MODES = ['NONE', 'MIREVALD_MANAGED', 'SCHOOL_OWNED'] as const;
export type Channel = (typeof CHANNELS)[number];
export type SenderMode = (typeof SENDER_MODES)[number];

export interface Template {
  key: string;
  label: string;
  text: string;
  status: string;
  error: string | null;
}

/** The school's own number as stored: its secrets only sealed. */
export interface StoredOwnNumber {
  status: string;
  phoneNumberId: string;
  wabaId: string;
  displayPhoneNumber: string | null;
  verifiedBusinessName: string | null;
  lastError: string | null;
  sealedAccessToken: string;
  sealedAppSecret: string | null;
}

export interface StoredConfig {
  channel: Channel;
  senderMode: SenderMode;
  reportPublished: boolean;
  announcements: boolean;
  webhookVerifyToken: string;
  ownNumber: StoredOwnNumber | null;
  templates: Template[];
}

export interface StoredMessage {
  eventType: string;
  to: string;
  studentName: string | null;
  status: string;
  error: string | null;
  createdAt: string;
  /** Which number sent it: the shared one counts against the allowance, the school's own does not. */
  via: 'MANAGED' | 'OWN';
}

export interface StoredConsent {
  phone: string;
  status: 'OPTED_IN' | 'OPTED_OUT';
  source: 'PARENT_APP' | 'ADMIN_RECORDED' | 'INBOUND_STOP';
  decidedAt: string;
  parentDecided: boolean;
}

export const DEFAULT_TEMPLATES: readonly Template[] = [
  {
    key: 'absence_alert',
    label: 'Absence',
    text: '{{school}}: {{student}} was marked absent today. Please contact the school if this is unexpected.',
    status: 'PENDING',
    error: null,
  },
  {
    key: 'consecutive_absence',
    label: 'Absent several days',
    text: '{{school}}: {{student}} has been absent for {{days}} school days in a row. Please contact the school.',
    status: 'PENDING',
    error: null,
  },
  {
    key: 'report_published',
    label: 'Report card ready',
    text: "{{school}}: {{student}}'s report card for {{term}} is ready. Open the parent app to read it.",
    status: 'PENDING',
    error: null,
  },
];

/** A verify token Meta's webhook set-up must echo; random per school. */
export const newVerifyToken = () => randomBytes(16).toString('hex');

export function defaultConfig(): StoredConfig {
  return {
    channel: 'SMS',
    senderMode: 'NONE',
    reportPublished: false,
    announcements: false,
    webhookVerifyToken: newVerifyToken(),
    ownNumber: null,
    templates: DEFAULT_TEMPLATES.map((t) => ({ ...t })),
  };
}

/** The school's configuration, made (with its verify token) the first time it is asked for. */
export function loadConfig(storage: Storage, schoolId: string): StoredConfig {
  const stored = storage.getRecord(WHATSAPP_CONFIG, schoolId)?.data as Partial<StoredConfig> | undefined;
  if (stored?.webhookVerifyToken) return { ...defaultConfig(), ...stored } as StoredConfig;
  const fresh = { ...defaultConfig(), ...stored };
  saveConfig(storage, schoolId, fresh);
  return fresh;
}

export function saveConfig(storage: Storage, schoolId: string, config: StoredConfig): void {
  storage.saveDocument(WHATSAPP_CONFIG, schoolId, schoolId, { ...config });
}

export const managedAvailable = (storage: Storage) => storage.getMeta(MANAGED_AVAILABLE_SETTING) !== '0';

/** A phone number as the provider keys it: its digits, without "+", blanks or dashes. */
export const phoneKey = (phone: unknown): string => String(phone ?? '').replace(/[\s+\-().]/g, '');

export const consentId = (schoolId: string, phone: string) => `${schoolId}:${phone}`;

export function saveConsent(storage: Storage, schoolId: string, consent: StoredConsent): void {
  storage.saveDocument(WHATSAPP_CONSENTS, consentId(schoolId, consent.phone), schoolId, { ...consent });
}

export function loadConsent(storage: Storage, schoolId: string, phone: string): StoredConsent | null {
  const record = storage.getRecord(WHATSAPP_CONSENTS, consentId(schoolId, phone));
  return record && !record.deleted && record.schoolId === schoolId ? (record.data as unknown as StoredConsent) : null;
}

/** Guardian numbers on a student record, each once, with the first name given for it. */
export function guardianNumbers(student: Record<string, unknown>): Array<{ phone: string; name: string | null }> {
  const seen = new Map<string, string | null>();
  const guardians = Array.isArray(student.guardians) ? student.guardians : [];
  for (const g of guardians as Array<Record<string, unknown>>) {
    const phone = phoneKey(g?.phone);
    if (!/^\d{6,15}$/.test(phone) || seen.has(phone)) continue;
    seen.set(phone, typeof g.name === 'string' && g.name ? g.name : null);
  }
  return [...seen].map(([phone, name]) => ({ phone, name }));
}

/** Keeps a sent message in the school's message log. */
export function logMessage(storage: Storage, schoolId: string, message: StoredMessage): void {
  storage.saveDocument(WHATSAPP_MESSAGES, newId(), schoolId, { ...message });
}
