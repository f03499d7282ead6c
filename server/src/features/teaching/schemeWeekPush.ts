/** The synced store of a scheme's weeks: what a teacher pulls, and a pushed week checked as a save is. */
import type { Identity } from '../../graphql/context.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { iso } from '../../sync/records.js';
import type { Storage } from '../../storage/db.js';
import { SCHEMES } from '../exams/index.js';
import { liveRecord, refOf } from './teachingRecords.js';
import {
  type Data,
  list,
  personRef,
  coAuthorIds,
  weekEditable,
  weeksOfScheme,
  WEEK_STATUSES,
  CONFLICT_TEXT,
  NOT_EDITABLE_TEXT,
} from './schemeRecords.js';
import { weekFields, settledStatus, conflictRecord } from './schemeWeeks.js';

/** The weeks a teacher pulls: those of the schemes they co-author. */
function coAuthoredWeekIds(identity: Identity, storage: Storage): string[] {
  const schemes = storage
    .listLive({ collection: SCHEMES, schoolId: identity.schoolId, where: [], offset: 0, limit: 10_000 })
    .items.filter((s) => coAuthorIds(s).includes(identity.userId));
  return schemes.flatMap((s) => weeksOfScheme(storage, identity.schoolId, s.id).map((w) => w.id));
}

/**
 * Why a co-author's pushed week may not be stored, or null; the week's topics, status and last
 * editor are put into the stored shape on the way.
 */
function weekPushProblem(change: RuleChange): string | null {
  const { identity, storage, stored, record, data } = change;
  if (change.operation !== 'update' || !stored) return 'Weeks are made with their scheme of work on the server.';
  const scheme = liveRecord(storage, SCHEMES, identity.schoolId, refOf(stored.data, 'schemeOfWork'));
  if (!scheme || !coAuthorIds(scheme).includes(identity.userId)) {
    return 'Only the co-authors of this scheme of work may change it.';
  }
  if (stored.data.syncStatus === 'CONFLICT') return CONFLICT_TEXT;
  if (!weekEditable(scheme.data, stored.data)) return NOT_EDITABLE_TEXT;
  if ('status' in data && data.status != null && !WEEK_STATUSES.includes(String(data.status))) {
    return `A week's status is one of ${WEEK_STATUSES.join(', ')}.`;
  }
  const lockHolder = refOf(data, 'lockedBy');
  if (
    'lockedBy' in data &&
    lockHolder &&
    lockHolder !== identity.userId &&
    lockHolder !== refOf(stored.data, 'lockedBy')
  ) {
    return 'A teacher may take a week’s lock only for themselves.';
  }
  try {
    Object.assign(record, weekFields(storage, identity.schoolId, stored.data, { ...data, status: undefined }));
  } catch (error) {
    return error instanceof Error ? error.message : 'The week could not be read.';
  }
  delete record.topic;
  if ('lockedBy' in data) record.lockedBy = lockHolder ? personRef(storage, identity.schoolId, lockHolder) : null;
  record.status = settledStatus(record.status, record.topics);
  record.lastEditedBy = personRef(storage, identity.schoolId, identity.userId);
  record.lastEditedAt = iso(storage.stamp());
  // A current save answers the administrator's revision note of its week; a stale one is kept as a
  // conflict instead and answers nothing yet.
  const current = change.baseVersion == null || change.baseVersion === (stored.version ?? 0);
  const notes = list<Data>(scheme.data.revisionNotes);
  const weekNumber = Number(stored.data.weekNumber);
  if (current && notes.some((n) => n.resolved !== true && Number(n.week) === weekNumber)) {
    const now = storage.stamp();
    const revisionNotes = notes.map((n) => (Number(n.week) === weekNumber ? { ...n, resolved: true } : n));
    storage.putRecord({ ...scheme, updatedMs: now, data: { ...scheme.data, revisionNotes, updatedAt: iso(now) } });
  }
  return null;
}

export const SCHEME_WEEK_PUSH_RULE: PushRule = {
  fields: {
    // The status a co-author may give a week online (the editor's Draft and Complete), offline too.
    teacher: {
      writable: ['topic', 'topics', 'objective', 'activities', 'resources', 'status', 'lockedBy', 'lockedAt'],
    },
    admin: { writable: [] },
  },
  validate: weekPushProblem,
  // Two offline edits of one version: both are kept for the administrator, and the teacher's queue
  // is told the change went through, since nothing the teacher can do would settle it.
  keepStale: (change) =>
    conflictRecord(change.storage, change.identity, change.stored!, change.record, change.baseVersion ?? null),
  pullScope: (identity, storage) =>
    identity.role === 'teacher' ? { ids: coAuthoredWeekIds(identity, storage), where: [] } : null,
};
