/**
 * Reviewing question sets: the administrator resolves students' flags on single questions and
 * approves or disapproves a set with a comment; one set is read whole, with its grade records, by
 * the administrator or the teacher who wrote it. Flags come only from students (in test mode, from
 * the flag control); no push sets them.
 */
import { requireIdentity, type Context, type Services } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { refOf } from './examRules.js';
import { setQuestionStatus } from './questionStatus.js';
import { visibleSet } from './questionSetRecords.js';
import { expandedSet } from './questionSets.js';

const MAX_NOTE = 1000;
/** Who resolved which flag, when and with what note: the server's own, never synced. */
export const FLAG_RESOLUTIONS = 'question_flag_resolutions';
const MAX_FLAG_TEXT = 1000;

const typeDefs = `
input ResolveQuestionFlagInput { subQuestionId: ID!, flagId: ID!, resolutionNote: String }
type ResolveQuestionFlagResult { success: Boolean!, message: String }
input ReviewQuestionInput { id: ID!, status: String!, comment: String, overrideReason: String }
extend type Query {
  question(id: ID!): Question
}
extend type Mutation {
  resolveQuestionFlag(input: ResolveQuestionFlagInput!): ResolveQuestionFlagResult!
  reviewQuestion(input: ReviewQuestionInput!): Question!
}
`;

type Data = Record<string, unknown>;
type FlagData = { id?: unknown; resolved?: unknown } & Data;

const objectOf = (value: unknown): Data | null =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as Data) : null;
const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const isOpen = (flag: unknown) => objectOf(flag) !== null && (flag as FlagData).resolved !== true;

/** The sections with `change` applied to the question of that id; null when no question has it. */
function withQuestion(sections: unknown, questionId: string, change: (question: Data) => Data): Data[] | null {
  let found = false;
  const next = listOf(sections).map((section) => {
    const s = objectOf(section);
    if (!s) return section as Data;
    return {
      ...s,
      questions: listOf(s.questions).map((question) => {
        const q = objectOf(question);
        if (!q || q.id !== questionId) return question;
        found = true;
        const changed = change(q);
        return { ...changed, hasOpenFlag: listOf(changed.flags).some(isOpen) };
      }),
    };
  });
  return found ? next : null;
}

const anyOpenFlag = (sections: Data[]) =>
  sections.some((s) => listOf(s.questions).some((q) => objectOf(q)?.hasOpenFlag === true));

/** The live set of the school that holds the question of that id. */
function setHolding(storage: Storage, schoolId: string, questionId: string): StoredRecord | null {
  const sets = storage.listLive({ collection: 'questions', schoolId, where: [], offset: 0, limit: 100_000 }).items;
  return (
    sets.find((set) =>
      listOf(set.data.sections).some((s) => listOf(objectOf(s)?.questions).some((q) => objectOf(q)?.id === questionId)),
    ) ?? null
  );
}

function saveSections(
  services: Services | Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  set: StoredRecord,
  sections: Data[],
) {
  return saveDocument(services, {
    collection: 'questions',
    schoolId: set.schoolId!,
    id: set.id,
    data: { ...set.data, sections, hasOpenFlags: anyOpenFlag(sections) ? 1 : 0 },
  });
}

interface ResolveInput {
  subQuestionId: string;
  flagId: string;
  resolutionNote?: string | null;
}

function resolveQuestionFlag(_: unknown, { input }: { input: ResolveInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const note = typeof input.resolutionNote === 'string' ? input.resolutionNote.trim() : '';
  if (note.length > MAX_NOTE) throw badInput(`A resolution note may be at most ${MAX_NOTE} characters.`);
  storage.transaction(() => {
    const set = setHolding(storage, identity.schoolId, String(input.subQuestionId));
    if (!set) throw notFound('Question not found.');
    let resolved = false;
    const sections = withQuestion(set.data.sections, String(input.subQuestionId), (q) => ({
      ...q,
      flags: listOf(q.flags).map((flag) => {
        const f = objectOf(flag);
        if (!f || f.id !== input.flagId) return flag;
        resolved = true;
        // The flag keeps the fields a pulled copy carries, so a set pushed back compares equal.
        return { ...f, resolved: true };
      }),
    }));
    if (!sections || !resolved) throw notFound('This flag is not on the question.');
    saveSections(ctx.services, set, sections);
    storage.saveDocument(FLAG_RESOLUTIONS, newId(), identity.schoolId, {
      questionSetId: set.id,
      questionId: input.subQuestionId,
      flagId: input.flagId,
      resolutionNote: note || null,
      byId: identity.userId,
      at: new Date().toISOString(),
    });
  });
  return { success: true, message: 'Flag resolved' };
}

interface ReviewInput {
  id: string;
  status: string;
  comment?: string | null;
  overrideReason?: string | null;
}

function reviewQuestion(_: unknown, { input }: { input: ReviewInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  if (input.status !== 'APPROVED' && input.status !== 'DISAPPROVED') {
    throw badInput('A review approves or disapproves the question set.');
  }
  const saved = setQuestionStatus(ctx, identity, {
    id: input.id,
    status: input.status,
    reason: input.comment,
    overrideReason: input.overrideReason,
    commentAlways: true,
  });
  return reviewedSet(ctx.services.storage, saved);
}

const reviewedSet = (storage: Storage, set: StoredRecord) => expandedSet(storage, set);

/** A grade record with the student's picture and class, the subject and the reviewer. */
function gradeOf(storage: Storage, grade: Data): Data {
  const get = (collection: string, id: string | null): Data | null => {
    const record = id ? storage.getRecord(collection, id) : null;
    return record && !record.deleted ? { ...record.data, id: record.id } : null;
  };
  const given = objectOf(grade.student)?.id;
  const student = get('students', typeof given === 'string' ? given : refOf(grade, 'student'));
  const section = student ? get('class_sections', refOf(student, 'class')) : null;
  const level = section ? get('classes', refOf(section, 'class')) : null;
  const subject = get('subjects', refOf(grade, 'subject'));
  const reviewer = get('teachers', refOf(grade, 'reviewedBy'));
  return {
    ...grade,
    subject: subject ? { id: subject.id, name: subject.name ?? null } : null,
    student: {
      ...(objectOf(grade.student) ?? {}),
      image: student?.image ?? null,
      class: section
        ? {
            id: section.id,
            section: section.section ?? null,
            class: level ? { id: level.id, name: level.name ?? null, class: level.classNum ?? null } : null,
          }
        : null,
    },
    reviewedBy: reviewer ? { id: reviewer.id, firstName: reviewer.firstName, lastName: reviewer.lastName } : null,
  };
}

function question(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  const set = visibleSet(ctx, identity, id);
  const expanded = expandedSet(storage, set);
  return { ...expanded, grades: listOf(expanded.grades).map((g) => gradeOf(storage, g as Data)) };
}

/**
 * A student's flag on one question of a set, as the exam app raises it (test mode only); it holds
 * the fields a pulled copy carries and no more. Answers
 * the flag, or an error text.
 */
export function recordStudentFlag(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  body: unknown,
): { flag: Data } | { error: string } {
  const b = objectOf(body) ?? {};
  const { questionSetId, questionId } = b;
  if (typeof questionSetId !== 'string' || typeof questionId !== 'string') {
    return { error: 'Send {"questionSetId": "…", "questionId": "…", "comment": "…", "context": "…"}.' };
  }
  const text = (value: unknown) => (typeof value === 'string' ? value.trim().slice(0, MAX_FLAG_TEXT) : '');
  const set = services.storage.getRecord('questions', questionSetId);
  if (!set || set.deleted || !set.schoolId) return { error: 'There is no such question set.' };
  const flag = {
    id: newId(),
    context: text(b.context),
    comment: text(b.comment),
    flaggedAt: new Date().toISOString(),
    resolved: false,
  };
  const sections = withQuestion(set.data.sections, questionId, (q) => ({ ...q, flags: [...listOf(q.flags), flag] }));
  if (!sections) return { error: 'The set has no question of that id.' };
  saveSections(services, set, sections);
  return { flag };
}

export function questionReviewModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: { Query: { question }, Mutation: { resolveQuestionFlag, reviewQuestion } },
  };
}
