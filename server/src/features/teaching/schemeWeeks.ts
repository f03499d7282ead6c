/** Writing a scheme's week: its fields checked, its topics, a save made from an older version kept as a conflict, and the week's lock. */
import type { Identity } from '../../graphql/context.js';
import { badInput, coded, forbidden } from '../../graphql/errors.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { SCHEME_WEEKS, SCHEMES } from '../exams/index.js';
import { topicRef } from './curriculumTopics.js';
import { CURRICULUM_TOPICS, liveRecord, MAX_OBJECTIVE_CHARS, MAX_TOPIC_CHARS, refOf } from './teachingRecords.js';
import {
  type Data,
  type Services,
  list,
  textOrNull,
  personRef,
  requireCoAuthor,
  weekOfSchool,
  weekEditable,
  weekOut,
  WEEK_STATUSES,
  CONFLICT_TEXT,
  NOT_EDITABLE_TEXT,
  MAX_ACTIVITIES_CHARS,
  MAX_RESOURCES,
  MAX_STRANDS,
} from './schemeRecords.js';

export const trimmedText = (value: unknown, max: number, what: string): string | null => {
  if (value == null) return null;
  if (typeof value !== 'string') throw badInput(`The ${what} must be text.`);
  const text = value.trim();
  if (text.length > max) throw badInput(`The ${what} may hold at most ${max} characters.`);
  return text || null;
};

/** The topics a stored week names, by id. */
export const topicsById = (week: Data): Map<string, Data> =>
  new Map(
    list<Data>(week.topics)
      .map((t) => t?.topic as Data | undefined)
      .filter((t): t is Data => Boolean(t?.id))
      .map((t) => [String(t.id), t]),
  );

/**
 * A week's topics as the store keeps them, from the ids (or topic objects) a save names: each topic
 * read back from the school's curriculum, or kept as the week already had it. Throws on a topic the
 * school does not have.
 */
function weekTopics(storage: Storage, schoolId: string, stored: Data, entries: unknown): Data[] {
  const known = topicsById(stored);
  const rows = list<Data>(entries);
  if (rows.length > MAX_STRANDS) throw badInput(`A week has at most ${MAX_STRANDS} topics.`);
  return rows.map((row) => {
    const topicId = typeof row?.topic === 'string' ? row.topic : textOrNull((row?.topic as Data | null)?.id);
    if (!topicId) throw badInput('Each week topic names a curriculum topic.');
    const topic = liveRecord(storage, CURRICULUM_TOPICS, schoolId, topicId);
    const ref = topic ? topicRef(topic) : known.get(topicId);
    if (!ref) throw badInput('A week topic is not in your school’s curriculum.');
    const strand = trimmedText(row.strand, MAX_TOPIC_CHARS, 'strand');
    return { strand, topic: ref };
  });
}

/** The week's own fields as a save would leave them, checked; absent fields stay as stored. */
export function weekFields(storage: Storage, schoolId: string, stored: Data, input: Data): Data {
  const out: Data = {};
  if ('topics' in input && input.topics != null) {
    out.topics = weekTopics(storage, schoolId, stored, input.topics);
  } else if (typeof input.topic === 'string' && input.topic) {
    out.topics = weekTopics(storage, schoolId, stored, [{ strand: null, topic: input.topic }]);
  }
  if ('objective' in input) out.objective = trimmedText(input.objective, MAX_OBJECTIVE_CHARS, 'objective');
  if ('activities' in input) out.activities = trimmedText(input.activities, MAX_ACTIVITIES_CHARS, 'activities');
  if ('resources' in input && input.resources != null) {
    const resources = list(input.resources).map((r) => trimmedText(r, 500, 'resource'));
    if (resources.length > MAX_RESOURCES) throw badInput(`A week lists at most ${MAX_RESOURCES} resources.`);
    out.resources = resources.filter((r): r is string => r !== null);
  }
  return out;
}

/** A week with a topic is at least being written: EMPTY with a topic becomes DRAFT. */
export const settledStatus = (status: unknown, topics: unknown) =>
  status === 'EMPTY' && list(topics).length > 0 ? 'DRAFT' : String(status ?? 'EMPTY');

/** The scheme's revision note for this week marked resolved, when a save answers one. */
function resolveRevisionNote(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  scheme: StoredRecord,
  weekNumber: number,
) {
  const notes = list<Data>(scheme.data.revisionNotes);
  if (!notes.some((n) => n.resolved !== true && Number(n.week) === weekNumber)) return;
  saveDocument(services, {
    collection: SCHEMES,
    schoolId: scheme.schoolId ?? '',
    id: scheme.id,
    data: {
      ...scheme.data,
      revisionNotes: notes.map((n) => (Number(n.week) === weekNumber ? { ...n, resolved: true } : n)),
    },
  });
}

/**
 * The week as stored after a save made on an older version: its stored content kept as version A,
 * the save as version B, and the week marked CONFLICT until the administrator chooses.
 */
export function conflictRecord(
  storage: Storage,
  identity: Identity,
  stored: StoredRecord,
  incoming: Data,
  baseVersion: number | null,
): Data {
  const d = stored.data;
  const version = (from: Data, editedBy: unknown, editedAt: unknown, base: unknown) => {
    const topics = list<Data>(from.topics).map((t) => ({
      strand: t.strand ?? null,
      topic: t.topic ? { id: (t.topic as Data).id, title: (t.topic as Data).title ?? null } : null,
    }));
    return {
      objective: from.objective ?? null,
      activities: from.activities ?? null,
      resources: list(from.resources),
      status: from.status ?? 'EMPTY',
      editedAt: editedAt ?? null,
      baseVersion: typeof base === 'number' ? base : null,
      topic: topics[0]?.topic ?? null,
      topics,
      editedBy: editedBy ?? null,
    };
  };
  const now = iso(storage.stamp());
  return {
    ...d,
    syncStatus: 'CONFLICT',
    conflictVersions: [
      version(d, d.lastEditedBy, d.lastEditedAt ?? d.updatedAt, (stored.version ?? 1) - 1),
      version({ ...d, ...incoming }, personRef(storage, identity.schoolId, identity.userId), now, baseVersion),
    ],
  };
}

export interface WeekInput extends Data {
  id: string;
  baseVersion?: number | null;
}

/** Saves a week from `updateSchemeOfWorkWeek`; an older base version keeps both versions as a conflict. */
export function updateWeek(services: Services, identity: Identity, input: WeekInput) {
  const { storage } = services;
  const { week, scheme } = weekOfSchool(storage, identity, input.id);
  requireCoAuthor(scheme, identity);
  if (week.data.syncStatus === 'CONFLICT') throw coded('CONFLICT', CONFLICT_TEXT);
  if (!weekEditable(scheme.data, week.data)) throw forbidden(NOT_EDITABLE_TEXT);
  if ('status' in input && input.status != null && !WEEK_STATUSES.includes(String(input.status))) {
    throw badInput(`A week's status is one of ${WEEK_STATUSES.join(', ')}.`);
  }
  const fields = weekFields(storage, identity.schoolId, week.data, input);
  const stale = typeof input.baseVersion === 'number' && input.baseVersion !== (week.version ?? 0);
  const edited = {
    ...fields,
    ...(input.status != null ? { status: input.status } : {}),
  };
  const merged: Data = { ...week.data, ...edited };
  merged.status = settledStatus(merged.status, merged.topics);
  const data = stale
    ? conflictRecord(storage, identity, week, { ...edited, status: merged.status }, input.baseVersion ?? null)
    : {
        ...merged,
        lastEditedBy: personRef(storage, identity.schoolId, identity.userId),
        lastEditedAt: iso(storage.stamp()),
      };
  const saved = saveDocument(services, { collection: SCHEME_WEEKS, schoolId: identity.schoolId, id: week.id, data });
  if (!stale) resolveRevisionNote(services, scheme, Number(week.data.weekNumber));
  return weekOut(saved);
}

/**
 * Sets or clears a week's lock. A lock is a note to the other co-authors, not an edit: the week's
 * version stays, so an editor opened before its own lock saves on the version it read.
 */
export function setLock(services: Services, identity: Identity, id: string, take: boolean) {
  const { storage } = services;
  const { week, scheme } = weekOfSchool(storage, identity, id);
  requireCoAuthor(scheme, identity);
  const holder = refOf(week.data, 'lockedBy');
  if (!take && holder && holder !== identity.userId) return weekOut(week);
  const data = {
    ...week.data,
    lockedBy: take ? personRef(storage, identity.schoolId, identity.userId) : null,
    lockedAt: take ? iso(storage.stamp()) : null,
  };
  const now = storage.stamp();
  const record: StoredRecord = { ...week, updatedMs: now, data: { ...data, updatedAt: iso(now) } };
  storage.putRecord(record);
  services.bus.publish({ schoolId: identity.schoolId, collections: [SCHEME_WEEKS] });
  return weekOut(record);
}
