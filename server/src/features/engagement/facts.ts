/**
 * Fact or Fiction: the school's own true-or-false statements, played beside the built-in ones.
 * The administrator's go live at once; teachers' wait unpublished until the administrator publishes them.
 */
import type { Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { markDeleted } from '../../sync/records.js';
import { live } from '../../shared/schoolDay.js';
import { adminOf, checkedText, newestFirst, ownRecord, wholeIn } from './checks.js';

export const SCHOOL_FACTS = 'school_facts';

export const factTypeDefs = `
type SchoolFact {
  id: ID!, statement: String!, isTrue: Boolean!, explanation: String!,
  "Null for everyone, else 0 (early years) to 4 (grades 10–12)."
  level: Int
  isPublished: Boolean!, isPublic: Boolean!, createdAt: String
}
input SchoolFactInput { statement: String!, isTrue: Boolean!, explanation: String, level: Int, isPublic: Boolean }
extend type Query { schoolFacts(schoolId: ID!): [SchoolFact!]! }
extend type Mutation {
  createSchoolFact(schoolId: ID!, input: SchoolFactInput!): SchoolFact!
  updateSchoolFact(schoolId: ID!, id: ID!, input: SchoolFactInput!): SchoolFact!
  "Sharing stays as it was when isPublic is not given."
  setSchoolFactPublished(schoolId: ID!, id: ID!, isPublished: Boolean!, isPublic: Boolean): SchoolFact!
  deleteSchoolFact(schoolId: ID!, id: ID!): Boolean!
}
`;

export interface SchoolFactInput {
  statement: string;
  isTrue: boolean;
  explanation?: string | null;
  level?: number | null;
  isPublic?: boolean | null;
}

const factAnswer = (record: StoredRecord) => ({
  id: record.id,
  statement: String(record.data.statement ?? ''),
  isTrue: record.data.isTrue === true,
  explanation: String(record.data.explanation ?? ''),
  level: typeof record.data.level === 'number' ? record.data.level : null,
  isPublished: record.data.isPublished === true,
  isPublic: record.data.isPublic !== false,
  createdAt: typeof record.data.createdAt === 'string' ? record.data.createdAt : null,
});

function factValues(input: SchoolFactInput) {
  if (typeof input.isTrue !== 'boolean') throw badInput('Say whether the statement is a fact or fiction.');
  return {
    statement: checkedText(input.statement, 200, 'The statement'),
    isTrue: input.isTrue,
    explanation: checkedText(input.explanation, 300, 'The explanation', false),
    level: input.level == null ? null : wholeIn(input.level, 0, 4, 'The level'),
    isPublic: input.isPublic !== false,
  };
}

const save = (storage: Storage, schoolId: string, id: string, data: Record<string, unknown>) =>
  factAnswer(storage.saveDocument(SCHOOL_FACTS, id, schoolId, data));

export const factResolvers = {
  Query: {
    schoolFacts: (_: unknown, args: { schoolId: string }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      return live(ctx.services.storage, SCHOOL_FACTS, args.schoolId).sort(newestFirst).map(factAnswer);
    },
  },
  Mutation: {
    createSchoolFact: (_: unknown, args: { schoolId: string; input: SchoolFactInput }, ctx: Context) => {
      const identity = adminOf(ctx, args.schoolId);
      return save(ctx.services.storage, args.schoolId, newId(), {
        ...factValues(args.input),
        isPublished: true,
        author: { id: identity.userId, role: identity.role },
      });
    },
    updateSchoolFact: (_: unknown, args: { schoolId: string; id: string; input: SchoolFactInput }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      const stored = ownRecord(storage, SCHOOL_FACTS, args.schoolId, args.id, 'Statement');
      return save(storage, args.schoolId, stored.id, { ...stored.data, ...factValues(args.input) });
    },
    setSchoolFactPublished: (
      _: unknown,
      args: { schoolId: string; id: string; isPublished: boolean; isPublic?: boolean | null },
      ctx: Context,
    ) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      const stored = ownRecord(storage, SCHOOL_FACTS, args.schoolId, args.id, 'Statement');
      return save(storage, args.schoolId, stored.id, {
        ...stored.data,
        isPublished: args.isPublished,
        ...(args.isPublic == null ? {} : { isPublic: args.isPublic }),
      });
    },
    deleteSchoolFact: (_: unknown, args: { schoolId: string; id: string }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      markDeleted(storage, ownRecord(storage, SCHOOL_FACTS, args.schoolId, args.id, 'Statement'));
      return true;
    },
  },
};
