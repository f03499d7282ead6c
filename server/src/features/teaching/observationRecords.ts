/** Lesson observations as kept: their stores and limits, who sees one, and one as the screens read it. */
import type { Context, Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { accessOf, classLabelOf, list, text } from './qualityRecords.js';
import { liveRecord, personName } from './teachingRecords.js';

export type Data = Record<string, unknown>;

export const OBSERVATIONS = 'lesson_observations';
export const RUBRICS = 'observation_rubrics';
export const MAX_RICH_TEXT = 20_000;
export const MAX_NOTE = 1000;
export const MAX_REPLY = 4000;

/** Whether the caller may see the observation: its author always; once shared, its teacher and every lead. */
export function visible(o: StoredRecord, identity: Identity, lead: boolean): boolean {
  if (o.data.observerId === identity.userId) return true;
  if (o.data.status !== 'SHARED') return false;
  return lead || o.data.teacherId === identity.userId;
}

/** The observation as the screens read it, with what the caller may do with it. */
export function observationOut(storage: Storage, identity: Identity, o: StoredRecord) {
  const d = o.data;
  const { schoolId } = identity;
  const levels = (Array.isArray(d.levels) ? d.levels : []).map(String);
  const criteria = list(d.criteria);
  const given = new Map(list(d.ratings).map((r) => [String(r.key), r]));
  const draft = d.status !== 'SHARED';
  const mine = d.observerId === identity.userId;
  const aboutMe = d.teacherId === identity.userId;
  const section = liveRecord(storage, 'class_sections', schoolId, text(d.classSectionId));
  const subject = liveRecord(storage, 'subjects', schoolId, text(d.subjectId));
  return {
    id: o.id,
    teacherId: String(d.teacherId),
    teacherName: personName(liveRecord(storage, 'teachers', schoolId, text(d.teacherId))) || 'A former teacher',
    observerName: text(d.observerName) ?? '',
    classSectionId: text(d.classSectionId),
    classLabel: section ? classLabelOf(storage, schoolId, section) : null,
    subjectId: text(d.subjectId),
    subjectName: text(subject?.data.name),
    date: text(d.date),
    topicText: text(d.topicText),
    rubricName: text(d.rubricName) ?? '',
    levels,
    ratings: criteria.map((c) => {
      const r = given.get(String(c.key));
      const level = typeof r?.level === 'number' ? r.level : null;
      return {
        key: String(c.key),
        label: String(c.label ?? ''),
        description: text(c.description),
        level,
        levelLabel: level === null ? null : (levels[level] ?? null),
        note: text(r?.note) ?? '',
      };
    }),
    strengths: text(d.strengths),
    toDevelop: text(d.toDevelop),
    summary: text(d.summary),
    status: draft ? 'DRAFT' : 'SHARED',
    sharedAt: text(d.sharedAt),
    teacherReply: text(d.teacherReply),
    teacherRepliedAt: text(d.teacherRepliedAt),
    aboutMe,
    canEdit: draft && mine,
    canShare: draft && mine,
    canDelete: draft && mine,
    canReply: !draft && aboutMe,
    notes: [
      `Written against the rubric "${text(d.rubricName) ?? ''}".`,
      ...(draft ? ['A draft: only its author sees it until it is shared.'] : []),
    ],
  };
}

/** One observation the caller sees; NOT_FOUND otherwise, so a draft's existence stays its author's. */
export function observationFor(ctx: Context, identity: Identity, id: string): StoredRecord {
  const o = liveRecord(ctx.services.storage, OBSERVATIONS, identity.schoolId, id);
  if (!o || !visible(o, identity, accessOf(ctx, identity).isLead))
    throw notFound('No observation you can see has that id.');
  return o;
}

/** One of the caller's own drafts; shared observations are refused, they no longer change. */
export function ownDraft(ctx: Context, identity: Identity, id: string): StoredRecord {
  const o = observationFor(ctx, identity, id);
  if (o.data.observerId !== identity.userId) throw forbidden('Only the observer changes an observation.');
  if (o.data.status === 'SHARED') throw badInput('This observation has been shared, so it can no longer be changed.');
  return o;
}
