/**
 * The administrator's non-teaching staff records (creation with an account, the detail, changes
 * with the supervision kept consistent on both sides) and the removal of any staff member.
 */
import { inputProblem, nonTeachingStaffSchema } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { markDeleted, toItem } from '../../sync/records.js';
import { normaliseEmail } from '../../shared/accounts.js';
import { grantedKeys, permissionKeysProblem } from '../permissions/index.js';
import { referring, refOf } from '../../shared/records.js';
import { setClassTeacher } from '../structure/index.js';
import { addNotification } from '../../shared/feed.js';
import { announce } from '../../shared/liveFeed.js';
import { endSessions } from '../sessions/index.js';
import { newStaffProfile, staffEmailTaken, storeNewStaff, trimmedText, type StaffKind } from './newStaff.js';
import { APPROVED_STAFF } from '../../shared/roles.js';

export const nonTeachingStaffTypeDefs = `
input CreateNonTeachingStaffInput {
  school: ID, title: String, firstName: String!, lastName: String!, email: String!, phone: String, dob: String,
  sex: String, role: String, roleCategory: String, department: String, shift: String, supervisor: ID,
  employmentType: String, employmentDate: String, qualification: String, salary: Float, experienceYears: Int,
  address: JSON, emergencyContact: JSON
}
input UpdateNonTeachingStaffInput {
  id: ID!, title: String, firstName: String, lastName: String, email: String, phone: String, dob: String,
  sex: String, role: String, roleCategory: String, department: String, shift: String, supervisor: ID,
  subordinates: [ID!], employmentType: String, employmentDate: String, qualification: String, salary: Float,
  experienceYears: Int, address: JSON, emergencyContact: JSON, permissions: [String!], assignedEquipment: JSON,
  license: JSON
}
"A new staff member. firstPassword is in this one answer only: it is stored hashed and never shown again."
type NewNonTeachingStaff {
  id: ID!, firstName: String, lastName: String, email: String, role: String, status: String, firstPassword: String
}
type StaffPersonRef { id: ID!, firstName: JSON, lastName: JSON, staffType: JSON }
type StaffEquipment { id: JSON, name: JSON, serialNumber: JSON, assignedDate: JSON }
type StaffLicense { number: JSON, type: JSON, expiryDate: JSON }
"One non-teaching staff member with their supervision and what other areas hold about them."
type NonTeachingStaffDetail {
  id: ID!, firstName: JSON, lastName: JSON, email: JSON, phone: JSON, dob: JSON, title: JSON, sex: JSON, image: JSON,
  role: JSON, roleCategory: JSON, department: JSON, shift: JSON, status: JSON, isActive: JSON,
  employmentDate: JSON, employmentType: JSON, salary: JSON, experienceYears: JSON, qualification: JSON,
  lastLogin: JSON, createdAt: JSON, updatedAt: JSON, _deleted: JSON, deletedAt: JSON,
  address: TeacherDetailAddress, addressCoordinates: TeacherDetailCoordinates,
  emergencyContact: TeacherDetailContact, bankDetails: TeacherDetailBank, validId: TeacherDetailValidId,
  documents: [TeacherDetailDocument], certifications: JSON, assignedDuties: JSON, permissions: JSON,
  school: TeacherDetailRef, supervisor: StaffPersonRef, subordinates: [StaffPersonRef],
  assignedEquipment: [StaffEquipment], license: StaffLicense, attendanceRecords: [TeacherDetailAttendance],
  performanceReviews: [TeacherDetailReview], pushSubscriptions: [TeacherDetailPush]
}
type StaffRemoval { success: Boolean!, message: String }
extend type Query { nonTeachingStaff(id: ID!): NonTeachingStaffDetail }
extend type Mutation {
  createNonTeachingStaff(input: CreateNonTeachingStaffInput!): NewNonTeachingStaff
  updateNonTeachingStaff(input: UpdateNonTeachingStaffInput!): NonTeachingStaffDetail
  removeStaffMember(id: ID!): StaffRemoval
}
`;

type Input = Record<string, unknown>;

const STAFF = 'non_teaching_staff';
const STAFF_COLLECTIONS = ['teachers', STAFF] as const;

/** The profile fields the administrator sets on a non-teaching staff record. */
const ADMIN_FIELDS = [
  'title',
  'firstName',
  'lastName',
  'email',
  'phone',
  'dob',
  'sex',
  'role',
  'roleCategory',
  'department',
  'shift',
  'employmentType',
  'employmentDate',
  'qualification',
  'salary',
  'experienceYears',
  'address',
  'emergencyContact',
  'assignedEquipment',
  'license',
] as const;

const text = trimmedText;

/**
 * Why a staff record, as it would be stored, may not be; null when it may. The value lists are
 * checked on `changed` only, so records kept from before the lists still take other changes.
 */
export function staffRecordProblem(
  record: Record<string, unknown>,
  changed: Record<string, unknown> = record,
): string | null {
  return inputProblem(
    nonTeachingStaffSchema((field) => changed[field] !== undefined),
    record,
  );
}

const STAFF_KIND: StaffKind = {
  collection: STAFF,
  accountRole: 'non-teaching-staff',
  fields: ADMIN_FIELDS,
  problem: (record) => staffRecordProblem(record),
  emailInUse: 'A staff member with this e-mail address already exists.',
};

const emailTaken = (storage: Storage, email: string, ownId: string | null) =>
  staffEmailTaken(storage, STAFF_KIND, email, ownId);

function liveStaff(storage: Storage, schoolId: string, collection: string, id: unknown): StoredRecord | null {
  const record = typeof id === 'string' && id ? storage.getRecord(collection, id) : null;
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

/** A staff member of the school in either staff collection. */
function anyStaff(storage: Storage, schoolId: string, id: unknown) {
  for (const collection of STAFF_COLLECTIONS) {
    const record = liveStaff(storage, schoolId, collection, id);
    if (record) return record;
  }
  return null;
}

const personOf = (record: StoredRecord | null) =>
  record
    ? {
        id: record.id,
        firstName: record.data.firstName ?? null,
        lastName: record.data.lastName ?? null,
        staffType: record.collection === 'teachers' ? 'Teacher' : 'NonTeachingStaff',
      }
    : null;

const idsOf = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : [];

/** Equipment items each get an id once, so rows keep their identity between edits. */
function withEquipmentIds(items: unknown): unknown {
  if (!Array.isArray(items)) return items;
  return items
    .filter((item) => item && typeof item === 'object' && text((item as Input).name))
    .map((item) => {
      const entry = item as Input;
      return {
        id: typeof entry.id === 'string' && entry.id ? entry.id : newId(),
        name: text(entry.name),
        serialNumber: entry.serialNumber ?? null,
        assignedDate: entry.assignedDate ?? null,
      };
    });
}

function createNonTeachingStaff(ctx: Context, input: Input) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const record = newStaffProfile(storage, STAFF_KIND, input);
  const supervisor = input.supervisor == null ? null : anyStaff(storage, identity.schoolId, input.supervisor);
  if (input.supervisor != null && !supervisor) throw badInput('The supervisor is not a staff member of your school.');

  const id = newId();
  let firstPassword = '';
  storage.transaction(() => {
    firstPassword = storeNewStaff(storage, STAFF_KIND, {
      id,
      schoolId: identity.schoolId,
      data: { ...record, staffType: 'NonTeachingStaff', supervisorId: supervisor?.id ?? null, subordinateIds: [] },
    });
    if (supervisor) linkSubordinate(storage, identity.schoolId, supervisor, id, true);
  });
  ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [STAFF] });
  return { ...record, id, status: APPROVED_STAFF, firstPassword };
}

/** Adds or takes `id` from a supervisor's list of reports (a teacher supervisor keeps none). */
function linkSubordinate(storage: Storage, schoolId: string, supervisor: StoredRecord, id: string, present: boolean) {
  if (supervisor.collection !== STAFF) return;
  const fresh = storage.getRecord(STAFF, supervisor.id) ?? supervisor;
  const ids = idsOf(fresh.data.subordinateIds).filter((s) => s !== id);
  if (present) ids.push(id);
  storage.saveDocument(STAFF, fresh.id, schoolId, { ...fresh.data, subordinateIds: ids });
}

/** Sets who supervises a non-teaching staff member, on both sides. */
function setSupervisor(storage: Storage, schoolId: string, memberId: string, supervisorId: string | null) {
  const member = storage.getRecord(STAFF, memberId);
  if (!member || member.collection !== STAFF) return;
  const before = member.data.supervisorId;
  if (before === supervisorId) return;
  const previous = anyStaff(storage, schoolId, before);
  if (previous) linkSubordinate(storage, schoolId, previous, memberId, false);
  storage.saveDocument(STAFF, memberId, schoolId, { ...member.data, supervisorId });
  const next = supervisorId ? anyStaff(storage, schoolId, supervisorId) : null;
  if (next) linkSubordinate(storage, schoolId, next, memberId, true);
}

function detailOf(storage: Storage, identity: Identity, record: StoredRecord) {
  const school = storage.getRecord('schools', identity.schoolId);
  const supervisor = anyStaff(storage, identity.schoolId, record.data.supervisorId);
  const subordinates = idsOf(record.data.subordinateIds)
    .map((id) => personOf(anyStaff(storage, identity.schoolId, id)))
    .filter(Boolean);
  const attendanceRecords = referring(storage, 'staff_attendance', identity.schoolId, 'staff', record.id).map((a) => ({
    ...a.data,
    id: a.id,
  }));
  return {
    ...toItem(record),
    permissions: grantedKeys(Array.isArray(record.data.permissions) ? record.data.permissions : []),
    school: { id: identity.schoolId, name: school?.data.name ?? null },
    supervisor: personOf(supervisor),
    subordinates,
    assignedEquipment: Array.isArray(record.data.assignedEquipment) ? record.data.assignedEquipment : [],
    attendanceRecords,
    // Push endpoints are the member's devices' addresses; the administrator's page has no use for them.
    pushSubscriptions: [],
  };
}

function nonTeachingStaffDetail(ctx: Context, id: string) {
  const identity = requireIdentity(ctx, ['admin']);
  const record = liveStaff(ctx.services.storage, identity.schoolId, STAFF, id);
  return record ? detailOf(ctx.services.storage, identity, record) : null;
}

function updateNonTeachingStaff(ctx: Context, input: Input) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const member = liveStaff(storage, identity.schoolId, STAFF, input.id);
  if (!member) throw notFound('No staff member of your school has that id.');
  const changes: Record<string, unknown> = Object.fromEntries(
    ADMIN_FIELDS.filter((k) => input[k] !== undefined).map((k) => [k, input[k]]),
  );
  if (typeof changes.email === 'string') changes.email = normaliseEmail(changes.email);
  if (typeof changes.title === 'string') changes.title = text(changes.title) || null;
  if (changes.assignedEquipment !== undefined) changes.assignedEquipment = withEquipmentIds(changes.assignedEquipment);
  if (input.permissions !== undefined) {
    const problem = permissionKeysProblem(input.permissions);
    if (problem) throw badInput(problem);
    const keys = grantedKeys(input.permissions as unknown[]);
    changes.permissions = keys;
    changes.effectivePermissions = keys;
  }
  const merged = { ...member.data, ...changes };
  const problem = staffRecordProblem(merged, changes);
  if (problem) throw badInput(problem);
  const email = String(merged.email);
  if (email !== normaliseEmail(String(member.data.email ?? '')) && emailTaken(storage, email, member.id))
    throw badInput('A staff member with this e-mail address already exists.');

  const supervisorId = input.supervisor === undefined ? undefined : ((input.supervisor as string | null) ?? null);
  if (supervisorId === member.id) throw badInput('Nobody can supervise themself.');
  if (supervisorId && !anyStaff(storage, identity.schoolId, supervisorId))
    throw badInput('The supervisor is not a staff member of your school.');
  const asked = input.subordinates === undefined ? undefined : [...new Set(idsOf(input.subordinates))];
  if (asked?.includes(member.id)) throw badInput('Nobody can supervise themself.');
  for (const id of asked ?? [])
    if (!anyStaff(storage, identity.schoolId, id))
      throw badInput('A direct report is not a staff member of your school.');
  const finalSupervisor = supervisorId === undefined ? (member.data.supervisorId ?? null) : supervisorId;
  // Someone cannot both supervise and report to the same person: the supervisor leaves the team.
  const reports =
    asked === undefined && supervisorId === undefined
      ? undefined
      : (asked ?? idsOf(member.data.subordinateIds)).filter((id) => id !== finalSupervisor);

  storage.transaction(() => {
    storage.saveDocument(STAFF, member.id, identity.schoolId, merged);
    storage.db
      .prepare("UPDATE credentials SET email = ? WHERE user_id = ? AND role = 'non-teaching-staff'")
      .run(email, member.id);
    if (supervisorId !== undefined) setSupervisor(storage, identity.schoolId, member.id, supervisorId);
    if (reports) {
      const before = idsOf(storage.getRecord(STAFF, member.id)?.data.subordinateIds);
      // Those leaving the team lose this supervisor; those joining leave their previous one.
      for (const id of before.filter((b) => !reports.includes(b)))
        if (storage.getRecord(STAFF, id)?.data.supervisorId === member.id)
          setSupervisor(storage, identity.schoolId, id, null);
      for (const id of reports) setSupervisor(storage, identity.schoolId, id, member.id);
      const fresh = storage.getRecord(STAFF, member.id)!;
      storage.saveDocument(STAFF, member.id, identity.schoolId, { ...fresh.data, subordinateIds: reports });
    }
  });
  ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [STAFF] });
  return detailOf(storage, identity, storage.getRecord(STAFF, member.id)!);
}

/** Takes a teacher's lessons off the class timetables; answers the class teachers to tell. */
function dropLessons(ctx: Context, schoolId: string, teacherId: string): Set<string> {
  const { storage } = ctx.services;
  const told = new Set<string>();
  const timetables = storage.listLive({ collection: 'timetables', schoolId, where: [], offset: 0, limit: 10_000 });
  for (const timetable of timetables.items) {
    let dropped = false;
    const constraints = (Array.isArray(timetable.data.constraints) ? timetable.data.constraints : []).map(
      (day: Input) => ({
        ...day,
        periods: (Array.isArray(day.periods) ? day.periods : []).map((period: Input) => ({
          ...period,
          events: (Array.isArray(period.events) ? period.events : []).filter((event: Input) => {
            const teacher = event.teacher;
            const ref = teacher && typeof teacher === 'object' ? (teacher as Input).id : teacher;
            if (ref !== teacherId) return true;
            dropped = true;
            return false;
          }),
        })),
      }),
    );
    if (!dropped) continue;
    saveDocument(ctx.services, {
      collection: 'timetables',
      schoolId,
      id: timetable.id,
      data: { ...timetable.data, constraints },
    });
    const section = storage.getRecord('class_sections', refOf(timetable.data, 'class') ?? '');
    const classTeacher = section ? refOf(section.data, 'classTeacher') : null;
    if (classTeacher && classTeacher !== teacherId) told.add(classTeacher);
  }
  return told;
}

/**
 * Removes a staff member: their account can no longer sign in and their sessions end; their
 * subject assignments, class-teacher link and duties go; their lessons leave the class timetables
 * and those classes' teachers are told. Their records are kept.
 */
function removeStaffMember(ctx: Context, id: string) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const member = anyStaff(storage, identity.schoolId, id);
  if (!member) throw notFound('No staff member of your school has that id.');
  if (member.data.isActive === false) return { success: false, message: 'This staff member was already removed.' };
  if (ctx.services.testControls?.faults.removeStaffRefuses)
    return { success: false, message: 'The school server refused to remove this staff member.' };
  const name = [member.data.firstName, member.data.lastName].filter(Boolean).join(' ');
  let told = new Set<string>();
  storage.transaction(() => {
    storage.saveDocument(member.collection, member.id, identity.schoolId, {
      ...member.data,
      isActive: false,
      status: 'INACTIVE',
    });
    storage.db.prepare("UPDATE credentials SET status = 'INACTIVE' WHERE user_id = ?").run(member.id);
    for (const assignment of referring(storage, 'subject_assignments', identity.schoolId, 'teacher', member.id))
      markDeleted(storage, assignment);
    for (const section of referring(storage, 'class_sections', identity.schoolId, 'classTeacher', member.id))
      setClassTeacher(ctx, section.id, null);
    for (const duty of referring(storage, 'staff_duties', identity.schoolId, 'staff', member.id))
      markDeleted(storage, duty);
    if (member.collection === 'teachers') told = dropLessons(ctx, identity.schoolId, member.id);
    for (const recipientId of told) {
      const created = addNotification(storage, {
        schoolId: identity.schoolId,
        recipientId,
        title: 'Lessons taken off the timetable',
        message: `${name || 'A teacher'} left the staff; their lessons were taken off your class timetable.`,
        type: 'ALERT',
        channel: 'IN_APP',
        entity: { model: 'Teacher', id: member.id },
      });
      announce(storage, recipientId, created);
    }
  });
  endSessions(ctx.services, [member.id]);
  ctx.services.bus.publish({
    schoolId: identity.schoolId,
    collections: [member.collection, 'subject_assignments', 'class_sections', 'staff_duties', 'timetables'],
  });
  return { success: true, message: `${name || 'The staff member'} was removed from the staff.` };
}

export const nonTeachingStaffResolvers = {
  Query: {
    nonTeachingStaff: (_: unknown, a: { id: string }, ctx: Context) => nonTeachingStaffDetail(ctx, a.id),
  },
  Mutation: {
    createNonTeachingStaff: (_: unknown, a: { input: Input }, ctx: Context) => createNonTeachingStaff(ctx, a.input),
    updateNonTeachingStaff: (_: unknown, a: { input: Input }, ctx: Context) => updateNonTeachingStaff(ctx, a.input),
    removeStaffMember: (_: unknown, a: { id: string }, ctx: Context) => removeStaffMember(ctx, a.id),
  },
};
