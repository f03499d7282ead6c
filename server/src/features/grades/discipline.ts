import {
  DISCIPLINARY_CATEGORIES,
  DISCIPLINARY_LIMITS,
  DISCIPLINARY_SEVERITIES,
  DISCIPLINARY_STATUSES,
  defaultDeduction,
  MAX_HOUSE_DEDUCTION,
} from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import type { PushRule } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { ownClassSection } from './reportAccess.js';
import { dataOf, liveOf, ownRecord, refOf, textOf, type Data } from './reportRecords.js';
import { deductForRecord } from './houses.js';
import { recordAcknowledgement } from '../ledger/index.js';

export const DISCIPLINARY_RECORDS = 'disciplinary_records';

export const disciplineTypeDefs = `
input CreateDisciplinaryRecordInput {
  school: ID, student: ID!, term: ID!, date: String!, title: String!, category: String, severity: String,
  status: String, description: String, actionTaken: String, resolution: String, witnesses: [String!],
  parentNotified: Boolean
}
input UpdateDisciplinaryRecordInput {
  id: ID!, student: ID, term: ID, date: String, title: String, category: String, severity: String, status: String,
  description: String, actionTaken: String, resolution: String, witnesses: [String!], parentNotified: Boolean,
  parentNotifiedAt: String
}
"Who acknowledged an incident: ADMIN, CLASS_TEACHER or PARENT, their name, when, and what they noted."
type IncidentAcknowledgment { role: String!, name: String, at: String, note: String }
extend type DisciplinaryRecord {
  acknowledgments: [IncidentAcknowledgment!]
}
type DisciplinaryRecordDeletion { success: Boolean!, message: String, id: ID }
extend type Query {
  "One record of the caller's school with its acknowledgements (administrator and teachers)."
  disciplinaryRecord(id: ID!): DisciplinaryRecord
}
extend type Mutation {
  createDisciplinaryRecord(input: CreateDisciplinaryRecordInput!): DisciplinaryRecord
  updateDisciplinaryRecord(input: UpdateDisciplinaryRecordInput!): DisciplinaryRecord
  deleteDisciplinaryRecord(id: ID!): DisciplinaryRecordDeletion
  "The caller acknowledges an incident in the role the sign-in gives them."
  acknowledgeIncident(id: ID!, note: String): IncidentAcknowledgment
}
`;

const MAX_NOTE = 500;
const TEXT_FIELDS = ['description', 'actionTaken', 'resolution'] as const;

/** One of `allowed`, or an error naming the field and the values it takes. */
function oneOf(field: string, value: unknown, allowed: readonly string[]): string {
  if (typeof value === 'string' && allowed.includes(value)) return value;
  throw badInput(`The ${field} must be one of ${allowed.join(', ')}.`);
}

/** An ISO-8601 date or time as the 00:00 UTC of its day. */
function dayOf(value: unknown): string {
  const time = typeof value === 'string' && value.trim() ? Date.parse(value) : NaN;
  if (!Number.isFinite(time)) throw badInput('The date must be a date (YYYY-MM-DD or an ISO-8601 time).');
  const d = new Date(time);
  return new Date(Date.UTC(d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate())).toISOString();
}

/** An ISO-8601 time as stored. */
function timeOf(value: unknown): string {
  const time = typeof value === 'string' && value.trim() ? Date.parse(value) : NaN;
  if (!Number.isFinite(time)) throw badInput('The time must be an ISO-8601 time.');
  return new Date(time).toISOString();
}

function witnessesOf(value: unknown): string[] {
  if (!Array.isArray(value)) throw badInput('Witnesses must be a list of names.');
  const names = value.map((name) => textOf(name).trim()).filter(Boolean);
  if (names.length > DISCIPLINARY_LIMITS.witnesses)
    throw badInput(`At most ${DISCIPLINARY_LIMITS.witnesses} witnesses may be named.`);
  if (names.some((name) => name.length > DISCIPLINARY_LIMITS.witness))
    throw badInput(`A witness's name may be at most ${DISCIPLINARY_LIMITS.witness} characters.`);
  return names;
}

/**
 * The stored fields of the values given: texts trimmed and within their limits (an emptied text
 * clears the field), the lists' values checked, the student and term the caller's school's.
 * Only the fields present in `input` are returned.
 */
function recordFields(ctx: Context, identity: Identity, input: Data): Data {
  const { storage } = ctx.services;
  const out: Data = {};
  if (input.title != null) {
    const title = textOf(input.title).trim();
    if (!title) throw badInput('A disciplinary record needs a title.');
    if (title.length > DISCIPLINARY_LIMITS.title)
      throw badInput(`The title may be at most ${DISCIPLINARY_LIMITS.title} characters.`);
    out.title = title;
  }
  for (const field of TEXT_FIELDS) {
    if (input[field] === undefined) continue;
    const text = textOf(input[field]).trim();
    if (text.length > DISCIPLINARY_LIMITS[field])
      throw badInput(`The ${field} may be at most ${DISCIPLINARY_LIMITS[field]} characters.`);
    out[field] = text || null;
  }
  if (input.category != null) out.category = oneOf('category', input.category, DISCIPLINARY_CATEGORIES);
  if (input.severity != null) out.severity = oneOf('severity', input.severity, DISCIPLINARY_SEVERITIES);
  if (input.status != null) out.status = oneOf('status', input.status, DISCIPLINARY_STATUSES);
  if (input.date != null) out.date = dayOf(input.date);
  if (input.witnesses != null) out.witnesses = witnessesOf(input.witnesses);
  if (input.parentNotified != null) out.parentNotified = input.parentNotified === true;
  if (input.parentNotifiedAt != null) out.parentNotifiedAt = timeOf(input.parentNotifiedAt);
  if (input.student != null) {
    const student = ownRecord(storage, 'students', identity.schoolId, textOf(input.student));
    if (!student) throw badInput('The student is not one of your school.');
    out.studentId = student.id;
  }
  if (input.term != null) {
    const term = ownRecord(storage, 'terms', identity.schoolId, textOf(input.term));
    if (!term) throw badInput('The term is not one of your school.');
    out.termId = term.id;
    out.sessionId = refOf(term.data, 'session');
  }
  return out;
}

/** A record of the caller's school, or NOT_FOUND. */
function recordFor(ctx: Context, identity: Identity, id: string): StoredRecord {
  const record = ownRecord(ctx.services.storage, DISCIPLINARY_RECORDS, identity.schoolId, id);
  if (!record) throw notFound('Disciplinary record not found.');
  return record;
}

/** A record as the answers carry it: its student and term filled in. */
export function disciplinaryAnswer(ctx: Context, record: StoredRecord): Data {
  const { storage } = ctx.services;
  const schoolId = record.schoolId!;
  const data = dataOf(record);
  const student = ownRecord(storage, 'students', schoolId, refOf(data, 'student'));
  const term = ownRecord(storage, 'terms', schoolId, refOf(data, 'term'));
  return {
    ...data,
    acknowledgments: Array.isArray(data.acknowledgments) ? data.acknowledgments : [],
    student: student
      ? {
          id: student.id,
          firstName: student.data.firstName ?? null,
          lastName: student.data.lastName ?? null,
          studentId: student.data.studentId ?? null,
        }
      : null,
    term: term ? { id: term.id, name: term.data.name ?? null } : null,
  };
}

function save(ctx: Context, identity: Identity, id: string, data: Data): StoredRecord {
  return saveDocument(ctx.services, { collection: DISCIPLINARY_RECORDS, schoolId: identity.schoolId, id, data });
}

function createDisciplinaryRecord(_: unknown, args: { input: Data }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const input = args.input;
  if (input.school != null && input.school !== identity.schoolId)
    throw forbidden('A disciplinary record can only be made in your own school.');
  const fields = recordFields(ctx, identity, input);
  const record: Data = {
    category: 'CONDUCT',
    severity: 'MINOR',
    status: 'OPEN',
    witnesses: [],
    parentNotified: false,
    ...fields,
    // Who reported it is whoever signed in, never what the request says.
    reportedBy: { id: identity.schoolId, model: 'School' },
    acknowledgments: [],
  };
  const saved = ctx.services.storage.transaction(() => {
    const made = save(ctx, identity, newId(), record);
    deductForRecord(ctx, identity.schoolId, made.id, {
      studentId: textOf(record.studentId),
      amount: Math.min(defaultDeduction(record.severity), MAX_HOUSE_DEDUCTION),
      category: textOf(record.category),
    });
    return made;
  });
  return disciplinaryAnswer(ctx, saved);
}

function updateDisciplinaryRecord(_: unknown, args: { input: Data }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const stored = recordFor(ctx, identity, textOf(args.input.id));
  const fields = recordFields(ctx, identity, args.input);
  const saved = save(ctx, identity, stored.id, { ...stored.data, ...fields });
  return disciplinaryAnswer(ctx, saved);
}

function deleteDisciplinaryRecord(_: unknown, args: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const record = recordFor(ctx, identity, args.id);
  markDeleted(ctx.services.storage, record);
  ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [DISCIPLINARY_RECORDS] });
  return { success: true, message: 'Disciplinary record deleted', id: record.id };
}

/** One record, for the administrator of its school or a teacher who leads its student's class; else null. */
function disciplinaryRecord(_: unknown, args: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  const record = ownRecord(storage, DISCIPLINARY_RECORDS, identity.schoolId, args.id);
  if (!record) return null;
  if (identity.role === 'teacher' && !ledStudents(storage, identity).has(refOf(record.data, 'student') ?? ''))
    return null;
  return disciplinaryAnswer(ctx, record);
}

/** The students of the class a teacher leads (none when they lead none), as the list reads them. */
function ledStudents(storage: Storage, identity: Identity): Set<string> {
  const section = ownClassSection(storage, identity);
  if (!section) return new Set();
  return new Set(liveOf(storage, 'students', identity.schoolId, 'class', section).map((student) => student.id));
}

/**
 * What a teacher pulls of the store: the records (tombstones included) of the students of the class
 * they lead, as the list and the single read show them; the administrator pulls the whole school.
 */
const teacherDisciplinaryScope: NonNullable<PushRule['pullScope']> = (identity, storage) => {
  if (identity.role !== 'teacher') return null;
  const students = [...ledStudents(storage, identity)];
  return { where: [], references: [{ anyOf: [{ ref: 'student', ids: students }] }] };
};

/**
 * The acknowledger a caller is for a record: the administrator as ADMIN (named by the school),
 * the class teacher of the student's section as CLASS_TEACHER; anyone else is refused.
 */
function acknowledger(ctx: Context, identity: Identity, record: StoredRecord): { role: string; name: string } {
  const { storage } = ctx.services;
  if (identity.role === 'admin') {
    return { role: 'ADMIN', name: textOf(storage.getRecord('schools', identity.schoolId)?.data.name) || 'Admin' };
  }
  const student = ownRecord(storage, 'students', identity.schoolId, refOf(record.data, 'student'));
  const section = ownClassSection(storage, identity);
  if (!student || !section || refOf(student.data, 'class') !== section)
    throw forbidden("Only the administrator or the student's class teacher may acknowledge this incident.");
  const teacher = storage.getRecord('teachers', identity.userId)?.data ?? {};
  return { role: 'CLASS_TEACHER', name: `${textOf(teacher.firstName)} ${textOf(teacher.lastName)}`.trim() };
}

function acknowledgeIncident(_: unknown, args: { id: string; note?: string | null }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const note = textOf(args.note).trim();
  if (note.length > MAX_NOTE) throw badInput(`The note may be at most ${MAX_NOTE} characters.`);
  return ctx.services.storage.transaction(() => {
    const record = recordFor(ctx, identity, args.id);
    const who = acknowledger(ctx, identity, record);
    const list = Array.isArray(record.data.acknowledgments) ? (record.data.acknowledgments as Data[]) : [];
    if (who.role === 'ADMIN' && list.some((entry) => entry.role === 'ADMIN'))
      throw badInput('The administrator has already acknowledged this incident.');
    const entry = { role: who.role, name: who.name, at: new Date().toISOString(), note: note || null };
    save(ctx, identity, record.id, { ...record.data, acknowledgments: [...list, entry] });
    recordAcknowledgement(ctx.services, identity, record, entry);
    return entry;
  });
}

/**
 * The administrator's queued changes of `disciplinary_records`: who reported a record and who
 * acknowledged it come from the operations, never from a push.
 */
export const DISCIPLINARY_RECORD_PUSH_RULE: PushRule = {
  refs: { student: 'students', term: 'terms' },
  fields: { admin: { serverOnly: ['reportedBy', 'acknowledgments'] } },
  pullScope: teacherDisciplinaryScope,
};

export const disciplineResolvers = {
  Query: { disciplinaryRecord },
  Mutation: { createDisciplinaryRecord, updateDisciplinaryRecord, deleteDisciplinaryRecord, acknowledgeIncident },
};
