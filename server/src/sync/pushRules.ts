import type { Identity, Role, Services } from '../graphql/context.js';
import type { Storage, StoredRecord } from '../storage/db.js';
import type { ReferenceTargets } from './references.js';
import type { PullScope } from './scope.js';
import { STORES } from './stores.js';
import { hasBuiltInFieldRule, type FieldRule } from './writableFields.js';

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

/** The areas' watchers, by store; throws at start on a store the sync does not serve. */
export function collectPushWatchers(
  byArea: ReadonlyArray<Readonly<Record<string, PushWatcher>> | undefined>,
): PushWatchers {
  const watchers = new Map<string, PushWatcher[]>();
  for (const areaWatchers of byArea) {
    for (const [store, watcher] of Object.entries(areaWatchers ?? {})) {
      if (!STORES.has(store)) throw new Error(`push watcher for unknown store "${store}"`);
      watchers.set(store, [...(watchers.get(store) ?? []), watcher]);
    }
  }
  return watchers;
}

/**
 * The push rules of every area, by store. Throws, at start, on a rule for a store the sync does
 * not serve and on two areas ruling one store, so a misspelt store cannot leave a rule unused.
 */
export function collectPushRules(byArea: ReadonlyArray<Readonly<Record<string, PushRule>> | undefined>): PushRules {
  const rules = new Map<string, PushRule>();
  for (const areaRules of byArea) {
    for (const [store, rule] of Object.entries(areaRules ?? {})) {
      if (!STORES.has(store)) throw new Error(`push rule for unknown store "${store}"`);
      if (rules.has(store)) throw new Error(`two push rules for store "${store}"`);
      if (rule.fields && hasBuiltInFieldRule(store))
        throw new Error(`the fields of "${store}" are ruled in writableFields.ts`);
      rules.set(store, rule);
    }
  }
  return rules;
}
