/**
 * The card codes printed as QR codes on students' and staff members' ID cards. A code is issued
 * by the server alone, random and unique, kept apart from the synced person records (so issuing one
 * never sends a changed student to every computer), and replaced when a card is lost: the old code
 * then matches nobody at the gate.
 */
import { randomBytes } from 'node:crypto';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { sectionLabels } from '../attendance/index.js';
import { isApprovedStaff } from '../../shared/roles.js';
import { live, schoolNow } from '../../shared/schoolDay.js';

/** One record per person under the person's id: { kind, cardText, cardToken, cardIssuedAt }. */
export const ID_CARDS = 'id_cards';

export type CardKind = 'student' | 'staff';

const CODE_PREFIX: Record<CardKind, string> = { student: 'QEN-S-', staff: 'QEN-T-' };

export const cardTypeDefs = `
type StudentCard {
  id: ID!
  studentId: String
  firstName: String
  lastName: String
  image: String
  classSection: ID
  classLabel: String
  cardText: String
  cardIssuedAt: String
  house: String
  sex: String
  bloodType: String
  genotype: String
  guardianName: String
  guardianPhone: String
}
type StudentCardCode { id: ID!, cardText: String, cardIssuedAt: String }
type StaffCard {
  id: ID!
  title: String
  firstName: String
  lastName: String
  image: String
  staffType: String!
  roleLabel: String
  departmentLabel: String
  cardToken: String
  cardText: String
  cardIssuedAt: String
  emergencyName: String
  emergencyPhone: String
}
extend type Query {
  studentCards(classSection: ID): [StudentCard!]!
  staffCards(staffType: String): [StaffCard!]!
}
extend type Mutation {
  issueStudentCards(classSection: ID, studentIds: [ID!], reissue: Boolean): [StudentCardCode!]!
  reissueStudentCard(studentId: ID!): StudentCardCode!
  issueStaffCards(staffIds: [ID!]!, reissue: Boolean): [StaffCard!]!
  reissueStaffCard(staffId: ID!): StaffCard!
}
`;

type Data = Record<string, unknown>;
const text = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);

/** "LAB_TECHNICIAN" reads "Lab Technician"; a text already in words keeps its own capitals. */
function labelOf(value: unknown): string | null {
  const raw = text(value);
  if (!raw) return null;
  if (raw !== raw.toUpperCase()) return raw;
  return raw
    .toLowerCase()
    .split(/[_\s]+/)
    .filter(Boolean)
    .map((word) => word[0].toUpperCase() + word.slice(1))
    .join(' ');
}

/** A code nobody can guess from another: 120 random bits, checked against every code in use. */
function freshCode(storage: Storage, kind: CardKind): { cardText: string; cardToken: string } {
  for (;;) {
    const cardToken = randomBytes(15).toString('base64url');
    const cardText = `${CODE_PREFIX[kind]}${cardToken}`;
    if (!findCard(storage, cardText)) return { cardText, cardToken };
  }
}

/** The card record a scanned code belongs to, or null: a replaced code is no longer stored anywhere. */
export function findCard(storage: Storage, cardText: string): StoredRecord | null {
  const row = storage.db
    .prepare(
      `SELECT id FROM records WHERE collection = ? AND deleted = 0 AND json_extract(data, '$.cardText') = ? LIMIT 1`,
    )
    .get(ID_CARDS, cardText) as { id: string } | undefined;
  return row ? storage.getRecord(ID_CARDS, row.id) : null;
}

/** Who a scanned card text names, as the gate app would find out; null for a code that matches nobody. */
export function checkCardText(
  storage: Storage,
  body: unknown,
): { kind: CardKind; id: string; schoolId: string } | null {
  const cardText = text((body as { cardText?: unknown } | null)?.cardText);
  const card = cardText ? findCard(storage, cardText) : null;
  if (!card || !card.schoolId) return null;
  return { kind: card.data.kind as CardKind, id: card.id, schoolId: card.schoolId };
}

function cardOf(storage: Storage, schoolId: string, id: string): Data {
  const card = storage.getRecord(ID_CARDS, id);
  return card && card.schoolId === schoolId ? card.data : {};
}

/** Gives the person a new code, whatever they had; the old one stops matching at once. */
export function issueCardCode(storage: Storage, schoolId: string, id: string, kind: CardKind, issuedAt: string): Data {
  return storage.saveDocument(ID_CARDS, id, schoolId, { kind, ...freshCode(storage, kind), cardIssuedAt: issuedAt })
    .data;
}

const issue = (ctx: Context, schoolId: string, id: string, kind: CardKind) =>
  issueCardCode(ctx.services.storage, schoolId, id, kind, new Date(schoolNow(ctx.services)).toISOString());

const isCurrentStudent = (record: StoredRecord) =>
  record.data.isActive !== false && (record.data.status == null || record.data.status === 'ACTIVE');

const sectionOf = (student: StoredRecord) => refId(student.data.classId) ?? refId(student.data.class);

/** The school's current students in a class section, the ones a card is made for. */
function cardStudents(storage: Storage, schoolId: string): StoredRecord[] {
  return live(storage, 'students', schoolId).filter((s) => isCurrentStudent(s) && sectionOf(s) !== null);
}

function studentCard(student: StoredRecord, labels: Map<string, string>, card: Data) {
  const d = student.data;
  const section = sectionOf(student);
  const health = (d.healthInfo ?? {}) as Data;
  const guardian = (Array.isArray(d.guardians) ? d.guardians[0] : null) as Data | null;
  return {
    id: student.id,
    studentId: text(d.studentId),
    firstName: text(d.firstName),
    lastName: text(d.lastName),
    image: text(d.image),
    classSection: section,
    classLabel: section ? (labels.get(section) ?? null) : null,
    cardText: text(card.cardText),
    cardIssuedAt: text(card.cardIssuedAt),
    house: text(d.house),
    sex: text(d.sex),
    bloodType: text(health.bloodType),
    genotype: text(health.genotype),
    guardianName: text(guardian?.name),
    guardianPhone: text(guardian?.phone),
  };
}

const codeOf = (id: string, card: Data) => ({
  id,
  cardText: text(card.cardText),
  cardIssuedAt: text(card.cardIssuedAt),
});

function studentCards(_: unknown, args: { classSection?: string | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const labels = sectionLabels(storage, schoolId);
  return cardStudents(storage, schoolId)
    .filter((s) => !args.classSection || sectionOf(s) === args.classSection)
    .map((s) => studentCard(s, labels, cardOf(storage, schoolId, s.id)))
    .sort(
      (a, b) =>
        String(a.classLabel ?? '').localeCompare(String(b.classLabel ?? '')) ||
        `${a.lastName} ${a.firstName}`.localeCompare(`${b.lastName} ${b.firstName}`),
    );
}

/** The students named, all of the school's: an id of another school or of nobody refuses the whole call. */
function namedStudents(storage: Storage, schoolId: string, ids: readonly string[]): StoredRecord[] {
  const students = new Map(cardStudents(storage, schoolId).map((s) => [s.id, s]));
  return [...new Set(ids)].map((id) => {
    const student = students.get(id);
    if (!student) throw notFound('A card is made only for a current student of your school in a class.');
    return student;
  });
}

function issueStudentCards(
  _: unknown,
  args: { classSection?: string | null; studentIds?: string[] | null; reissue?: boolean | null },
  ctx: Context,
) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  if (!args.studentIds && !args.classSection) throw badInput('Name the students or the class to make cards for.');
  const students = args.studentIds
    ? namedStudents(storage, schoolId, args.studentIds)
    : cardStudents(storage, schoolId).filter((s) => sectionOf(s) === args.classSection);
  return storage.transaction(() =>
    students.map((s) => {
      const card = cardOf(storage, schoolId, s.id);
      return codeOf(s.id, card.cardText && !args.reissue ? card : issue(ctx, schoolId, s.id, 'student'));
    }),
  );
}

function reissueStudentCard(_: unknown, args: { studentId: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const [student] = namedStudents(ctx.services.storage, schoolId, [args.studentId]);
  return codeOf(student.id, issue(ctx, schoolId, student.id, 'student'));
}

const STAFF_TYPES: Record<string, string> = { teachers: 'Teacher', non_teaching_staff: 'NonTeachingStaff' };

const isApprovedActive = (record: StoredRecord) => isApprovedStaff(record.data);

function cardStaff(storage: Storage, schoolId: string): StoredRecord[] {
  return Object.keys(STAFF_TYPES)
    .flatMap((collection) => live(storage, collection, schoolId))
    .filter(isApprovedActive);
}

/** A teacher's role reads by the subject taught ("Mathematics Teacher"); other staff by their role. */
function roleLabelOf(staff: StoredRecord): string | null {
  const role = labelOf(staff.data.role);
  if (staff.collection !== 'teachers') return role;
  const subject = text(staff.data.specialization);
  return subject && role === 'Teacher' ? `${subject} Teacher` : role;
}

function staffCard(staff: StoredRecord, card: Data) {
  const d = staff.data;
  const emergency = (d.emergencyContact ?? {}) as Data;
  return {
    id: staff.id,
    title: text(d.title),
    firstName: text(d.firstName),
    lastName: text(d.lastName),
    image: text(d.image),
    staffType: STAFF_TYPES[staff.collection],
    roleLabel: roleLabelOf(staff),
    departmentLabel: labelOf(d.department),
    cardToken: text(card.cardToken),
    cardText: text(card.cardText),
    cardIssuedAt: text(card.cardIssuedAt),
    emergencyName: text(emergency.name),
    emergencyPhone: text(emergency.phone),
  };
}

function staffCards(_: unknown, args: { staffType?: string | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  return cardStaff(storage, schoolId)
    .map((s) => staffCard(s, cardOf(storage, schoolId, s.id)))
    .filter((c) => !args.staffType || c.staffType === args.staffType)
    .sort((a, b) => `${a.lastName} ${a.firstName}`.localeCompare(`${b.lastName} ${b.firstName}`));
}

function namedStaff(storage: Storage, schoolId: string, ids: readonly string[]): StoredRecord[] {
  const staff = new Map(cardStaff(storage, schoolId).map((s) => [s.id, s]));
  return [...new Set(ids)].map((id) => {
    const member = staff.get(id);
    if (!member) throw notFound('A card is made only for an approved, active staff member of your school.');
    return member;
  });
}

function issueStaffCards(_: unknown, args: { staffIds: string[]; reissue?: boolean | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const staff = namedStaff(storage, schoolId, args.staffIds);
  return storage.transaction(() =>
    staff.map((s) => {
      const card = cardOf(storage, schoolId, s.id);
      return staffCard(s, card.cardText && !args.reissue ? card : issue(ctx, schoolId, s.id, 'staff'));
    }),
  );
}

function reissueStaffCard(_: unknown, args: { staffId: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const [member] = namedStaff(ctx.services.storage, schoolId, [args.staffId]);
  return staffCard(member, issue(ctx, schoolId, member.id, 'staff'));
}

export const cardResolvers = {
  Query: { studentCards, staffCards },
  Mutation: { issueStudentCards, reissueStudentCard, issueStaffCards, reissueStaffCard },
};
