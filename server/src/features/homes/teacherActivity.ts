/**
 * A teacher's own trail through the question bank (sets created, edited, submitted, approved), which
 * the teacher's home lists beside their assignments. Kept in a server-only collection; the reading
 * operation writes nothing and answers only the caller's own actions.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { QueryTeacherActivityLogArgs } from '../../graphql/generated/resolvers.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';

export const TEACHER_ACTIVITY = 'teacher_activity';

export const teacherActivityTypeDefs = `
type TeacherActivity {
  id: ID!
  "CREATED, EDITED, SUBMITTED or APPROVED."
  action: String!
  "What was acted on: QUESTION_SET."
  entity: String!
  description: String
  createdAt: String!
}
extend type Query {
  "The signed-in teacher's own question-bank actions, newest first (20 when no limit is given)."
  teacherActivityLog(limit: Int): [TeacherActivity!]!
}
`;

const DEFAULT_LIMIT = 20;
const MAX_LIMIT = 100;

export interface TeacherActivityEntry {
  teacherId: string;
  action: 'CREATED' | 'EDITED' | 'SUBMITTED' | 'APPROVED';
  /** The question set acted on. */
  entityId: string;
  description: string;
  createdAt: string;
}

/** Stores one action of a teacher on a question set; answers its id. */
export function recordTeacherActivity(storage: Storage, schoolId: string, entry: TeacherActivityEntry): string {
  const id = newId();
  storage.saveDocument(TEACHER_ACTIVITY, id, schoolId, { schoolId, entity: 'QUESTION_SET', ...entry });
  return id;
}

type Action = TeacherActivityEntry['action'];

/** How each action opens its line on the teacher's home. */
export const ACTIVITY_VERB: Record<Action, string> = {
  CREATED: 'Created',
  EDITED: 'Edited',
  SUBMITTED: 'Submitted',
  APPROVED: 'Approval received for',
};

/** What a change to a question set did, as its author's trail counts it. */
export function questionSetAction(before: Record<string, unknown> | null, after: Record<string, unknown>): Action {
  if (!before) return 'CREATED';
  if (after.status !== before.status && (after.status === 'SUBMITTED' || after.status === 'APPROVED')) {
    return after.status;
  }
  return 'EDITED';
}

/**
 * Adds a saved question set to its author's trail: the author's own saves, and the administrator's
 * approval. Other people's edits and a set without a teacher (the administrator's own) leave none.
 */
export function recordQuestionSetChange(
  storage: Storage,
  schoolId: string,
  change: {
    id: string;
    savedBy: string;
    before: Record<string, unknown> | null;
    after: Record<string, unknown>;
    at: string;
  },
): void {
  const teacherId = refId(change.after.teacherId ?? change.after.teacher);
  if (!teacherId) return;
  const action = questionSetAction(change.before, change.after);
  if (action !== 'APPROVED' && change.savedBy !== teacherId) return;
  const subjectId = refId(change.after.subjectId ?? change.after.subject);
  const subject = subjectId ? storage.getRecord('subjects', subjectId) : null;
  const subjectName = typeof subject?.data.name === 'string' && !subject.deleted ? `${subject.data.name} ` : '';
  recordTeacherActivity(storage, schoolId, {
    teacherId,
    action,
    entityId: change.id,
    description: `${ACTIVITY_VERB[action]} ${subjectName}question set`,
    createdAt: change.at,
  });
}

/**
 * The caller's actions, newest first, at most `limit`. Refused for anyone but a teacher, and for a
 * limit outside 1 to 100.
 */
export function teacherActivityLog(_: unknown, args: QueryTeacherActivityLogArgs, ctx: Context) {
  const { userId, schoolId } = requireIdentity(ctx, ['teacher']);
  const limit = args.limit ?? DEFAULT_LIMIT;
  if (!Number.isInteger(limit) || limit < 1 || limit > MAX_LIMIT) {
    throw badInput(`limit must be a whole number from 1 to ${MAX_LIMIT}.`);
  }
  const { items } = ctx.services.storage.listLive({
    collection: TEACHER_ACTIVITY,
    schoolId,
    where: [{ paths: ['$.teacherId'], value: userId }],
    offset: 0,
    limit: 10_000,
  });
  return items
    .map((record) => ({
      id: record.id,
      action: String(record.data.action ?? ''),
      entity: String(record.data.entity ?? 'QUESTION_SET'),
      description: typeof record.data.description === 'string' ? record.data.description : null,
      createdAt: String(record.data.createdAt ?? ''),
    }))
    .sort((a, b) => b.createdAt.localeCompare(a.createdAt) || b.id.localeCompare(a.id))
    .slice(0, limit);
}
