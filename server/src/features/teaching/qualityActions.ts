/**
 * Follow-ups: small actions with an owner and a day to look at them again, raised from an
 * observation, from a topic's results or on their own. Anyone who opens teaching quality keeps
 * their own; only a lead gives one to someone else. Dropping one needs a reason.
 */
import { utcDayKey } from '@qen/contract';
import type { Context, Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { callerName } from '../exams/index.js';
import { live } from '../../shared/schoolDay.js';
import { OBSERVATIONS } from './observationRecords.js';
import { classLabelOf, nameOfPerson, nowOf, requireOpen, text, type QualityAccess } from './qualityRecords.js';
import { CURRICULUM_TOPICS, liveRecord, personName } from './teachingRecords.js';

type Data = Record<string, unknown>;

export const QUALITY_ACTIONS = 'quality_actions';
export const MAX_TITLE = 200;
export const MAX_DETAIL = 20_000;

const SOURCES = ['GENERAL', 'OBSERVATION', 'TOPIC'] as const;

export const qualityActionTypeDefs = `
enum QualityActionStatus { OPEN DONE DROPPED }
enum QualityActionSource { GENERAL OBSERVATION TOPIC }
type QualityAction {
  id: ID!
  title: String!
  detail: String
  ownerId: ID
  ownerName: String
  createdByName: String
  reviewDate: String
  status: QualityActionStatus!
  overdue: Boolean!
  outcome: String
  closedAt: String
  closedByName: String
  sourceKind: QualityActionSource!
  sourceId: ID
  contextLabel: String
  classSectionId: ID
  subjectId: ID
  topicId: ID
  mine: Boolean!
  canEdit: Boolean!
  canClose: Boolean!
  canReopen: Boolean!
  createdAt: String
}
input QualityActionInput {
  id: ID
  title: String!
  detail: String
  ownerId: ID
  reviewDate: String
  sourceKind: QualityActionSource
  sourceId: ID
  classSectionId: ID
  subjectId: ID
  topicId: ID
}
type TeachingQualityPerson { id: ID!, name: String!, isTeacher: Boolean! }
extend type Query {
  qualityActions(status: [QualityActionStatus!], mine: Boolean, sourceKind: QualityActionSource, sourceId: ID): [QualityAction!]!
  teachingQualityPeople: [TeachingQualityPerson!]!
}
extend type Mutation {
  saveQualityAction(input: QualityActionInput!): QualityAction!
  closeQualityAction(id: ID!, status: QualityActionStatus!, outcome: String): QualityAction!
  reopenQualityAction(id: ID!): QualityAction!
}
`;

/** Whether a follow-up is still open after its day to look again (days compared in UTC). */
export function isOverdue(status: unknown, reviewDate: unknown, now: number): boolean {
  const day = utcDayKey(reviewDate);
  return status === 'OPEN' && day !== '' && day < utcDayKey(now);
}

/** What the caller may do: a lead everything; the owner and the one who added it close and reopen; the adder edits. */
function rightsOf(a: Data, identity: Identity, access: QualityAccess) {
  const mine = a.ownerId === identity.userId;
  const added = a.createdById === identity.userId;
  const open = a.status === 'OPEN';
  return {
    mine,
    canEdit: open && (access.isLead || added),
    canClose: open && (access.isLead || mine || added),
    canReopen: !open && (access.isLead || mine || added),
  };
}

const seesIt = (a: Data, identity: Identity, access: QualityAccess) =>
  access.isLead || a.ownerId === identity.userId || a.createdById === identity.userId;

export function actionOut(storage: Storage, identity: Identity, access: QualityAccess, a: StoredRecord, now: number) {
  const d = a.data;
  return {
    id: a.id,
    title: String(d.title ?? ''),
    detail: text(d.detail),
    ownerId: text(d.ownerId),
    ownerName: nameOfPerson(storage, identity.schoolId, text(d.ownerId)) || null,
    createdByName: text(d.createdByName),
    reviewDate: text(d.reviewDate),
    status: String(d.status ?? 'OPEN'),
    overdue: isOverdue(d.status, d.reviewDate, now),
    outcome: text(d.outcome),
    closedAt: text(d.closedAt),
    closedByName: text(d.closedByName),
    sourceKind: String(d.sourceKind ?? 'GENERAL'),
    sourceId: text(d.sourceId),
    contextLabel: text(d.contextLabel),
    classSectionId: text(d.classSectionId),
    subjectId: text(d.subjectId),
    topicId: text(d.topicId),
    ...rightsOf(d, identity, access),
    createdAt: text(d.createdAt),
  };
}

interface ListArgs {
  status?: string[] | null;
  mine?: boolean | null;
  sourceKind?: string | null;
  sourceId?: string | null;
}

function qualityActions(_: unknown, args: ListArgs, ctx: Context) {
  const { identity, access } = requireOpen(ctx);
  const { storage } = ctx.services;
  const now = nowOf(ctx);
  return live(storage, QUALITY_ACTIONS, identity.schoolId)
    .filter((a) => seesIt(a.data, identity, access))
    .filter((a) => !args.status?.length || args.status.includes(String(a.data.status)))
    .filter((a) => !args.mine || a.data.ownerId === identity.userId)
    .filter((a) => !args.sourceKind || a.data.sourceKind === args.sourceKind)
    .filter((a) => !args.sourceId || a.data.sourceId === args.sourceId)
    .sort((a, b) => String(a.data.reviewDate ?? '').localeCompare(String(b.data.reviewDate ?? '')))
    .map((a) => actionOut(storage, identity, access, a, now));
}

interface ActionInput {
  id?: string | null;
  title: string;
  detail?: string | null;
  ownerId?: string | null;
  reviewDate?: string | null;
  sourceKind?: string | null;
  sourceId?: string | null;
  classSectionId?: string | null;
  subjectId?: string | null;
  topicId?: string | null;
}

/** A teacher or staff member of the school who may own a follow-up, or the school itself. */
function isPerson(storage: Storage, schoolId: string, id: string): boolean {
  return (
    id === schoolId ||
    liveRecord(storage, 'teachers', schoolId, id) !== null ||
    liveRecord(storage, 'non_teaching_staff', schoolId, id) !== null
  );
}

/** Where a new follow-up comes from and the label that says so; the source must be one the caller sees. */
function sourceOf(ctx: Context, identity: Identity, access: QualityAccess, input: ActionInput): Data {
  const { storage } = ctx.services;
  const { schoolId } = identity;
  const kind = input.sourceKind ?? 'GENERAL';
  if (!(SOURCES as readonly string[]).includes(kind)) throw badInput('Unknown source of a follow-up.');
  if (kind === 'OBSERVATION') {
    const o = liveRecord(storage, OBSERVATIONS, schoolId, input.sourceId ?? null);
    const sees =
      o &&
      (o.data.observerId === identity.userId ||
        (o.data.status === 'SHARED' && (access.isLead || o.data.teacherId === identity.userId)));
    if (!o || !sees) throw notFound('No observation you can see has that id.');
    const teacher = personName(liveRecord(storage, 'teachers', schoolId, text(o.data.teacherId)));
    return {
      sourceKind: kind,
      sourceId: o.id,
      classSectionId: text(o.data.classSectionId),
      subjectId: text(o.data.subjectId),
      topicId: null,
      contextLabel: `Observation of ${teacher}, lesson of ${utcDayKey(o.data.date)}`,
    };
  }
  if (kind === 'TOPIC') {
    const section = liveRecord(storage, 'class_sections', schoolId, input.classSectionId ?? null);
    const subject = liveRecord(storage, 'subjects', schoolId, input.subjectId ?? null);
    if (!section || !subject || !input.topicId)
      throw badInput('A follow-up on a topic names its class, subject and topic.');
    const topic = liveRecord(storage, CURRICULUM_TOPICS, schoolId, input.topicId);
    const title = text(topic?.data.title) ?? topicTitleInSchemes(storage, schoolId, input.topicId);
    return {
      sourceKind: kind,
      sourceId: input.topicId,
      classSectionId: section.id,
      subjectId: subject.id,
      topicId: input.topicId,
      contextLabel: [classLabelOf(storage, schoolId, section), text(subject.data.name), title]
        .filter(Boolean)
        .join(' · '),
    };
  }
  return {
    sourceKind: 'GENERAL',
    sourceId: null,
    classSectionId: null,
    subjectId: null,
    topicId: null,
    contextLabel: null,
  };
}

/** The title of a topic that lives only in a scheme week. */
function topicTitleInSchemes(storage: Storage, schoolId: string, topicId: string): string | null {
  for (const week of live(storage, 'scheme_of_work_weeks', schoolId)) {
    const entries = Array.isArray(week.data.topics) ? (week.data.topics as Data[]) : [];
    const found = entries.find((e) => (e?.topic as Data | undefined)?.id === topicId);
    if (found) return text((found.topic as Data).title);
  }
  return null;
}

/** Adds a follow-up, or changes one the caller may edit. Owner, adder and source are never taken from a caller's say-so alone. */
function saveQualityAction(_: unknown, { input }: { input: ActionInput }, ctx: Context) {
  const { identity, access } = requireOpen(ctx);
  const { storage } = ctx.services;
  const { schoolId } = identity;
  const stored = input.id ? liveRecord(storage, QUALITY_ACTIONS, schoolId, input.id) : null;
  if (input.id && (!stored || !seesIt(stored.data, identity, access))) {
    throw notFound('No follow-up you can see has that id.');
  }
  if (stored && !rightsOf(stored.data, identity, access).canEdit) throw forbidden('You may not change this follow-up.');
  const title = (input.title ?? '').trim();
  if (!title) throw badInput('Say what is to be done.');
  if (title.length > MAX_TITLE) throw badInput(`Keep the title to ${MAX_TITLE} characters.`);
  const detail = (input.detail ?? '').trim();
  if (detail.length > MAX_DETAIL) throw badInput(`Keep the details to ${MAX_DETAIL} characters.`);
  const review = utcDayKey(input.reviewDate);
  if (!review) throw badInput('Choose a day to look at it again.');
  const ownerId = input.ownerId || identity.userId;
  if (ownerId !== identity.userId && !access.isLead) {
    throw forbidden('Only a quality lead gives a follow-up to someone else.');
  }
  if (!isPerson(storage, schoolId, ownerId)) throw badInput('No one at your school has that id.');
  const now = nowOf(ctx);
  const data: Data = stored
    ? { ...stored.data }
    : {
        ...sourceOf(ctx, identity, access, input),
        status: 'OPEN',
        createdById: identity.userId,
        createdByName: callerName(storage, identity),
        createdAt: iso(now),
      };
  const saved = saveDocument(ctx.services, {
    collection: QUALITY_ACTIONS,
    schoolId,
    id: stored?.id ?? newId(),
    data: { ...data, title, detail: detail || null, ownerId, reviewDate: `${review}T12:00:00.000Z` },
  });
  return actionOut(storage, identity, access, saved, now);
}

function actionFor(ctx: Context, identity: Identity, access: QualityAccess, id: string): StoredRecord {
  const a = liveRecord(ctx.services.storage, QUALITY_ACTIONS, identity.schoolId, id);
  if (!a || !seesIt(a.data, identity, access)) throw notFound('No follow-up you can see has that id.');
  return a;
}

/** Marks an open follow-up done (the outcome may be empty) or drops it (a reason is needed). */
function closeQualityAction(_: unknown, args: { id: string; status: string; outcome?: string | null }, ctx: Context) {
  const { identity, access } = requireOpen(ctx);
  const a = actionFor(ctx, identity, access, args.id);
  if (!rightsOf(a.data, identity, access).canClose) throw forbidden('You may not close this follow-up.');
  if (args.status !== 'DONE' && args.status !== 'DROPPED') throw badInput('A follow-up closes as DONE or DROPPED.');
  const outcome = (args.outcome ?? '').trim();
  if (args.status === 'DROPPED' && !outcome) throw badInput('Say why it is being dropped.');
  if (outcome.length > MAX_DETAIL) throw badInput(`Keep the outcome to ${MAX_DETAIL} characters.`);
  const now = nowOf(ctx);
  const saved = saveDocument(ctx.services, {
    collection: QUALITY_ACTIONS,
    schoolId: identity.schoolId,
    id: a.id,
    data: {
      ...a.data,
      status: args.status,
      outcome: outcome || null,
      closedAt: iso(now),
      closedById: identity.userId,
      closedByName: callerName(ctx.services.storage, identity),
    },
  });
  return actionOut(ctx.services.storage, identity, access, saved, now);
}

function reopenQualityAction(_: unknown, { id }: { id: string }, ctx: Context) {
  const { identity, access } = requireOpen(ctx);
  const a = actionFor(ctx, identity, access, id);
  if (!rightsOf(a.data, identity, access).canReopen) throw forbidden('You may not reopen this follow-up.');
  const now = nowOf(ctx);
  const saved = saveDocument(ctx.services, {
    collection: QUALITY_ACTIONS,
    schoolId: identity.schoolId,
    id: a.id,
    data: { ...a.data, status: 'OPEN', closedAt: null, closedById: null, closedByName: null },
  });
  return actionOut(ctx.services.storage, identity, access, saved, now);
}

/** The people a lead may observe or give a follow-up to; anyone else gets only themselves. */
function teachingQualityPeople(_: unknown, __: unknown, ctx: Context) {
  const { identity, access } = requireOpen(ctx);
  const { storage } = ctx.services;
  const active = (r: StoredRecord) => r.data.status !== 'INACTIVE' && r.data.isActive !== false;
  const teachers = live(storage, 'teachers', identity.schoolId)
    .filter(active)
    .map((t) => ({ id: t.id, name: personName(t), isTeacher: true }));
  const staff = live(storage, 'non_teaching_staff', identity.schoolId)
    .filter(active)
    .map((s) => ({ id: s.id, name: personName(s), isTeacher: false }));
  const everyone = [...teachers, ...staff].sort((a, b) => a.name.localeCompare(b.name));
  return access.isLead ? everyone : everyone.filter((p) => p.id === identity.userId);
}

export const qualityActionResolvers = {
  Query: { qualityActions, teachingQualityPeople },
  Mutation: { saveQualityAction, closeQualityAction, reopenQualityAction },
};
