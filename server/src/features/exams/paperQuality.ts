/**
 * The paper checks of a question set as they stand (the set, its marked scripts and the marks of
 * what was checked), the `paperQuality` query, and `markAssessmentFindingChecked`, which other
 * areas' checks share through `addFindingMarker`.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refOf } from './examRules.js';
import { checkPaper, type CheckMark, type PaperQuality } from './paperChecks.js';
import {
  FINDING_CHECKS,
  MAX_REASON,
  callerName,
  gradeRecordsOf,
  nameOf,
  trimmed,
  visibleSet,
} from './questionSetRecords.js';

function marksOf(storage: Storage, schoolId: string, paperId: string): Map<string, CheckMark> {
  const marks = new Map<string, CheckMark>();
  const rows = storage.listLive({
    collection: FINDING_CHECKS,
    schoolId,
    where: [{ paths: ['$.paperId'], value: paperId }],
    offset: 0,
    limit: 10_000,
  }).items;
  for (const row of rows) {
    const d = row.data;
    marks.set(String(d.key), {
      checked: d.checked === true,
      checkedByName: typeof d.checkedByName === 'string' ? d.checkedByName : null,
      checkedAt: typeof d.checkedAt === 'string' ? d.checkedAt : null,
      checkNote: typeof d.checkNote === 'string' ? d.checkNote : null,
    });
  }
  return marks;
}

/** The paper's checks as they stand: the set, its marked scripts and the marks of what was checked. */
export function paperQualityOf(storage: Storage, set: StoredRecord): PaperQuality {
  const schoolId = set.schoolId!;
  const subjectId = refOf(set.data, 'subject');
  const subject = nameOf(storage, schoolId, subjectId);
  const paper = trimmed(set.data.paper);
  const label = [subject, paper && paper.toLowerCase() !== 'general_paper' ? paper : null].filter(Boolean).join(' · ');
  return checkPaper({
    paperId: set.id,
    label: label || 'Question paper',
    status: String(set.data.status ?? 'PENDING'),
    sections: set.data.sections,
    subjectId,
    scripts: gradeRecordsOf(storage, schoolId, set.id).map((record) => ({
      studentId: refOf(record.data, 'student'),
      answers: Array.isArray(record.data.submittedAnswers) ? record.data.submittedAnswers : [],
    })),
    marks: marksOf(storage, schoolId, set.id),
  });
}

export function paperQuality(_: unknown, { questionSet }: { questionSet: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  return paperQualityOf(ctx.services.storage, visibleSet(ctx, identity, questionSet));
}

/** Marks a finding of another check (results, say) when the key is one of its own; false otherwise. */
export type FindingMarker = (
  storage: Storage,
  identity: Identity,
  key: string,
  checked: boolean,
  note: string,
) => boolean;
const findingMarkers = new Set<FindingMarker>();

/** Lets another area's checks share `markAssessmentFindingChecked` without this module knowing them. */
export function addFindingMarker(marker: FindingMarker): void {
  findingMarkers.add(marker);
}

export function markAssessmentFindingChecked(
  _: unknown,
  { key, checked, note }: { key: string; checked?: boolean | null; note?: string | null },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  if (typeof key === 'string') {
    for (const marker of findingMarkers) {
      if (marker(storage, identity, key, checked !== false, trimmed(note))) return true;
    }
  }
  const set = visibleSet(ctx, identity, typeof key === 'string' ? key.split(':')[0] : '');
  if (!paperQualityOf(storage, set).findings.some((f) => f.key === key)) {
    throw notFound('This finding is not on the paper any more.');
  }
  const text = trimmed(note);
  if (text.length > MAX_REASON) throw badInput(`A note may be at most ${MAX_REASON} characters.`);
  const on = checked !== false;
  storage.saveDocument(FINDING_CHECKS, `${set.id}:${key}`, identity.schoolId, {
    key,
    paperId: set.id,
    checked: on,
    checkedById: on ? identity.userId : null,
    checkedByName: on ? callerName(storage, identity) : null,
    checkedAt: on ? new Date().toISOString() : null,
    checkNote: on && text ? text : null,
  });
  return true;
}
