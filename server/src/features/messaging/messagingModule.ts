import { type Context } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { administrator } from './messagingAccess.js';
import { loadConfig } from './messagingRecords.js';
import { sendWhatsAppTest, usage, whatsAppMessages } from './messageLog.js';
import { recordWhatsAppConsent, recordWhatsAppConsentForClass, whatsAppConsents } from './parentConsents.js';
import {
  connectWhatsAppSender,
  disconnectWhatsAppSender,
  syncWhatsAppTemplates,
  updateMessagingSettings,
  view,
} from './senderSettings.js';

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
