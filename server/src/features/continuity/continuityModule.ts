/**
 * School continuity incidents: who may manage them, the incidents with their checklist and log,
 * the school's own checklist steps and the template each kind starts from. Every operation checks
 * the token; changes need the administrator or MANAGE_CONTINUITY. The administrator's offline
 * incidents arrive through the push of `continuity_incidents`, merged by `continuityMerge.ts`.
 */
import { CONTINUITY_KINDS, CONTINUITY_LOG_KINDS, CONTINUITY_PHASES, CONTINUITY_STATUSES } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { StoredRecord } from '../../storage/db.js';
import { heldPermissions, requirePermission } from '../permissions/index.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { recordIncidentChange } from './continuityLedger.js';
import { continuityPushRule } from './continuityMerge.js';
import { checklistTemplate, deleteSchoolItem, saveSchoolItem, schoolItems } from './continuityChecklist.js';
import { INCIDENTS, incidentRecord, incidentView, listIncidents } from './continuityRecords.js';
import {
  addItem,
  addNote,
  setStatus,
  startIncident,
  tickItem,
  updateIncident,
  type StartInput,
} from './incidentChanges.js';

const MANAGE = ['MANAGE_CONTINUITY'];
const values = (list: ReadonlyArray<readonly [string, string]>) => list.map(([v]) => v).join(' ');

const typeDefs = `
enum ContinuityKind { ${values(CONTINUITY_KINDS)} }
enum ContinuityStatus { ${values(CONTINUITY_STATUSES)} }
enum ContinuityPhase { ${values(CONTINUITY_PHASES)} }
enum ContinuityLogKind { ${values(CONTINUITY_LOG_KINDS)} }
type ContinuityAccess { canManage: Boolean!, isAdmin: Boolean! }
type ContinuityStaffPerson { id: ID!, name: String! }
type ContinuityAffected {
  classSections: [ID!]!, staff: [ID!]!, devices: [String!]!, classSectionNames: [String!]!,
  staffPeople: [ContinuityStaffPerson!]!
}
type ContinuityChecklistEntry {
  key: String!, label: String!, phase: ContinuityPhase!, kind: String, link: String, done: Boolean!,
  doneAt: DateTime, doneByName: String, note: String, changedAt: DateTime
}
type ContinuityLogEntry {
  id: ID!, kind: ContinuityLogKind!, text: String!, byName: String, deviceAt: DateTime!, receivedAt: DateTime,
  writtenOffline: Boolean!
}
"A power cut, internet outage, staff shortage or device problem, with its checklist and log."
type ContinuityIncidentView {
  id: ID!, kinds: [ContinuityKind!]!, kindLabels: [String!]!, title: String!, status: ContinuityStatus!,
  statusLabel: String!, startedAt: DateTime!, startedByName: String, recoveringAt: DateTime, closedAt: DateTime,
  closedByName: String, summary: String, openRecoveryItems: Int!, version: Int!, updatedAt: DateTime!,
  affected: ContinuityAffected!, checklist: [ContinuityChecklistEntry!]!, log: [ContinuityLogEntry!]!
}
type ContinuityTemplateItem {
  key: String!, label: String!, phase: ContinuityPhase!, kind: String, link: String, done: Boolean!
}
type ContinuityTemplateKind { kind: ContinuityKind!, label: String!, items: [ContinuityTemplateItem!]! }
"One of the school's own checklist steps, added to every new incident of its kind."
type ContinuityChecklistItem { id: ID!, kind: ContinuityKind!, phase: ContinuityPhase!, label: String!, order: Int! }
input ContinuityAffectedInput { classSections: [ID!], staff: [ID!], devices: [String!] }
input StartContinuityIncidentInput {
  kinds: [ContinuityKind!]!, title: String, note: String, affected: ContinuityAffectedInput
}
input UpdateContinuityIncidentInput { title: String, kinds: [ContinuityKind!], affected: ContinuityAffectedInput }
input ContinuityChecklistItemInput {
  id: ID, kind: ContinuityKind!, phase: ContinuityPhase!, label: String!, order: Int
}
extend type Query {
  myContinuityAccess: ContinuityAccess!
  continuityIncidents(status: ContinuityStatus, limit: Int): [ContinuityIncidentView!]!
  continuityChecklistTemplate: [ContinuityTemplateKind!]!
  continuityChecklistItems: [ContinuityChecklistItem!]!
}
extend type Mutation {
  startContinuityIncident(input: StartContinuityIncidentInput!): ContinuityIncidentView!
  updateContinuityIncident(id: ID!, input: UpdateContinuityIncidentInput!): ContinuityIncidentView!
  addContinuityNote(id: ID!, text: String!, kind: ContinuityLogKind): ContinuityIncidentView!
  setContinuityChecklistItem(id: ID!, key: String!, done: Boolean!, note: String): ContinuityIncidentView!
  addContinuityChecklistItem(id: ID!, label: String!, phase: ContinuityPhase!): ContinuityIncidentView!
  setContinuityStatus(id: ID!, status: ContinuityStatus!, summary: String): ContinuityIncidentView!
  saveContinuityChecklistItem(input: ContinuityChecklistItemInput!): ContinuityChecklistItem!
  deleteContinuityChecklistItem(id: ID!): Boolean!
}
`;

/** Whether the caller may start and change incidents: the administrator, or staff holding MANAGE_CONTINUITY. */
function canManage(ctx: Context, identity: Identity): boolean {
  return (
    identity.role === 'admin' ||
    heldPermissions(ctx.services.storage, identity, schoolNow(ctx.services)).includes('MANAGE_CONTINUITY')
  );
}

/**
 * Runs a change of an incident for a manager, writes what the ledger keeps of it in the same
 * transaction, tells the school's screens, and answers the incident as stored.
 */
const changing =
  <A>(run: (ctx: Context, identity: Identity, args: A, nowMs: number) => StoredRecord) =>
  (_: unknown, args: A, ctx: Context) => {
    const identity = requirePermission(ctx, MANAGE);
    const storage = ctx.services.storage;
    const stored = storage.transaction(() => {
      const id = (args as { id?: string }).id;
      const before = id ? incidentRecord(storage, identity.schoolId, id).data : null;
      const after = run(ctx, identity, args, schoolNow(ctx.services));
      recordIncidentChange(ctx.services, identity, { id: after.id, before, after: after.data });
      return after;
    });
    ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [INCIDENTS] });
    return incidentView(storage, stored);
  };

export function continuityModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: {
        myContinuityAccess: (_: unknown, __: unknown, ctx: Context) => {
          const identity = requireIdentity(ctx);
          return { canManage: canManage(ctx, identity), isAdmin: identity.role === 'admin' };
        },
        continuityIncidents: (_: unknown, args: { status?: string | null; limit?: number | null }, ctx: Context) => {
          const identity = requireIdentity(ctx);
          return listIncidents(ctx.services.storage, identity.schoolId, args.status, args.limit ?? 200);
        },
        continuityChecklistTemplate: (_: unknown, __: unknown, ctx: Context) =>
          checklistTemplate(ctx.services.storage, requireIdentity(ctx).schoolId),
        continuityChecklistItems: (_: unknown, __: unknown, ctx: Context) =>
          schoolItems(ctx.services.storage, requireIdentity(ctx).schoolId),
      },
      Mutation: {
        startContinuityIncident: changing((ctx, identity, args: { input: StartInput }, now) =>
          startIncident(ctx.services.storage, identity, args.input, now),
        ),
        updateContinuityIncident: changing((ctx, identity, args: { id: string; input: Record<string, unknown> }) =>
          updateIncident(ctx.services.storage, identity, args.id, args.input),
        ),
        addContinuityNote: changing((ctx, identity, args: { id: string; text: string; kind?: string | null }, now) =>
          addNote(ctx.services.storage, identity, args.id, args.text, args.kind, now),
        ),
        setContinuityChecklistItem: changing(
          (ctx, identity, args: { id: string; key: string; done: boolean; note?: string | null }, now) =>
            tickItem(ctx.services.storage, identity, args, now),
        ),
        addContinuityChecklistItem: changing((ctx, identity, args: { id: string; label: string; phase: string }, now) =>
          addItem(ctx.services.storage, identity, args.id, args.label, args.phase, now),
        ),
        setContinuityStatus: changing(
          (ctx, identity, args: { id: string; status: string; summary?: string | null }, now) =>
            setStatus(ctx.services.storage, identity, args, now),
        ),
        saveContinuityChecklistItem: (_: unknown, args: { input: Record<string, unknown> }, ctx: Context) =>
          saveSchoolItem(ctx.services.storage, requirePermission(ctx, MANAGE).schoolId, args.input),
        deleteContinuityChecklistItem: (_: unknown, args: { id: string }, ctx: Context) =>
          deleteSchoolItem(ctx.services.storage, requirePermission(ctx, MANAGE).schoolId, args.id),
      },
    },
    pushRules: { [INCIDENTS]: continuityPushRule },
    pushWatchers: {
      [INCIDENTS]: (services, change) =>
        recordIncidentChange(services, change.identity, {
          id: change.id,
          before: change.before,
          after: change.after,
          viaSync: true,
        }),
    },
  };
}
