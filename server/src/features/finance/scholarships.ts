/**
 * Scholarships the administrator awards to students: a named award, full or partial, with an
 * amount, an optional sponsor and criteria, an award date and an expiry date; edited, and revoked
 * with an optional reason (the record stays, REVOKED). Who awarded it, when it was revoked and the
 * school are the server's, from the token and the clock.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { requireIdentity } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { StoredRecord } from '../../storage/db.js';
import type { PushRule } from '../../sync/pushRules.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { liveRecord, schoolNow } from '../../shared/schoolDay.js';
import { inputProblem, scholarshipInputSchema } from '@qen/contract';
import { money } from './financeRecords.js';

export const SCHOLARSHIPS = 'scholarships';
export const SCHOLARSHIP_STATUSES = ['ACTIVE', 'REVOKED'] as const;

const typeDefs = `
input CreateScholarshipInput {
  student: ID!, name: String!, description: String, type: String, amount: Float!, eligibilityCriteria: String,
  sponsor: String, awardedDate: String, expirationDate: String
}
"The whole form: an optional field left out is emptied; name, type and amount stay when left out."
input UpdateScholarshipInput {
  id: ID!, name: String, description: String, type: String, amount: Float, eligibilityCriteria: String,
  sponsor: String, awardedDate: String, expirationDate: String
}
extend type Mutation {
  awardScholarship(input: CreateScholarshipInput!): Scholarship!
  updateScholarship(input: UpdateScholarshipInput!): Scholarship!
  revokeScholarship(id: ID!, reason: String): Scholarship!
}
`;

type Data = Record<string, unknown>;

/** The fields of a scholarship the administrator sets, by the form or by an offline push. */
const FORM_FIELDS = [
  'name',
  'description',
  'type',
  'amount',
  'eligibilityCriteria',
  'sponsor',
  'awardedDate',
  'expirationDate',
] as const;

/** Fields an edit leaves empty when it does not send them. */
const OPTIONAL_FIELDS: readonly string[] = [
  'description',
  'eligibilityCriteria',
  'sponsor',
  'awardedDate',
  'expirationDate',
];

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');
const optionalText = (value: unknown) => text(value) || null;

/** A (checked) date as an ISO instant, or null for none. */
const dateOf = (value: unknown) => (value == null || value === '' ? null : new Date(String(value)).toISOString());

/**
 * The form's fields of `record` put into the shape stored, checked: a name, a known type, an
 * amount above 0, readable dates with the expiry not before the award. Changes `record` in place
 * and answers why it cannot be stored, or null.
 */
function formProblem(record: Data): string | null {
  const problem = inputProblem(scholarshipInputSchema, record);
  if (problem) return problem;
  record.name = text(record.name);
  record.type = record.type == null || record.type === '' ? 'FULL' : record.type;
  record.amount = money(record.amount as number);
  for (const field of ['description', 'eligibilityCriteria', 'sponsor'] as const)
    record[field] = optionalText(record[field]);
  record.awardedDate = dateOf(record.awardedDate);
  record.expirationDate = dateOf(record.expirationDate);
  return null;
}

const answer = (saved: StoredRecord) => ({ ...saved.data, id: saved.id });

function administrator(ctx: Context): Identity {
  return requireIdentity(ctx, ['admin']);
}

function ownScholarship(ctx: Context, schoolId: string, id: unknown): StoredRecord {
  const stored = liveRecord(ctx.services.storage, SCHOLARSHIPS, schoolId, text(id));
  if (!stored) throw notFound('Scholarship not found.');
  return stored;
}

function save(ctx: Context, schoolId: string, data: Data, id?: string): StoredRecord {
  return saveDocument(ctx.services, { collection: SCHOLARSHIPS, schoolId, id, data });
}

function awardScholarship(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const student = liveRecord(ctx.services.storage, 'students', schoolId, text(input.student));
  if (!student) throw badInput('Select a student.');
  const record: Data = Object.fromEntries(FORM_FIELDS.map((f) => [f, input[f]]));
  const problem = formProblem(record);
  if (problem) throw badInput(problem);
  const saved = save(ctx, schoolId, {
    ...record,
    schoolId,
    school: { id: schoolId },
    student: { id: student.id },
    studentId: student.id,
    status: 'ACTIVE',
    awardedBy: { id: schoolId, model: 'School' },
    revokedAt: null,
    revokedReason: null,
  });
  return answer(saved);
}

/** Changes the fields sent of a scholarship that is not revoked; the student stays. */
function updateScholarship(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const stored = ownScholarship(ctx, schoolId, input.id);
  if (stored.data.status === 'REVOKED') throw badInput('A revoked scholarship cannot be changed.');
  const record: Data = { ...stored.data };
  for (const field of FORM_FIELDS) {
    // The form sends its optional fields only when filled, so one left out was emptied.
    if (input[field] !== undefined || OPTIONAL_FIELDS.includes(field)) record[field] = input[field] ?? null;
  }
  const problem = formProblem(record);
  if (problem) throw badInput(problem);
  return answer(save(ctx, schoolId, record, stored.id));
}

function revokeScholarship(_: unknown, { id, reason }: { id: string; reason?: string | null }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const stored = ownScholarship(ctx, schoolId, id);
  if (stored.data.status === 'REVOKED') throw badInput('This scholarship is already revoked.');
  const revokedAt = new Date(schoolNow(ctx.services)).toISOString();
  return answer(
    save(ctx, schoolId, { ...stored.data, status: 'REVOKED', revokedAt, revokedReason: optionalText(reason) }, id),
  );
}

/**
 * An offline change of a scholarship: the administrator's alone, to the form's fields, the student
 * (one of the school's), the status and the reason. Revoking stamps the time; a revoked one stays
 * revoked. Who awarded it is the server's.
 */
const scholarshipsPushRule: PushRule = {
  schoolFromToken: true,
  fields: { admin: { writable: [...FORM_FIELDS, 'student', 'studentId', 'status', 'revokedReason'] } },
  validate: ({ identity, operation, stored, record, storage }) => {
    if (identity.role !== 'admin') return "Only the school's administrator keeps scholarships.";
    if (operation === 'delete') return null;
    const studentId = refId(record.student) ?? refId(record.studentId);
    if (!liveRecord(storage, 'students', identity.schoolId, studentId)) return 'No student of your school has that id.';
    if (stored && studentId !== (refId(stored.data.student) ?? refId(stored.data.studentId)))
      return 'A scholarship stays with its student.';
    record.student = { id: studentId };
    record.studentId = studentId;
    const problem = formProblem(record);
    if (problem) return problem;
    const status = record.status ?? 'ACTIVE';
    if (!(SCHOLARSHIP_STATUSES as readonly unknown[]).includes(status)) return 'A scholarship is ACTIVE or REVOKED.';
    if (stored?.data.status === 'REVOKED') return 'A revoked scholarship cannot be changed.';
    record.status = status;
    if (status === 'REVOKED') record.revokedAt = new Date().toISOString();
    if (status === 'ACTIVE') record.revokedReason = null;
    if (!stored) record.awardedBy = { id: identity.schoolId, model: 'School' };
    record.schoolId = identity.schoolId;
    record.school = { id: identity.schoolId };
    return null;
  },
};

/** Awarding, editing and revoking scholarships, and their offline changes. */
export function scholarshipsModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: { Mutation: { awardScholarship, updateScholarship, revokeScholarship } },
    pushRules: { [SCHOLARSHIPS]: scholarshipsPushRule },
  };
}
