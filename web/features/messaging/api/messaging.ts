import { gql, type TypedDocumentNode } from '@apollo/client';
import type {
  MessagingSettingsInput,
  WhatsAppConfiguration,
  WhatsAppConsentRow,
  WhatsAppMessage,
  WhatsAppUsage,
} from '../utils/types';

const CONFIGURATION = gql`
  fragment WhatsAppConfigurationFields on WhatsAppConfiguration {
    channel
    senderMode
    status
    displayPhoneNumber
    verifiedBusinessName
    lastError
    reportPublished
    announcements
    managedAvailable
    ownNumber {
      status
      phoneNumberId
      wabaId
      displayPhoneNumber
      verifiedBusinessName
      lastError
      hasAppSecret
      webhookVerifyToken
    }
    templates {
      key
      label
      text
      status
      error
    }
  }
`;

const CONSENT = gql`
  fragment WhatsAppConsentFields on WhatsAppConsentRow {
    phone
    name
    status
    source
    decidedAt
    parentDecided
  }
`;

export const WHATSAPP_OVERVIEW: TypedDocumentNode<
  { whatsAppConfiguration: WhatsAppConfiguration; whatsAppUsage: WhatsAppUsage },
  Record<string, never>
> = gql`
  query WhatsAppOverview {
    whatsAppConfiguration {
      ...WhatsAppConfigurationFields
    }
    whatsAppUsage {
      month
      allowance
      used
      remaining
      ownNumberMessages
      unlimited
    }
  }
  ${CONFIGURATION}
`;

export const WHATSAPP_MESSAGES: TypedDocumentNode<
  { whatsAppMessages: { total: number; items: WhatsAppMessage[] } },
  { status: string | null; limit: number; offset?: number }
> = gql`
  query WhatsAppMessages($status: String, $limit: Int, $offset: Int) {
    whatsAppMessages(status: $status, limit: $limit, offset: $offset) {
      total
      items {
        id
        eventType
        to
        studentName
        status
        error
        createdAt
      }
    }
  }
`;

export const UPDATE_MESSAGING_SETTINGS: TypedDocumentNode<
  { updateMessagingSettings: WhatsAppConfiguration },
  { input: MessagingSettingsInput }
> = gql`
  mutation UpdateMessagingSettings($input: MessagingSettingsInput!) {
    updateMessagingSettings(input: $input) {
      ...WhatsAppConfigurationFields
    }
  }
  ${CONFIGURATION}
`;

export interface ConnectWhatsAppSenderInput {
  phoneNumberId: string;
  wabaId: string;
  accessToken: string;
  appSecret: string | null;
}

export const CONNECT_WHATSAPP_SENDER: TypedDocumentNode<
  { connectWhatsAppSender: WhatsAppConfiguration },
  { input: ConnectWhatsAppSenderInput }
> = gql`
  mutation ConnectWhatsAppSender($input: ConnectWhatsAppSenderInput!) {
    connectWhatsAppSender(input: $input) {
      ...WhatsAppConfigurationFields
    }
  }
  ${CONFIGURATION}
`;

export const DISCONNECT_WHATSAPP_SENDER: TypedDocumentNode<
  { disconnectWhatsAppSender: WhatsAppConfiguration },
  Record<string, never>
> = gql`
  mutation DisconnectWhatsAppSender {
    disconnectWhatsAppSender {
      ...WhatsAppConfigurationFields
    }
  }
  ${CONFIGURATION}
`;

export const SYNC_WHATSAPP_TEMPLATES: TypedDocumentNode<
  { syncWhatsAppTemplates: WhatsAppConfiguration },
  Record<string, never>
> = gql`
  mutation SyncWhatsAppTemplates {
    syncWhatsAppTemplates {
      ...WhatsAppConfigurationFields
    }
  }
  ${CONFIGURATION}
`;

export const SEND_WHATSAPP_TEST: TypedDocumentNode<
  { sendWhatsAppTest: { ok: boolean; message: string } },
  { phone: string }
> = gql`
  mutation SendWhatsAppTest($phone: String!) {
    sendWhatsAppTest(phone: $phone) {
      ok
      message
    }
  }
`;

export const RECORD_WHATSAPP_CONSENT_FOR_CLASS: TypedDocumentNode<
  { recordWhatsAppConsentForClass: number },
  { classSectionId: string | null; consented: boolean }
> = gql`
  mutation RecordWhatsAppConsentForClass($classSectionId: ID, $consented: Boolean!) {
    recordWhatsAppConsentForClass(classSectionId: $classSectionId, consented: $consented)
  }
`;

export const WHATSAPP_CONSENTS: TypedDocumentNode<{ whatsAppConsents: WhatsAppConsentRow[] }, { studentId: string }> =
  gql`
    query WhatsAppConsents($studentId: ID!) {
      whatsAppConsents(studentId: $studentId) {
        ...WhatsAppConsentFields
      }
    }
    ${CONSENT}
  `;

export const RECORD_WHATSAPP_CONSENT: TypedDocumentNode<
  { recordWhatsAppConsent: WhatsAppConsentRow[] },
  { studentId: string; phone: string; consented: boolean }
> = gql`
  mutation RecordWhatsAppConsent($studentId: ID!, $phone: String!, $consented: Boolean!) {
    recordWhatsAppConsent(studentId: $studentId, phone: $phone, consented: $consented) {
      ...WhatsAppConsentFields
    }
  }
  ${CONSENT}
`;
