/**
 * The accountability ledger: reading it (the administrator, and staff holding VIEW_AUDIT_LEDGER),
 * checking it and its checkpoints (the administrator), and the reasoned corrections that write to it.
 * Every write of a payment, score or incident brings its entry (`ledgerWrites.ts`). No operation
 * writes, edits or deletes an entry on a caller's say; the server writes them as records change.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { requireIdentity } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { textOf } from '../grades/index.js';
import { heldPermissions, requirePermission } from '../permissions/index.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { correctGrade, grades, reconcilePayments, reversePayment, unreconcilePayment } from './corrections.js';
import type { LedgerEntry } from './ledgerChain.js';
import {
  LEDGER_GROUPS,
  ledgerPage,
  recordHistory,
  reportTimingOf,
  studentHistory,
  type LedgerFilter,
} from './ledgerReads.js';
import {
  checkEntry,
  checkpointAddress,
  checkpointEmailsEnabled,
  checkpointsOf,
  sendCheckpoint,
  setCheckpointEmails,
  verifyLedger,
  weeklyCheckpointIfDue,
} from './ledgerVerify.js';

export const VIEW_AUDIT_LEDGER = 'VIEW_AUDIT_LEDGER';

const typeDefs = `
type LedgerActor { id: ID, model: String!, name: String, role: String }
type LedgerVia { kind: String!, name: String }
type LedgerRecordRef { model: String!, id: ID! }
type LedgerChange { field: String!, label: String!, from: JSON, to: JSON }
type LedgerLink { model: String!, id: ID!, label: String }
"One entry of the school's ledger, as the server wrote it."
type LedgerEvent {
  id: ID!, seq: Int!, at: String!, action: String!, actionLabel: String!, recordLabel: String, studentName: String,
  student: ID, term: ID, reason: String, flags: [String!]!, reportTiming: String, snapshot: JSON, actor: LedgerActor!,
  via: LedgerVia, record: LedgerRecordRef!, changes: [LedgerChange!]!, links: [LedgerLink!]!
}
type LedgerActionOption { action: String!, label: String! }
type LedgerGroup { key: String!, label: String!, actions: [LedgerActionOption!]! }
type LedgerAccess { canView: Boolean!, canVerify: Boolean!, groups: [LedgerGroup!]! }
input LedgerFilter { group: String, search: String, student: ID, from: String, to: String, flag: String }
type LedgerEventPage { nextBefore: Int, items: [LedgerEvent!]! }
type LedgerVerification {
  ok: Boolean!, checked: Int!, lastSeq: Int!, firstBrokenSeq: Int, problem: String, missing: [Int!]!, otherKey: Int!,
  keyed: Boolean!, checkedAt: String!, checkpointsChecked: Int!, checkpointMismatches: [Int!]!
}
type LedgerCheckpoint { id: ID!, seq: Int!, at: String!, emailedTo: String, emailedAt: String }
type LedgerCheckpointList { emailEnabled: Boolean!, email: String, items: [LedgerCheckpoint!]! }
type LedgerEntryCheck { result: String!, at: String }
type GradeNamedRef { id: ID!, name: String }
type GradeQuestionRef { id: ID! }
type GradeListItem { id: ID!, percentage: Float, subject: GradeNamedRef, cass: GradeNamedRef, term: GradeNamedRef, question: GradeQuestionRef }
type GradeList { items: [GradeListItem!]! }
input GradeQueryInput { student: ID!, limit: Int }
type GradeCorrection { id: ID!, percentage: Float }
type PaymentCorrection {
  id: ID!, status: String, reversedAt: String, reversalReason: String, reconciledAt: String, reconciliationRef: String
}
input ReconcilePaymentsInput { ids: [ID], reference: String, note: String }
extend type Query {
  "Whether the caller may read and check the ledger, and the groups of actions it filters by."
  myLedgerAccess: LedgerAccess!
  recordHistory(model: String!, id: ID!): [LedgerEvent!]!
  studentLedger(student: ID!, term: ID): [LedgerEvent!]!
  "The school's entries, newest first; pass nextBefore as before for the next older page."
  ledgerEvents(filter: LedgerFilter, before: Int, limit: Int): LedgerEventPage!
  verifyLedger: LedgerVerification!
  ledgerCheckpoints: LedgerCheckpointList!
  "Compares a number and code from a checkpoint e-mail with the entry the ledger holds now."
  checkLedgerEntry(seq: Int!, hash: String!): LedgerEntryCheck!
  "A student's scores, for the score correction window."
  grades(input: GradeQueryInput!): GradeList!
}
extend type Mutation {
  "Takes a checkpoint of the last entry and e-mails it to the school; null when the ledger is empty."
  sendLedgerCheckpoint: LedgerCheckpoint
  setLedgerCheckpointEmails(enabled: Boolean!): Boolean!
  correctGrade(id: ID!, percentage: Float!, reason: String): GradeCorrection!
  reversePayment(id: ID!, reason: String!): PaymentCorrection!
  reconcilePayments(input: ReconcilePaymentsInput!): [PaymentCorrection!]!
  unreconcilePayment(id: ID!, reason: String!): PaymentCorrection!
}
`;

/** The caller when they may read the ledger: the administrator, or staff holding VIEW_AUDIT_LEDGER. */
const reader = (ctx: Context): Identity => requirePermission(ctx, [VIEW_AUDIT_LEDGER]);

/** The caller when they may check it: the administrator alone. */
function verifier(ctx: Context): Identity {
  requireIdentity(ctx, ['admin']);
  return requirePermission(ctx, []);
}

const asEvent = (ctx: Context, schoolId: string) => (entry: LedgerEntry) => ({
  ...entry,
  reportTiming: reportTimingOf(ctx.services.storage, schoolId, entry),
});

function myLedgerAccess(_: unknown, __: unknown, ctx: Context) {
  const identity = requireIdentity(ctx);
  const canView =
    identity.role === 'admin' ||
    heldPermissions(ctx.services.storage, identity, schoolNow(ctx.services)).includes(VIEW_AUDIT_LEDGER);
  return { canView, canVerify: identity.role === 'admin', groups: canView ? LEDGER_GROUPS : [] };
}

function ledgerEvents(
  _: unknown,
  args: { filter?: LedgerFilter | null; before?: number | null; limit?: number | null },
  ctx: Context,
) {
  const { schoolId } = reader(ctx);
  const page = ledgerPage(ctx.services.storage, schoolId, args.filter ?? {}, args.before ?? null, args.limit ?? 50);
  return { nextBefore: page.nextBefore, items: page.items.map(asEvent(ctx, schoolId)) };
}

function recordHistoryOf(_: unknown, args: { model: string; id: string }, ctx: Context) {
  const { schoolId } = reader(ctx);
  return recordHistory(ctx.services.storage, schoolId, args.model, args.id).map(asEvent(ctx, schoolId));
}

function studentLedger(_: unknown, args: { student: string; term?: string | null }, ctx: Context) {
  const { schoolId } = reader(ctx);
  return studentHistory(ctx.services.storage, schoolId, args.student, args.term ?? null).map(asEvent(ctx, schoolId));
}

function verify(_: unknown, __: unknown, ctx: Context) {
  const { schoolId } = verifier(ctx);
  const nowMs = schoolNow(ctx.services);
  weeklyCheckpointIfDue(ctx.services, schoolId, nowMs);
  return verifyLedger(ctx.services.storage, schoolId, ctx.services.ledgerSigningKey ?? null, nowMs);
}

function ledgerCheckpoints(_: unknown, __: unknown, ctx: Context) {
  const { schoolId } = verifier(ctx);
  const { storage } = ctx.services;
  weeklyCheckpointIfDue(ctx.services, schoolId, schoolNow(ctx.services));
  return {
    emailEnabled: checkpointEmailsEnabled(storage, schoolId),
    email: checkpointAddress(storage, schoolId),
    items: checkpointsOf(storage, schoolId, 50),
  };
}

function checkLedgerEntry(_: unknown, args: { seq: number; hash: string }, ctx: Context) {
  const { schoolId } = verifier(ctx);
  if (!Number.isInteger(args.seq) || args.seq < 1) throw badInput('Give an entry number of 1 or more.');
  if (!textOf(args.hash).trim()) throw badInput('Give the code from the e-mail.');
  return checkEntry(ctx.services.storage, schoolId, args.seq, args.hash);
}

function sendLedgerCheckpoint(_: unknown, __: unknown, ctx: Context) {
  const { schoolId } = verifier(ctx);
  return sendCheckpoint(ctx.services, schoolId, schoolNow(ctx.services));
}

function setLedgerCheckpointEmails(_: unknown, args: { enabled: boolean }, ctx: Context) {
  const { schoolId } = verifier(ctx);
  setCheckpointEmails(ctx.services.storage, schoolId, args.enabled === true);
  return args.enabled === true;
}

export function ledgerModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: {
        myLedgerAccess,
        recordHistory: recordHistoryOf,
        studentLedger,
        ledgerEvents,
        verifyLedger: verify,
        ledgerCheckpoints,
        checkLedgerEntry,
        grades,
      },
      Mutation: {
        sendLedgerCheckpoint,
        setLedgerCheckpointEmails,
        correctGrade,
        reversePayment,
        reconcilePayments,
        unreconcilePayment,
      },
    },
  };
}
