import { gql } from '@apollo/client';

/** Every answer that carries items carries them whole. */
const OPS_ITEM_FIELDS = `
  id
  kind
  kindLabel
  group
  title
  detail
  count
  subjectLabel
  target { kind id }
  day
  owner { id name isAdmin }
  ownerSetByHand
  dueAt
  dueSetByHand
  overdue
  status
  escalationLevel
  escalationPath { level label at reached }
  fixedWhen
  canMarkDone
  firstDetectedAt
  resolvedAt
  resolvedHow
  closedByName
  history { at action byName text }
`;

const SUMMARY_FIELDS = `
  enabled
  isSchoolDay
  dayNote
  summary { open overdue dueToday escalated fixedToday notDoneInTime }
  live { lessonsNotStarted registersTaken registersTotal staffAway }
`;

export const OPS_ROOM = gql`
  query OpsRoom($refresh: Boolean) {
    opsRoom(refresh: $refresh) {
      ${SUMMARY_FIELDS}
      asOf
      groups { key title open overdue }
      items { ${OPS_ITEM_FIELDS} }
    }
  }
`;

export const OPS_ROOM_STATS = gql`
  query OpsRoomStats {
    opsRoom {
      ${SUMMARY_FIELDS}
    }
  }
`;

export const OPS_ITEMS_CLOSED = gql`
  query OpsItemsClosed($limit: Int) {
    opsItems(limit: $limit) { ${OPS_ITEM_FIELDS} }
  }
`;

export const MY_OPS_ITEMS = gql`
  query MyOpsItems {
    myOpsItems { ${OPS_ITEM_FIELDS} }
  }
`;

export const UPDATE_OPS_ITEM = gql`
  mutation UpdateOpsItem($id: ID!, $input: UpdateOpsItemInput!) {
    updateOpsItem(id: $id, input: $input) { ${OPS_ITEM_FIELDS} }
  }
`;

export const ADD_OPS_ITEM_NOTE = gql`
  mutation AddOpsItemNote($id: ID!, $text: String!, $inProgress: Boolean) {
    addOpsItemNote(id: $id, text: $text, inProgress: $inProgress) { ${OPS_ITEM_FIELDS} }
  }
`;

export const RESOLVE_OPS_ITEM = gql`
  mutation ResolveOpsItem($id: ID!, $note: String) {
    resolveOpsItem(id: $id, note: $note) { ${OPS_ITEM_FIELDS} }
  }
`;

export const DISMISS_OPS_ITEM = gql`
  mutation DismissOpsItem($id: ID!, $note: String!) {
    dismissOpsItem(id: $id, note: $note) { ${OPS_ITEM_FIELDS} }
  }
`;

export const REOPEN_OPS_ITEM = gql`
  mutation ReopenOpsItem($id: ID!) {
    reopenOpsItem(id: $id) { ${OPS_ITEM_FIELDS} }
  }
`;

const SETTINGS_FIELDS = `
  enabled
  lastRunAt
  kinds {
    kind label about group dueFrom fixedWhen unit maxValue enabled dueFixed dueAfter escalateAfter adminAfter nextInLine
  }
`;

export const OPS_ROOM_SETTINGS = gql`
  query OpsRoomSettings {
    opsRoomSettings { ${SETTINGS_FIELDS} }
  }
`;

export const UPDATE_OPS_ROOM_SETTINGS = gql`
  mutation UpdateOpsRoomSettings($enabled: Boolean, $kinds: [OpsKindSettingInput!]) {
    updateOpsRoomSettings(enabled: $enabled, kinds: $kinds) { ${SETTINGS_FIELDS} }
  }
`;

export interface EscalationStep {
  level: number;
  label?: string | null;
  at?: string | null;
  reached: boolean;
}

export interface HistoryLine {
  at: string;
  action: string;
  byName?: string | null;
  text?: string | null;
}

export interface OpsItem {
  id: string;
  kind: string;
  kindLabel: string;
  group: string;
  title: string;
  detail?: string | null;
  count: number;
  subjectLabel?: string | null;
  target: { kind: string; id?: string | null };
  day: string;
  owner: { id: string; name: string; isAdmin: boolean };
  ownerSetByHand: boolean;
  dueAt: string;
  dueSetByHand: boolean;
  overdue: boolean;
  status: string;
  escalationLevel: number;
  escalationPath: EscalationStep[];
  fixedWhen?: string | null;
  canMarkDone: boolean;
  firstDetectedAt?: string | null;
  resolvedAt?: string | null;
  resolvedHow?: string | null;
  closedByName?: string | null;
  history: HistoryLine[];
}

export interface OpsSummary {
  open: number;
  overdue: number;
  dueToday: number;
  escalated: number;
  fixedToday: number;
  notDoneInTime: number;
}

export interface OpsLive {
  lessonsNotStarted: number;
  registersTaken: number;
  registersTotal: number;
  staffAway: number;
}

export interface OpsGroup {
  key: string;
  title: string;
  open: number;
  overdue: number;
}

export interface OpsRoomAnswer {
  enabled: boolean;
  asOf?: string | null;
  isSchoolDay: boolean;
  dayNote?: string | null;
  summary: OpsSummary;
  live: OpsLive;
  groups?: OpsGroup[];
  items?: OpsItem[];
}

export interface OpsKindSetting {
  kind: string;
  label: string;
  about?: string | null;
  group?: string | null;
  dueFrom?: string | null;
  fixedWhen?: string | null;
  unit: string;
  maxValue: number;
  enabled: boolean;
  dueFixed: boolean;
  dueAfter: number;
  escalateAfter: number;
  adminAfter: number;
  nextInLine?: string | null;
}

export interface OpsRoomSettings {
  enabled: boolean;
  lastRunAt?: string | null;
  kinds: OpsKindSetting[];
}
