/** The ledger's server operations: reading entries, checking the chain and its checkpoints. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { LedgerChange, LedgerCheckpointSummary, LedgerLink, LedgerVerification } from '@qen/contract';

export type { LedgerChange, LedgerLink, LedgerVerification };
export type LedgerCheckpoint = LedgerCheckpointSummary;

/** One ledger entry as the server wrote it; read only. */
export interface LedgerEvent {
  id: string;
  seq: number;
  at: string;
  action: string;
  actionLabel: string;
  recordLabel?: string | null;
  studentName?: string | null;
  student?: string | null;
  term?: string | null;
  reason?: string | null;
  flags: string[];
  reportTiming?: string | null;
  snapshot?: unknown;
  actor: { id?: string | null; model?: string | null; name?: string | null; role?: string | null };
  via?: { kind: string; name?: string | null } | null;
  record: { model: string; id: string };
  changes: LedgerChange[];
  links: LedgerLink[];
}

export interface LedgerGroup {
  key: string;
  label: string;
  actions?: Array<{ action: string; label: string }>;
}

export interface LedgerAccess {
  canView: boolean;
  canVerify: boolean;
  groups: LedgerGroup[];
}

export const LEDGER_EVENT_FIELDS = gql`
  fragment LedgerEventFields on LedgerEvent {
    id
    seq
    at
    action
    actionLabel
    recordLabel
    studentName
    student
    term
    reason
    flags
    reportTiming
    snapshot
    actor {
      id
      model
      name
      role
    }
    via {
      kind
      name
    }
    record {
      model
      id
    }
    changes {
      field
      label
      from
      to
    }
    links {
      model
      id
      label
    }
  }
`;

export const MY_LEDGER_ACCESS: TypedDocumentNode<{ myLedgerAccess: LedgerAccess | null }> = gql`
  query MyLedgerAccess {
    myLedgerAccess {
      canView
      canVerify
      groups {
        key
        label
        actions {
          action
          label
        }
      }
    }
  }
`;

export const RECORD_HISTORY: TypedDocumentNode<{ recordHistory: LedgerEvent[] }, { model: string; id: string }> = gql`
  query RecordHistory($model: String!, $id: ID!) {
    recordHistory(model: $model, id: $id) {
      ...LedgerEventFields
    }
  }
  ${LEDGER_EVENT_FIELDS}
`;

export const STUDENT_LEDGER: TypedDocumentNode<
  { studentLedger: LedgerEvent[] },
  { student: string; term: string | null }
> = gql`
  query StudentLedger($student: ID!, $term: ID) {
    studentLedger(student: $student, term: $term) {
      ...LedgerEventFields
    }
  }
  ${LEDGER_EVENT_FIELDS}
`;

/** The filter of the ledger page; a key is present only when its field is set. */
export interface LedgerFilter {
  group?: string;
  search?: string;
  student?: string;
  from?: string;
  to?: string;
  flag?: string;
}

export interface LedgerPage {
  nextBefore: number | null;
  items: LedgerEvent[];
}

export const LEDGER_EVENTS: TypedDocumentNode<
  { ledgerEvents: LedgerPage },
  { filter: LedgerFilter; before: number | null; limit: number }
> = gql`
  query LedgerEvents($filter: LedgerFilter, $before: Int, $limit: Int) {
    ledgerEvents(filter: $filter, before: $before, limit: $limit) {
      nextBefore
      items {
        ...LedgerEventFields
      }
    }
  }
  ${LEDGER_EVENT_FIELDS}
`;

export const VERIFY_LEDGER: TypedDocumentNode<{ verifyLedger: LedgerVerification }> = gql`
  query VerifyLedger {
    verifyLedger {
      ok
      checked
      lastSeq
      firstBrokenSeq
      problem
      missing
      otherKey
      keyed
      checkedAt
      checkpointsChecked
      checkpointMismatches
    }
  }
`;

export interface LedgerCheckpoints {
  emailEnabled: boolean;
  email: string | null;
  items: LedgerCheckpoint[];
}

export const LEDGER_CHECKPOINTS: TypedDocumentNode<{ ledgerCheckpoints: LedgerCheckpoints }> = gql`
  query LedgerCheckpoints {
    ledgerCheckpoints {
      emailEnabled
      email
      items {
        id
        seq
        at
        emailedTo
        emailedAt
      }
    }
  }
`;

export const CHECK_LEDGER_ENTRY: TypedDocumentNode<
  { checkLedgerEntry: { result: string; at: string | null } },
  { seq: number; hash: string }
> = gql`
  query CheckLedgerEntry($seq: Int!, $hash: String!) {
    checkLedgerEntry(seq: $seq, hash: $hash) {
      result
      at
    }
  }
`;

export const SEND_LEDGER_CHECKPOINT: TypedDocumentNode<{ sendLedgerCheckpoint: LedgerCheckpoint | null }> = gql`
  mutation SendLedgerCheckpoint {
    sendLedgerCheckpoint {
      id
      seq
      emailedTo
      emailedAt
    }
  }
`;

export const SET_LEDGER_CHECKPOINT_EMAILS: TypedDocumentNode<
  { setLedgerCheckpointEmails: boolean },
  { enabled: boolean }
> = gql`
  mutation SetLedgerCheckpointEmails($enabled: Boolean!) {
    setLedgerCheckpointEmails(enabled: $enabled)
  }
`;
