import type { Storage, StoredRecord } from '../storage/db.js';
import type { ReferenceTargets } from '../sync/references.js';
import type { PullScope } from '../sync/scope.js';
import type { FieldRule } from '../sync/writableFields.js';
import type { ChangeBus } from '../graphql/pubsub.js';
import type { TokenService } from '../graphql/tokens.js';
import type { TestControls } from '../test-mode/controls.js';
import type { Identity, Role } from './identity.js';
import type { OutgoingMail } from './mail.js';
import type { SessionEvents } from './sessionEvents.js';
import type { SignInThrottle } from './throttle.js';

// The services every resolver, push rule and watcher is handed, and the push-rule types that hand
// them on: the two refer to each other, so they live in one file.

/** Progress of a set-up step, sent to the caller's sockets. */
export interface ProgressMessage {
  stage: string;
  progress: number;
  error?: string;
}

/** What the resolvers may use; one per running server. */
export interface Services {
  storage: Storage;
  tokens: TokenService;
  bus: ChangeBus;
  /** Emits a socket event to every socket of one user. */
  emitToUser: (userId: string, event: string, payload: ProgressMessage) => void;
  /**
   * Emits a socket event to every socket in a school's room: its signed-in administrators and
   * teachers (non-teaching staff never join it). The payload goes to every one of them as it is.
   */
  emitToSchool: (schoolId: string, event: string, payload: Record<string, unknown>) => void;
  /** Emits a socket event to the administrators watching one exam type (paper) live. */
  emitToExamRoom: (examTypeId: string, event: string, payload: Record<string, unknown>) => void;
  /** The areas' push rules by store, which the generic push applies. */
  pushRules: PushRules;
  /** The areas' watchers of applied pushes by store (the ledger records payments, scores, incidents). */
  pushWatchers?: PushWatchers;
  /** The key that signs ledger entries, from the server's settings; null signs with plain SHA-256. */
  ledgerSigningKey?: string | null;
  /** Present only in test mode. */
  testControls: TestControls | null;
  /** Announces ended sessions to the live transports. */
  sessions: SessionEvents;
  /** Failed sign-ins per account and per client. */
  signInThrottle: SignInThrottle;
  /** The uploaded files, for operations that record a link to one or hand a stored file back. */
  uploads?: {
    has(publicPath: string, folder?: string): boolean;
    read(publicPath: string): { bytes: Buffer; kind: string; contentType: string } | null;
  };
  /** This server's own origin ("http://127.0.0.1:4000"), known once it listens: the origin of every link it makes. */
  ownOrigin: () => string;
  /** Sees every outgoing e-mail after it reaches the outbox (the run command prints them). */
  onMail?: (mail: OutgoingMail) => void;
}

/** One change as a push rule sees it, after the generic checks passed. */
export interface RuleChange {
  identity: Identity;
  store: string;
  operation: 'create' | 'update' | 'delete';
  /** What the push sends (bookkeeping stripped); empty for a deletion. */
  data: Record<string, unknown>;
  /** The record as stored, or null for a new one. */
  stored: StoredRecord | null;
  /**
   * The record as it would be stored: the stored data with the pushed fields over it. It is the
   * object the push stores, so a rule may put a pushed field into the shape the store keeps.
   */
  record: Record<string, unknown>;
  /** The server's storage, inside the change's transaction: for checks against other records. */
  storage: Storage;
  /** The version the change was made on, when it names one. */
  baseVersion?: number | null;
}

/**
 * What an area adds to the generic push of one of its stores: per role, the fields a push may
 * set or may not set (as `writableFields.ts` holds for the stores of the accounts); and a
 * validation that answers why a change may not be applied, or null. Both refuse the one change
 * (REJECTED, with the answer as its reason), never the whole push. `validate` runs inside the
 * change's transaction, after the school, scope, staleness, field and required-field checks, so
 * it may read the storage and trust the caller's school.
 */
export interface PushRule {
  /**
   * For a store teachers push: the reference naming the teacher a record belongs to (`teacher`
   * reads `teacher`/`teacherId`, `uploadedBy` reads `uploadedBy`/`uploadedById`), or null when a
   * teacher's records of the store are not their own but reached by another right (the class they
   * lead, say), which `validate` checks. With a named owner a teacher's push changes or deletes only
   * records stored as theirs, a new record is theirs, and the owner fields are the server's to write
   * (ownership.ts). Stores no teacher pushes leave it out.
   */
  owner?: string | null;
  /**
   * The references of the store's records and the collection each must name (`class` →
   * `class_sections` checks `class` and `classId`): a push naming anything else of the caller's
   * school, or nothing live, is refused. Every other reference is only held to the caller's school.
   */
  refs?: ReferenceTargets;
  fields?: Partial<Record<Role, FieldRule>>;
  validate?: (change: RuleChange) => string | null;
  /**
   * An update made on an older copy than the stored one, which the store keeps instead of refusing:
   * answers the record to store (the change then counts as applied). Runs after every other check,
   * `validate` included. Without it such a change is refused as a CONFLICT.
   */
  keepStale?: (change: RuleChange) => Record<string, unknown>;
  /**
   * The pushed school is not read: the record is kept in the caller's school whatever it names,
   * instead of being refused as another school's.
   */
  schoolFromToken?: boolean;
  /**
   * What a pull of the store is narrowed to for the caller beyond scope.ts, or null for nothing
   * more: records that belong to a class reach a teacher only for the class they lead, say.
   */
  pullScope?: (identity: Identity, storage: Storage) => PullScope | null;
  /**
   * After a push made a new record from a temporary id (and on a resend of that change): what the
   * creation brings besides the record, such as an account. Runs outside the change's transaction,
   * so it must be safe to run twice.
   */
  afterCreate?: (services: Services, identity: Identity, id: string) => void;
}

export type PushRules = ReadonlyMap<string, PushRule>;

/** A change the generic push has just stored (or deleted), as the watchers of its store see it. */
export interface AppliedChange {
  identity: Identity;
  store: string;
  operation: 'create' | 'update' | 'delete';
  id: string;
  /** The record before the change, or null for a new one. */
  before: Record<string, unknown> | null;
  /** The record as stored, or null for a deletion. */
  after: Record<string, unknown> | null;
}

/**
 * Sees each applied change of a store inside the change's transaction, so what it writes (a ledger
 * entry, say) stands or falls with the change. Unlike a push rule, any number of areas may watch
 * one store.
 */
export type PushWatcher = (services: Services, change: AppliedChange) => void;

export type PushWatchers = ReadonlyMap<string, readonly PushWatcher[]>;
