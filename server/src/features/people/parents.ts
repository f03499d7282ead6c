import type { Context, Services } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { hashPassword } from '../../storage/password.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { isEmail, normaliseEmail } from '../../shared/accounts.js';
import { MIN_PASSWORD_LENGTH } from '../accounts/index.js';
import { requirePermission } from '../permissions/index.js';
import { likePattern } from './search.js';

export const parentTypeDefs = `
enum Parent_Status_Enum { ACTIVE, INACTIVE }
enum ParentStudentLink_Status_Enum { PENDING, ACTIVE, REJECTED }
enum ParentStudentLink_Relationship_Enum { MOTHER, FATHER, GUARDIAN, OTHER }
type Parent { id: ID!, name: String, email: String, phone: String, status: String, createdAt: String }
type ParentStudentLinkParent { id: ID!, name: String, email: String, phone: String }
type ParentStudentLinkStudent { id: ID!, firstName: String, lastName: String, studentId: String }
type ParentStudentLink {
  id: ID!
  relationship: String
  status: String
  verifiedAt: String
  rejectionReason: String
  createdAt: String
  parent: ParentStudentLinkParent
  student: ParentStudentLinkStudent
}
input CreateParentInput { name: String!, email: String!, password: String!, phone: String }
extend type Query {
  parents(search: String, status: Parent_Status_Enum): [Parent!]!
  parentStudentLinks(status: ParentStudentLink_Status_Enum): [ParentStudentLink!]!
}
extend type Mutation {
  createParent(input: CreateParentInput!): Parent
  createParentStudentLink(
    parentId: ID!, studentId: ID!, relationship: ParentStudentLink_Relationship_Enum
  ): ParentStudentLink
  verifyParentStudentLink(linkId: ID!): ParentStudentLink
  rejectParentStudentLink(linkId: ID!, reason: String): ParentStudentLink
}
`;

export const PARENTS = 'parents';
export const PARENT_LINKS = 'parent_student_links';
const RELATIONSHIPS = ['MOTHER', 'FATHER', 'GUARDIAN', 'OTHER'];
const MAX_SEARCH = 100;
const MAX_REASON = 500;

/** Only the school's administrator manages parents and their links. */
const administrator = (ctx: Context) => requirePermission(ctx, []).schoolId;

function ownRecord(storage: Storage, collection: string, schoolId: string, id: string, what: string): StoredRecord {
  const record = storage.getRecord(collection, id);
  if (!record || record.deleted || record.schoolId !== schoolId)
    throw notFound(`No ${what} of your school has that id.`);
  return record;
}

/** A parent as the screens see it: never its password or anything kept beside it. */
function parentAnswer(record: StoredRecord) {
  const d = record.data;
  return {
    id: record.id,
    name: d.name ?? null,
    email: d.email ?? null,
    phone: d.phone ?? null,
    status: d.status ?? null,
    createdAt: d.createdAt ?? null,
  };
}

function linkAnswer(storage: Storage, record: StoredRecord) {
  const d = record.data;
  const parentId = refId(d.parentId ?? d.parent);
  const studentId = refId(d.studentId ?? d.student);
  const parent = parentId ? storage.getRecord(PARENTS, parentId) : null;
  const student = studentId ? storage.getRecord('students', studentId) : null;
  return {
    id: record.id,
    relationship: d.relationship ?? null,
    status: d.status ?? null,
    verifiedAt: d.verifiedAt ?? null,
    rejectionReason: d.rejectionReason ?? null,
    createdAt: d.createdAt ?? null,
    parent: parent && !parent.deleted ? { ...parentAnswer(parent) } : parentId ? { id: parentId } : null,
    student:
      student && !student.deleted
        ? {
            id: student.id,
            firstName: student.data.firstName ?? null,
            lastName: student.data.lastName ?? null,
            studentId: student.data.studentId ?? refId(student.data.student),
          }
        : studentId
          ? { id: studentId }
          : null,
  };
}

/** The school's parents, by name; `search` narrows to names and e-mails containing it, as plain text. */
function parents(ctx: Context, search: string | null | undefined, status: string | null | undefined) {
  const schoolId = administrator(ctx);
  const term = (search ?? '').trim();
  if (term.length > MAX_SEARCH) throw badInput('The search is too long.');
  const clauses = ['collection = ?', 'school_id = ?', 'deleted = 0'];
  const params: unknown[] = [PARENTS, schoolId];
  if (term) {
    clauses.push(
      "(lower(coalesce(json_extract(data, '$.name'), '')) LIKE ? ESCAPE '\\' OR lower(coalesce(json_extract(data, '$.email'), '')) LIKE ? ESCAPE '\\')",
    );
    params.push(likePattern(term), likePattern(term));
  }
  if (status) {
    clauses.push("json_extract(data, '$.status') = ?");
    params.push(status);
  }
  const rows = ctx.services.storage.db
    .prepare(`SELECT id FROM records WHERE ${clauses.join(' AND ')} ORDER BY lower(json_extract(data, '$.name')), id`)
    .all(...params) as Array<{ id: string }>;
  return rows.flatMap((row) => {
    const record = ctx.services.storage.getRecord(PARENTS, row.id);
    return record ? [parentAnswer(record)] : [];
  });
}

/** The school's links, newest first; `status` narrows to one status. */
function parentStudentLinks(ctx: Context, status: string | null | undefined) {
  const schoolId = administrator(ctx);
  const storage = ctx.services.storage;
  const { items } = storage.listLive({
    collection: PARENT_LINKS,
    schoolId,
    where: status ? [{ paths: ['$.status'], value: status }] : [],
    offset: 0,
    limit: 10_000,
  });
  return items
    .sort((a, b) => String(b.data.createdAt ?? '').localeCompare(String(a.data.createdAt ?? '')))
    .map((record) => linkAnswer(storage, record));
}

interface CreateParentInput {
  name: string;
  email: string;
  password: string;
  phone?: string | null;
}

/** A parent account of the school; the password is kept only as its hash. */
async function createParent(ctx: Context, input: CreateParentInput) {
  const schoolId = administrator(ctx);
  const storage = ctx.services.storage;
  const name = input.name.trim();
  const email = normaliseEmail(input.email);
  if (!name || name.length > 120) throw badInput("Enter the parent's name.");
  if (!isEmail(email)) throw badInput('Enter a valid e-mail address.');
  if (input.password.length < MIN_PASSWORD_LENGTH || input.password.length > 256) {
    throw badInput(`The password must have at least ${MIN_PASSWORD_LENGTH} characters.`);
  }
  if (emailTaken(storage, schoolId, email)) throw badInput('A parent account with this e-mail already exists.');
  const hash = await hashPassword(input.password);
  // Checked again after the wait for the hash: another request may have taken the e-mail meanwhile.
  const saved = storage.transaction(() => {
    if (emailTaken(storage, schoolId, email)) throw badInput('A parent account with this e-mail already exists.');
    const record = saveDocument(ctx.services, {
      collection: PARENTS,
      schoolId,
      data: { schoolId, name, email, phone: input.phone?.trim() || null, status: 'ACTIVE' },
    });
    storage.db
      .prepare("INSERT INTO account_secrets (owner_id, kind, hash) VALUES (?, 'parent-password', ?)")
      .run(record.id, hash);
    return record;
  });
  return parentAnswer(saved);
}

function emailTaken(storage: Storage, schoolId: string, email: string): boolean {
  return !!storage.db
    .prepare(
      `SELECT 1 FROM records WHERE collection = ? AND school_id = ? AND deleted = 0
         AND lower(json_extract(data, '$.email')) = ? LIMIT 1`,
    )
    .get(PARENTS, schoolId, email);
}

function relationshipOf(value: string | null | undefined): string {
  const relationship = value ?? 'GUARDIAN';
  if (!RELATIONSHIPS.includes(relationship)) throw badInput(`relationship must be one of ${RELATIONSHIPS.join(', ')}.`);
  return relationship;
}

/** Files a link request as the parent app does: it waits for the administrator's review. */
export function requestParentLink(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  input: { parentId: string; studentId: string; relationship?: string | null },
) {
  const storage = services.storage;
  const parent = storage.getRecord(PARENTS, input.parentId);
  if (!parent || parent.deleted || !parent.schoolId) throw notFound('No parent has that id.');
  ownRecord(storage, 'students', parent.schoolId, input.studentId, 'student');
  const saved = saveDocument(services, {
    collection: PARENT_LINKS,
    schoolId: parent.schoolId,
    data: {
      schoolId: parent.schoolId,
      parentId: parent.id,
      studentId: input.studentId,
      relationship: relationshipOf(input.relationship),
      status: 'PENDING',
      verifiedAt: null,
      rejectionReason: null,
    },
  });
  return linkAnswer(storage, saved);
}

/** A link made by the administrator is active at once. */
function createLink(ctx: Context, parentId: string, studentId: string, relationship: string | null | undefined) {
  const schoolId = administrator(ctx);
  const storage = ctx.services.storage;
  ownRecord(storage, PARENTS, schoolId, parentId, 'parent');
  ownRecord(storage, 'students', schoolId, studentId, 'student');
  const existing = storage
    .listLive({
      collection: PARENT_LINKS,
      schoolId,
      where: [{ paths: ['$.parentId'], value: parentId }],
      offset: 0,
      limit: 10_000,
    })
    .items.find((link) => refId(link.data.studentId) === studentId && link.data.status === 'ACTIVE');
  if (existing) throw badInput('This parent is already linked to this student.');
  const saved = saveDocument(ctx.services, {
    collection: PARENT_LINKS,
    schoolId,
    data: {
      schoolId,
      parentId,
      studentId,
      relationship: relationshipOf(relationship),
      status: 'ACTIVE',
      verifiedAt: new Date(storage.stamp()).toISOString(),
      rejectionReason: null,
    },
  });
  return linkAnswer(storage, saved);
}

/** Approves or rejects a request that still waits; a decided one says what it already is. */
function decideLink(ctx: Context, linkId: string, decision: 'ACTIVE' | 'REJECTED', reason?: string | null) {
  const schoolId = administrator(ctx);
  const storage = ctx.services.storage;
  const link = ownRecord(storage, PARENT_LINKS, schoolId, linkId, 'link request');
  if (link.data.status !== 'PENDING') {
    throw badInput(
      link.data.status === 'ACTIVE' ? 'This request was already approved.' : 'This request was already rejected.',
    );
  }
  const why = typeof reason === 'string' ? reason.trim().slice(0, MAX_REASON) : '';
  const now = new Date(storage.stamp()).toISOString();
  const saved = saveDocument(ctx.services, {
    collection: PARENT_LINKS,
    schoolId,
    id: link.id,
    data: {
      ...link.data,
      status: decision,
      verifiedAt: decision === 'ACTIVE' ? now : null,
      rejectionReason: decision === 'REJECTED' ? why || null : null,
    },
  });
  return linkAnswer(storage, saved);
}

export const parentResolvers = {
  Query: {
    parents: (_: unknown, a: { search?: string | null; status?: string | null }, ctx: Context) =>
      parents(ctx, a.search, a.status),
    parentStudentLinks: (_: unknown, a: { status?: string | null }, ctx: Context) => parentStudentLinks(ctx, a.status),
  },
  Mutation: {
    createParent: (_: unknown, a: { input: CreateParentInput }, ctx: Context) => createParent(ctx, a.input),
    createParentStudentLink: (
      _: unknown,
      a: { parentId: string; studentId: string; relationship?: string | null },
      ctx: Context,
    ) => createLink(ctx, a.parentId, a.studentId, a.relationship),
    verifyParentStudentLink: (_: unknown, a: { linkId: string }, ctx: Context) => decideLink(ctx, a.linkId, 'ACTIVE'),
    rejectParentStudentLink: (_: unknown, a: { linkId: string; reason?: string | null }, ctx: Context) =>
      decideLink(ctx, a.linkId, 'REJECTED', a.reason),
  },
};
