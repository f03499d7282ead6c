/**
 * The Control Room: the day's items that need someone, read by the administrator (`opsRoom`,
 * `opsItems`) and by each owner (`myOpsItems`) in `opsRoomReads.ts`, the changes people make by hand
 * in `opsItemChanges.ts`, and the settings in `opsRoomSettings.ts`; the schema and module here.
 * History, escalation and the closing of fixed items are the server's.
 */
import type { FeatureModule } from '../../graphql/feature.js';
import { opsRoom, opsItems, myOpsItems } from './opsRoomReads.js';
import { updateOpsItem, addOpsItemNote, resolveOpsItem, dismissOpsItem, reopenOpsItem } from './opsItemChanges.js';
import { opsRoomSettings, updateOpsRoomSettings } from './opsRoomSettings.js';

const typeDefs = `
type OpsItemTarget { kind: String!, id: ID }
type OpsItemOwner { id: ID!, name: String!, isAdmin: Boolean! }
type OpsEscalationStep { level: Int!, label: String, at: DateTime, reached: Boolean! }
type OpsHistoryLine { at: DateTime!, action: String!, byName: String, text: String }
type OpsItem {
  id: ID!
  kind: String!
  kindLabel: String!
  group: String!
  title: String!
  detail: String
  count: Int!
  subjectLabel: String
  target: OpsItemTarget!
  day: String!
  owner: OpsItemOwner!
  ownerSetByHand: Boolean!
  dueAt: DateTime!
  dueSetByHand: Boolean!
  overdue: Boolean!
  status: String!
  escalationLevel: Int!
  escalationPath: [OpsEscalationStep!]!
  fixedWhen: String
  canMarkDone: Boolean!
  firstDetectedAt: DateTime
  resolvedAt: DateTime
  resolvedHow: String
  closedByName: String
  history: [OpsHistoryLine!]!
}
type OpsRoomSummary { open: Int!, overdue: Int!, dueToday: Int!, escalated: Int!, fixedToday: Int!, notDoneInTime: Int! }
type OpsRoomLive { lessonsNotStarted: Int!, registersTaken: Int!, registersTotal: Int!, staffAway: Int! }
type OpsRoomGroup { key: String!, title: String!, open: Int!, overdue: Int! }
type OpsRoom {
  enabled: Boolean!
  asOf: DateTime
  isSchoolDay: Boolean!
  dayNote: String
  summary: OpsRoomSummary!
  live: OpsRoomLive!
  groups: [OpsRoomGroup!]!
  items: [OpsItem!]!
}
type OpsKindSetting {
  kind: String!, label: String!, about: String, group: String!, dueFrom: String, fixedWhen: String
  unit: String!, maxValue: Int!, enabled: Boolean!, dueFixed: Boolean!
  dueAfter: Int!, escalateAfter: Int!, adminAfter: Int!, nextInLine: String
}
type OpsRoomSettings { enabled: Boolean!, lastRunAt: DateTime, kinds: [OpsKindSetting!]! }
"One change at a time: an owner, a return to the administrator, a deadline, or started / not started."
input UpdateOpsItemInput { ownerId: ID, toAdmin: Boolean, dueAt: DateTime, inProgress: Boolean }
input OpsKindSettingInput { kind: String!, enabled: Boolean, dueAfter: Int, escalateAfter: Int, adminAfter: Int }
extend type Query {
  "The administrator's view of the day; refresh checks the records again first."
  opsRoom(refresh: Boolean): OpsRoom!
  "Closed items, latest first."
  opsItems(limit: Int): [OpsItem!]!
  "The open items the caller owns."
  myOpsItems: [OpsItem!]!
  opsRoomSettings: OpsRoomSettings!
}
extend type Mutation {
  updateOpsItem(id: ID!, input: UpdateOpsItemInput!): OpsItem!
  addOpsItemNote(id: ID!, text: String!, inProgress: Boolean): OpsItem!
  resolveOpsItem(id: ID!, note: String): OpsItem!
  dismissOpsItem(id: ID!, note: String!): OpsItem!
  reopenOpsItem(id: ID!): OpsItem!
  updateOpsRoomSettings(enabled: Boolean, kinds: [OpsKindSettingInput!]): OpsRoomSettings!
}
`;

export function controlRoomModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { opsRoom, opsItems, myOpsItems, opsRoomSettings },
      Mutation: { updateOpsItem, addOpsItemNote, resolveOpsItem, dismissOpsItem, reopenOpsItem, updateOpsRoomSettings },
    },
  };
}
