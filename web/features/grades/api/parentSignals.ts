import { gql, type TypedDocumentNode } from '@apollo/client';
import type { FollowUpAudience, ParentSignalRow } from '../utils/parentSignals';

export type ParentItemKind = 'TERMINAL_REPORT' | 'ANNOUNCEMENT';

export const MY_PARENT_SIGNALS_ACCESS: TypedDocumentNode<
  { myParentSignalsAccess: { enabled: boolean; seesAll: boolean } },
  Record<string, never>
> = gql`
  query MyParentSignalsAccess {
    myParentSignalsAccess {
      enabled
      seesAll
    }
  }
`;

export interface ParentSignalsSummary {
  kind: ParentItemKind;
  itemId: string;
  title: string;
  sentAt: string | null;
  parents: number;
  opened: number;
  acknowledged: number;
  requiresAcknowledgement: boolean;
}

export const PARENT_SIGNALS_LIST: TypedDocumentNode<{ parentSignalsList: ParentSignalsSummary[] }, { since?: string }> =
  gql`
    query ParentSignalsList($since: DateTime) {
      parentSignalsList(since: $since) {
        kind
        itemId
        title
        sentAt
        parents
        opened
        acknowledged
        requiresAcknowledgement
      }
    }
  `;

interface Counts {
  parents: number;
  reached: number;
  opened: number;
  acknowledged: number;
  noRoute: number;
}

export interface ParentSignalsDetail extends Counts {
  kind: ParentItemKind;
  itemId: string;
  title: string;
  sentAt: string | null;
  byClass: Array<Counts & { label: string }>;
  rows: ParentSignalRow[];
  note: string | null;
  emailNote: string | null;
  canFollowUp: boolean;
}

export const PARENT_SIGNALS: TypedDocumentNode<
  { parentSignals: ParentSignalsDetail },
  { kind: ParentItemKind; id: string }
> = gql`
  query ParentSignals($kind: ParentItemKind!, $id: ID!) {
    parentSignals(kind: $kind, id: $id) {
      kind
      itemId
      title
      sentAt
      parents
      reached
      opened
      acknowledged
      noRoute
      byClass {
        label
        parents
        reached
        opened
        acknowledged
        noRoute
      }
      rows {
        parentId
        parentName
        children
        classes
        channels {
          channel
          status
          text
        }
        reached
        noRoute
        openedAt
        acknowledgedAt
        remindersSent
      }
      note
      emailNote
      canFollowUp
    }
  }
`;

export const SEND_PARENT_FOLLOW_UP: TypedDocumentNode<
  { sendParentFollowUp: { sent: number } | null },
  { kind: ParentItemKind; id: string; audience: FollowUpAudience; parents?: string[]; message: string }
> = gql`
  mutation SendParentFollowUp(
    $kind: ParentItemKind!
    $id: ID!
    $audience: FollowUpAudience!
    $parents: [ID!]
    $message: String!
  ) {
    sendParentFollowUp(kind: $kind, id: $id, audience: $audience, parents: $parents, message: $message) {
      sent
    }
  }
`;
