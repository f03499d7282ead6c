/**
 * Moving a question set to a status: the administrator's `changeQuestionStatus` and the review
 * flows built on `setQuestionStatus`. A disapproval needs a reason and no grade records; an approval
 * the paper checks refuse needs an override reason, kept in the override ledger.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, coded } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { recordQuestionSetChange } from '../homes/index.js';
import { blockingTitles } from './paperChecks.js';
import { paperQualityOf } from './paperQuality.js';
import {
  MAX_REASON,
  OVERRIDE_LEDGER,
  callerName,
  gradeRecordsOf,
  isStatus,
  trimmed,
  visibleSet,
} from './questionSetRecords.js';

/** The refusal a change meets while the paper has blocking findings nobody checked. */
export function assessmentChecksRefusal(findings: string[]) {
  return coded(
    'BAD_USER_INPUT',
    'This paper has problems that would mark students wrongly. Fix them, or give a reason to go ahead.',
    { reason: 'ASSESSMENT_CHECKS', findings },
  );
}

interface StatusInput {
  id: string;
  status: string;
  reason?: string | null;
  overrideReason?: string | null;
}

/**
 * Moves a set to a status: a disapproval needs a reason and no grade records, an approval meets the
 * paper checks unless an override reason comes with it. The reason is appended to the comments on
 * a disapproval, and on any status with `commentAlways`.
 */
export function setQuestionStatus(
  ctx: Context,
  identity: Identity,
  input: StatusInput & { commentAlways?: boolean },
): StoredRecord {
  const { storage } = ctx.services;
  if (!isStatus(input.status)) throw badInput(`"${String(input.status).slice(0, 40)}" is not a question status.`);
  const reason = trimmed(input.reason);
  const overrideReason = trimmed(input.overrideReason);
  if (reason.length > MAX_REASON || overrideReason.length > MAX_REASON) {
    throw badInput(`A reason may be at most ${MAX_REASON} characters.`);
  }
  if (input.status === 'DISAPPROVED' && !reason) throw badInput('Give a reason for disapproving the question.');
  if (input.overrideReason != null && overrideReason.length < 5) {
    throw badInput('The reason for going ahead must be at least 5 characters.');
  }

  return storage.transaction(() => {
    const set = visibleSet(ctx, identity, input.id);
    if (input.status === 'DISAPPROVED' && gradeRecordsOf(storage, identity.schoolId, set.id).length > 0) {
      throw badInput('Question has responses: a question set with grade records cannot be disapproved.');
    }
    let overridden: string[] = [];
    if (input.status === 'APPROVED') {
      const blocking = blockingTitles(paperQualityOf(storage, set));
      if (blocking.length > 0 && !overrideReason) throw assessmentChecksRefusal(blocking);
      overridden = blocking;
    }
    const comments = Array.isArray(set.data.comments) ? [...set.data.comments] : [];
    const now = new Date().toISOString();
    if (reason && (input.status === 'DISAPPROVED' || input.commentAlways)) {
      comments.push({ id: newId(), comment: reason, date: now });
    }
    if (overridden.length > 0) {
      storage.saveDocument(OVERRIDE_LEDGER, newId(), identity.schoolId, {
        questionId: set.id,
        status: input.status,
        overrideReason,
        findings: overridden,
        byId: identity.userId,
        byName: callerName(storage, identity),
        at: now,
      });
    }
    const saved = saveDocument(ctx.services, {
      collection: 'questions',
      schoolId: identity.schoolId,
      id: set.id,
      data: { ...set.data, status: input.status, comments },
    });
    recordQuestionSetChange(storage, identity.schoolId, {
      id: set.id,
      savedBy: identity.userId,
      before: set.data,
      after: saved.data,
      at: now,
    });
    return saved;
  });
}

export function changeQuestionStatus(_: unknown, { input }: { input: StatusInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const saved = setQuestionStatus(ctx, identity, input);
  return { ...saved.data, id: saved.id };
}
