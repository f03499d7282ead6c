/**
 * A teacher's own trail through the question bank (sets created, edited, submitted, approved), which
 * the teacher's home lists beside their assignments. Kept in a server-only collection; the reading
 * operation writes nothing and answers only the caller's own actions.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';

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

/**
 * The caller's actions, newest first, at most `limit`. Refused for anyone but a teacher, and for a
 * limit outside 1 to 100.
 */
export function teacherActivityLog(_: unknown, args: { limit?: number | null }, ctx: Context) {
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
