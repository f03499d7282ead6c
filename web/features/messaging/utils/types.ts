/** What the school server answers about parent messaging; every field is the server's. */

export type MessagingChannel = 'SMS' | 'WHATSAPP' | 'WHATSAPP_THEN_SMS';
export type SenderMode = 'NONE' | 'MIREVALD_MANAGED' | 'SCHOOL_OWNED';

export interface OwnNumber {
  status: string;
  phoneNumberId: string;
  wabaId: string;
  displayPhoneNumber: string | null;
  verifiedBusinessName: string | null;
  lastError: string | null;
  hasAppSecret: boolean;
  webhookVerifyToken: string;
}

export interface MessageTemplate {
  key: string;
  label: string;
  text: string;
  status: string;
  error: string | null;
}

export interface WhatsAppConfiguration {
  channel: MessagingChannel;
  senderMode: SenderMode;
  status: string | null;
  displayPhoneNumber: string | null;
  verifiedBusinessName: string | null;
  lastError: string | null;
  reportPublished: boolean;
  announcements: boolean;
  managedAvailable: boolean;
  ownNumber: OwnNumber | null;
  templates: MessageTemplate[];
}

export interface WhatsAppUsage {
  month: string;
  allowance: number;
  used: number;
  remaining: number;
  ownNumberMessages: number;
  unlimited: boolean;
}

export interface WhatsAppMessage {
  id: string;
  eventType: string;
  to: string;
  studentName: string | null;
  status: string;
  error: string | null;
  createdAt: string;
}

export interface WhatsAppConsentRow {
  phone: string;
  name: string | null;
  status: string | null;
  source: string | null;
  decidedAt: string | null;
  parentDecided: boolean;
}

/** The settings the administrator edits and saves together. */
export interface MessagingSettingsInput {
  channel: MessagingChannel;
  senderMode: SenderMode;
  reportPublished: boolean;
  announcements: boolean;
}
