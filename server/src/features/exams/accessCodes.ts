/**
 * Exam access codes: one code lets one external candidate start one paper. Only these operations
 * write them (the sync refuses every push of the store). The administrator makes codes for any
 * paper; staff holding MANAGE_ADMISSIONS make and read them for entrance-exam papers alone.
 */
import { randomInt } from 'node:crypto';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { iso } from '../../sync/records.js';
import { requirePermission } from '../permissions/index.js';
import { liveRecords, refOf } from './examRules.js';

export const accessCodeTypeDefs = `
input GenerateExamAccessCodesInput { examTypeId: ID!, count: Float!, maxUsesPerCode: Float, expiresAt: String }
input ExamAccessCodeQueryInput { examTypeId: ID!, limit: Int }
type EntranceExamPaper { id: ID!, name: String! }
type ExamAccessCodePage { items: [ExamAccessCode!]!, total: Int! }
extend type Query {
  entranceExamPapers: [EntranceExamPaper!]!
  examAccessCodes(input: ExamAccessCodeQueryInput!): ExamAccessCodePage!
}
extend type Mutation {
  generateExamAccessCodes(input: GenerateExamAccessCodesInput!): [ExamAccessCode!]!
}
`;

export const MAX_CODES_AT_ONCE = 500;
export const MAX_USES_PER_CODE = 1000;
/** Letters and digits a candidate cannot misread for one another (no 0/O, 1/I/L). */
const CODE_ALPHABET = 'ABCDEFGHJKMNPQRSTUVWXYZ23456789';
const CODE_LENGTH = 8;

const ADMISSIONS = ['MANAGE_ADMISSIONS'] as const;

function newCode(): string {
  let code = '';
  for (let i = 0; i < CODE_LENGTH; i += 1) code += CODE_ALPHABET[randomInt(CODE_ALPHABET.length)];
  return code;
}

/** `count` new codes that are not in `taken`, which gains them. */
export function uniqueCodes(count: number, taken: Set<string>): string[] {
  const made: string[] = [];
  while (made.length < count) {
    const code = newCode();
    if (taken.has(code)) continue;
    taken.add(code);
    made.push(code);
  }
  return made;
}

function liveOf(ctx: Context, collection: string, schoolId: string, id: string | null): StoredRecord | null {
  if (!id) return null;
  const record = ctx.services.storage.getRecord(collection, id);
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

const isEntrance = (exam: StoredRecord | null) => exam?.data.examCategory === 'ENTRANCE';

/**
 * The paper the caller may make or read codes for, with its exam. The administrator may use any of
 * the school's papers; a staff member with the admissions key only an entrance exam's.
 */
function paperFor(ctx: Context, examTypeId: string): { identity: Identity; type: StoredRecord; exam: StoredRecord } {
  const identity = requireIdentity(ctx);
  if (identity.role !== 'admin') requirePermission(ctx, ADMISSIONS);
  const type = liveOf(ctx, 'exam_types', identity.schoolId, examTypeId);
  if (!type) throw notFound('Exam type not found.');
  const exam = liveOf(ctx, 'exams', identity.schoolId, refOf(type.data, 'exam'));
  if (!exam) throw notFound('The exam of this paper no longer exists.');
  if (identity.role !== 'admin' && !isEntrance(exam)) {
    throw forbidden('Staff make and read access codes only for entrance-exam papers.');
  }
  return { identity, type, exam };
}

const asItem = (record: StoredRecord) => ({
  ...record.data,
  id: record.id,
  updatedAt: iso(record.updatedMs),
  createdAt: record.data.createdAt ?? iso(record.updatedMs),
});

interface GenerateInput {
  examTypeId: string;
  count: number;
  maxUsesPerCode?: number | null;
  expiresAt?: string | null;
}

function generateExamAccessCodes(_: unknown, { input }: { input: GenerateInput }, ctx: Context) {
  const { identity, type, exam } = paperFor(ctx, input.examTypeId);
  const { storage, bus } = ctx.services;
  const { count } = input;
  if (!Number.isInteger(count) || count < 1 || count > MAX_CODES_AT_ONCE) {
    throw badInput(`Make between 1 and ${MAX_CODES_AT_ONCE} codes at a time.`);
  }
  const maxUses = input.maxUsesPerCode ?? 1;
  if (!Number.isInteger(maxUses) || maxUses < 1 || maxUses > MAX_USES_PER_CODE) {
    throw badInput(`Each code allows between 1 and ${MAX_USES_PER_CODE} uses.`);
  }
  const expiresAt = input.expiresAt ?? null;
  if (expiresAt !== null) {
    const ends = Date.parse(expiresAt);
    if (Number.isNaN(ends)) throw badInput('The expiry date cannot be read.');
    if (ends <= Date.now()) throw badInput('The expiry date has already passed.');
  }
  const schoolId = identity.schoolId;
  const made = storage.transaction(() => {
    // Unique in the whole school: a candidate types only the code, never the paper.
    const taken = new Set(
      storage
        .listLive({ collection: 'exam_access_codes', schoolId, where: [], offset: 0, limit: 1_000_000 })
        .items.map((record) => String(record.data.code ?? '')),
    );
    const records: StoredRecord[] = [];
    for (const code of uniqueCodes(count, taken)) {
      const id = newId();
      const now = storage.stamp();
      const record: StoredRecord = {
        collection: 'exam_access_codes',
        id,
        schoolId,
        updatedMs: now,
        deleted: false,
        version: null,
        data: {
          id,
          code,
          examId: exam.id,
          examTypeId: type.id,
          schoolId,
          maxUses,
          usesCount: 0,
          isActive: true,
          expiresAt: expiresAt === null ? null : new Date(expiresAt).toISOString(),
          createdById: identity.userId,
          redemptions: [],
          createdAt: iso(now),
          updatedAt: iso(now),
        },
      };
      storage.putRecord(record);
      records.push(record);
    }
    return records;
  });
  bus.publish({ schoolId, collections: ['exam_access_codes'] });
  return made.map(asItem);
}

function entranceExamPapers(_: unknown, __: unknown, ctx: Context) {
  const { schoolId } = requirePermission(ctx, ADMISSIONS);
  const { storage } = ctx.services;
  const exams = storage
    .listLive({
      collection: 'exams',
      schoolId,
      where: [{ paths: ['$.examCategory'], value: 'ENTRANCE' }],
      offset: 0,
      limit: 10_000,
    })
    .items.sort((a, b) => String(a.data.name ?? '').localeCompare(String(b.data.name ?? '')));
  return exams.flatMap((exam) =>
    liveRecords(storage, 'exam_types', schoolId, 'exam', exam.id).map((type) => ({
      id: type.id,
      name: `${String(type.data.type ?? 'Paper')} — ${String(exam.data.name ?? '')}`,
    })),
  );
}

function examAccessCodes(
  _: unknown,
  { input }: { input: { examTypeId: string; limit?: number | null } },
  ctx: Context,
) {
  const { identity, type } = paperFor(ctx, input.examTypeId);
  const limit = Math.min(MAX_CODES_AT_ONCE, Math.max(1, Math.trunc(input.limit ?? MAX_CODES_AT_ONCE)));
  const codes = liveRecords(ctx.services.storage, 'exam_access_codes', identity.schoolId, 'examType', type.id).sort(
    (a, b) => String(a.data.createdAt ?? '').localeCompare(String(b.data.createdAt ?? '')) || a.id.localeCompare(b.id),
  );
  return { items: codes.slice(0, limit).map(asItem), total: codes.length };
}

export const accessCodeResolvers = {
  Query: { entranceExamPapers, examAccessCodes },
  Mutation: { generateExamAccessCodes },
};
