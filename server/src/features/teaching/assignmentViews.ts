/**
 * The administrator's permanent delete of an assignment and the class page's look at one class
 * section's assignments around a day.
 */
import { DAY_MS } from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { markDeleted } from '../../sync/records.js';
import { timeOf } from './assignmentFigures.js';
import { ASSIGNMENTS, assignmentAnswer } from './assignmentRecords.js';
import { liveRecord, liveRecords, refOf } from './teachingRecords.js';

const MAX_LIMIT = 200;

export const assignmentViewTypeDefs = `
input AssignmentQueryInput {
  "The class section."
  class: ID!
  subject: ID
  "A calendar day as YYYY-MM-DD; assignments due within a day either side of it are answered."
  dueDate: String!
  limit: Int
  page: Int
}
type AssignmentPageResult { total: Int!, page: Int!, limit: Int!, hasMore: Boolean!, items: [Assignment!]! }
type HardDeleteAssignmentResult { success: Boolean!, message: String }
extend type Query {
  classAssignments(input: AssignmentQueryInput!): AssignmentPageResult!
}
extend type Mutation {
  "Removes the assignment for good; the next pulls carry its deletion."
  hardDeleteAssignment(id: ID!): HardDeleteAssignmentResult!
}
`;

interface ClassQuery {
  class: string;
  subject?: string | null;
  dueDate: string;
  limit?: number | null;
  page?: number | null;
}

/**
 * The first and last millisecond around the named day that may still be that day somewhere: from
 * a day before its UTC start to a day after its UTC end. Throws BAD_USER_INPUT for a day that does
 * not read.
 */
export function dayWindow(day: string): { from: number; until: number } {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  const start = match ? Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3])) : NaN;
  if (!match || Number.isNaN(start) || new Date(start).toISOString().slice(0, 10) !== day) {
    throw badInput('The day is a date written as YYYY-MM-DD.');
  }
  return { from: start - DAY_MS, until: start + 2 * DAY_MS };
}

/**
 * A class section's assignments due around the given day, optionally of one subject, soonest due
 * first. The administrator sees every one; a teacher sees the section's work when leading it, and
 * otherwise only their own, never another teacher's draft.
 */
function classAssignments(_: unknown, { input }: { input: ClassQuery }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { storage } = ctx.services;
  const section = liveRecord(storage, 'class_sections', identity.schoolId, input.class);
  if (!section) throw notFound('Class section not found.');
  const { from, until } = dayWindow(String(input.dueDate ?? ''));
  const limit = Math.min(MAX_LIMIT, Math.max(1, Math.trunc(input.limit ?? 20)));
  const page = Math.max(1, Math.trunc(input.page ?? 1));
  let leads = identity.role === 'admin';
  if (identity.role === 'teacher') {
    const teacher = liveRecord(storage, 'teachers', identity.schoolId, identity.userId);
    leads =
      refOf(section.data, 'classTeacher') === identity.userId ||
      refOf(teacher?.data ?? {}, 'classSection') === section.id;
  }
  const visible = (record: StoredRecord) => {
    const mine = refOf(record.data, 'teacher') === identity.userId;
    if (identity.role === 'teacher' && !mine && (!leads || record.data.status === 'DRAFT')) return false;
    if (input.subject && refOf(record.data, 'subject') !== input.subject) return false;
    const due = timeOf(record.data.dueDate);
    return due !== null && due >= from && due < until;
  };
  const all = liveRecords(storage, ASSIGNMENTS, identity.schoolId, 'class', section.id)
    .filter(visible)
    .sort((a, b) => (timeOf(a.data.dueDate) ?? 0) - (timeOf(b.data.dueDate) ?? 0));
  const items = all.slice((page - 1) * limit, page * limit).map((r) => assignmentAnswer(ctx.services, r));
  return { total: all.length, page, limit, hasMore: page * limit < all.length, items };
}

/** The administrator removes an assignment, its submissions and marks with it. */
function hardDeleteAssignment(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage, bus } = ctx.services;
  const record = liveRecord(storage, ASSIGNMENTS, identity.schoolId, id);
  if (!record) throw notFound('Assignment not found.');
  markDeleted(storage, record);
  bus.publish({ schoolId: identity.schoolId, collections: [ASSIGNMENTS] });
  return { success: true, message: 'Assignment permanently deleted.' };
}

export const assignmentViewResolvers = {
  Query: { classAssignments },
  Mutation: { hardDeleteAssignment },
};
