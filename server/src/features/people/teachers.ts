/**
 * The administrator's teacher records: creating a teacher with an account and first subject
 * assignments, the teacher's detail, the administrator's changes to any teacher of the school
 * (profile, permission keys, the class they lead) and the generic push of the `teachers` store.
 */
import { requireIdentity, type Context, type Identity, type Services } from '../../graphql/context.js';
import { badInput, notFound, validInput } from '../../graphql/errors.js';
import { inputProblem, teacherInputSchema, teacherRecordSchema } from '@qen/contract';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { hashPasswordSync } from '../../storage/password.js';
import { toItem } from '../../sync/records.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { TEACHER_OWN_PROFILE_FIELDS } from '../../sync/writableFields.js';
import { insertCredential, normaliseEmail, sendMail } from '../../shared/accounts.js';
import { APPROVED_STAFF, DEFAULT_TEACHER_ROLE } from '../../shared/roles.js';
import { grantedKeys, permissionKeysProblem } from '../permissions/index.js';
import { referring, refOf } from '../../shared/records.js';
import { assignmentProblem, setClassTeacher } from '../structure/index.js';
import { newFirstPassword, newStaffProfile, staffEmailTaken, storeNewStaff, type StaffKind } from './newStaff.js';

export const teacherTypeDefs = `
input NewTeacherSubjectInput { id: ID!, classes: [Int!] }
input CreateTeacherInput {
  school: ID, title: String, firstName: String!, lastName: String!, email: String!, phone: String, dob: String,
  sex: String, department: String, specialization: String, employmentType: String, employmentDate: String,
  qualification: String, salary: Float, experienceYears: Int, address: JSON, emergencyContact: JSON,
  subjects: [NewTeacherSubjectInput!]
}
"A new teacher. firstPassword is in this one answer only: it is stored hashed and never shown again."
type NewTeacher {
  id: ID!, firstName: String, lastName: String, email: String, department: String, status: String,
  firstPassword: String
}
type TeacherDetailBreakdownDays { MONDAY: JSON, TUESDAY: JSON, WEDNESDAY: JSON, THURSDAY: JSON, FRIDAY: JSON }
type TeacherDetailBreakdown { totalHours: JSON, byDay: TeacherDetailBreakdownDays }
type TeacherDetailAddress { street: JSON, city: JSON, state: JSON }
type TeacherDetailCoordinates { lat: JSON, lng: JSON }
type TeacherDetailContact { name: JSON, phone: JSON, relationship: JSON, email: JSON, address: JSON }
type TeacherDetailBank { accountName: JSON, accountNumber: JSON, bankName: JSON }
type TeacherDetailValidId { id: JSON, image: JSON, name: JSON }
type TeacherDetailDocument {
  id: JSON, name: JSON, type: JSON, url: JSON, fileType: JSON, issueDate: JSON, expiryDate: JSON, uploadedAt: JSON
}
type TeacherDetailRef { id: JSON, name: JSON }
type TeacherDetailSection { id: JSON, section: JSON, department: JSON, class: TeacherDetailRef }
type TeacherDetailQualification { id: JSON, degree: JSON, institution: JSON, year: JSON }
type TeacherDetailLicense { number: JSON, expiryDate: JSON }
type TeacherDetailSubject { id: JSON, classes: JSON, subject: TeacherDetailRef }
type TeacherDetailAid {
  id: JSON, title: JSON, description: JSON, type: JSON, fileUrl: JSON, isPublic: JSON, dateUploaded: JSON, tags: JSON
}
type TeacherDetailQuestions { id: JSON, status: JSON, totalQuestions: JSON }
type TeacherDetailId { id: JSON }
type TeacherDetailAttendance {
  id: JSON, date: JSON, status: JSON, late: JSON, earlyDeparture: JSON, signInTime: JSON, signOutTime: JSON, reason: JSON
}
type TeacherDetailReview { id: JSON, review: JSON, createdAt: JSON }
type TeacherDetailPush { endpoint: JSON }
"One teacher with what other areas hold about them."
type TeacherDetail {
  id: ID!, firstName: JSON, lastName: JSON, email: JSON, phone: JSON, dob: JSON, title: JSON, sex: JSON, image: JSON,
  role: JSON, staffType: JSON, status: JSON, isActive: JSON, employmentDate: JSON, employmentType: JSON,
  salary: JSON, experienceYears: JSON, qualification: JSON, department: JSON, specialization: JSON,
  classTeacher: JSON, departmentHead: JSON, teachingLoad: JSON, teachingLoadBreakdown: TeacherDetailBreakdown,
  studentRatings: JSON, lessonPlansSubmitted: JSON, attendanceRate: JSON, lastLogin: JSON, createdAt: JSON,
  updatedAt: JSON, _deleted: JSON, deletedAt: JSON, address: TeacherDetailAddress,
  addressCoordinates: TeacherDetailCoordinates, emergencyContact: TeacherDetailContact,
  bankDetails: TeacherDetailBank, validId: TeacherDetailValidId, documents: [TeacherDetailDocument],
  certifications: JSON, assignedDuties: JSON, permissions: JSON, school: TeacherDetailRef,
  class: TeacherDetailSection, qualifications: [TeacherDetailQualification],
  teachingLicense: TeacherDetailLicense, subjects: [TeacherDetailSubject], teachingAids: [TeacherDetailAid],
  questions: [TeacherDetailQuestions], availability: TeacherDetailId, attendanceRecords: [TeacherDetailAttendance],
  performanceReviews: [TeacherDetailReview], pushSubscriptions: [TeacherDetailPush]
}
extend type Query { teacher(id: ID!): TeacherDetail }
extend type Mutation { createTeacher(input: CreateTeacherInput!): NewTeacher }
`;

type Input = Record<string, unknown>;

const TEACHERS = 'teachers';

/** Profile fields the administrator sets besides the teacher's own ones. */
export const TEACHER_ADMIN_FIELDS: readonly string[] = [
  ...TEACHER_OWN_PROFILE_FIELDS,
  'email',
  'employmentType',
  'employmentDate',
  'salary',
  'experienceYears',
];

/** Why a teacher's record, as it would be stored, may not be; null when it may. */
export const teacherRecordProblem = (record: Record<string, unknown>): string | null =>
  inputProblem(teacherRecordSchema, record);

const TEACHER_KIND: StaffKind = {
  collection: TEACHERS,
  accountRole: 'teacher',
  fields: TEACHER_ADMIN_FIELDS,
  problem: (record) => teacherRecordProblem(record),
  emailInUse: 'A teacher with this e-mail address already exists.',
};

/** The e-mail is free: no teacher account uses it, except the teacher's own. */
const emailTaken = (storage: Storage, email: string, ownId: string | null) =>
  staffEmailTaken(storage, TEACHER_KIND, email, ownId);

function ownTeacher(storage: Storage, identity: Identity, id: unknown): StoredRecord {
  const record = typeof id === 'string' && id ? storage.getRecord(TEACHERS, id) : null;
  if (!record || record.deleted || record.schoolId !== identity.schoolId)
    throw notFound('No teacher of your school has that id.');
  return record;
}

function createTeacher(ctx: Context, input: Input) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  validInput(teacherInputSchema, input);
  const record = newStaffProfile(storage, TEACHER_KIND, input);
  const subjects = Array.isArray(input.subjects) ? (input.subjects as Array<{ id: string; classes?: number[] }>) : [];

  const id = newId();
  let firstPassword = '';
  storage.transaction(() => {
    firstPassword = storeNewStaff(storage, TEACHER_KIND, {
      id,
      schoolId: identity.schoolId,
      data: { ...record, staffType: 'Teacher', role: DEFAULT_TEACHER_ROLE },
    });
    for (const subject of subjects) {
      const assignment = {
        schoolId: identity.schoolId,
        subjectId: subject.id,
        teacherId: id,
        classes: subject.classes ?? [],
      };
      const refused = assignmentProblem(storage, identity, assignment, null);
      if (refused) throw badInput(refused);
      storage.saveDocument('subject_assignments', newId(), identity.schoolId, assignment);
    }
  });
  ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [TEACHERS, 'subject_assignments'] });
  return { ...record, id, status: APPROVED_STAFF, firstPassword };
}

/** The teacher's detail: their record and what other areas hold about them, else empty or null. */
function teacherDetail(ctx: Context, id: string) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const record = storage.getRecord(TEACHERS, id);
  if (!record || record.deleted || record.schoolId !== identity.schoolId) return null;
  const school = storage.getRecord('schools', identity.schoolId);
  const led = referring(storage, 'class_sections', identity.schoolId, 'classTeacher', id)[0] ?? null;
  const level = led ? storage.getRecord('classes', refOf(led.data, 'class') ?? '') : null;
  const subjects = referring(storage, 'subject_assignments', identity.schoolId, 'teacher', id).map((a) => {
    const subjectId = refOf(a.data, 'subject');
    const subject = subjectId ? storage.getRecord('subjects', subjectId) : null;
    return {
      id: a.id,
      classes: Array.isArray(a.data.classes) ? a.data.classes : [],
      subject: subjectId ? { id: subjectId, name: subject?.data.name ?? null } : null,
    };
  });
  const availability = referring(storage, 'teacher_availability', identity.schoolId, 'teacher', id)[0] ?? null;
  const questions = referring(storage, 'questions', identity.schoolId, 'teacher', id).map((q) => ({
    id: q.id,
    status: q.data.status ?? null,
    totalQuestions: q.data.totalQuestions ?? null,
  }));
  const attendanceRecords = referring(storage, 'staff_attendance', identity.schoolId, 'staff', id).map((a) => ({
    ...a.data,
    id: a.id,
  }));
  const item = toItem(record);
  return {
    ...item,
    permissions: grantedKeys(Array.isArray(record.data.permissions) ? record.data.permissions : []),
    school: { id: identity.schoolId, name: school?.data.name ?? null },
    class: led
      ? {
          id: led.id,
          section: led.data.section ?? null,
          department: led.data.department ?? null,
          class: level ? { id: level.id, name: level.data.name ?? null } : null,
        }
      : null,
    subjects,
    teachingAids: referring(storage, 'teaching_aids', identity.schoolId, 'uploadedBy', id).map((aid) => ({
      ...aid.data,
      id: aid.id,
    })),
    questions,
    availability: availability ? { id: availability.id } : null,
    attendanceRecords,
    // Push endpoints are the teacher's devices' addresses; the administrator's page has no use for them.
    pushSubscriptions: [],
  };
}

/**
 * The administrator's change to a teacher of the school: the profile fields given, the permission
 * keys (stored upper-cased) and `class`, which makes the teacher class teacher of that section
 * (null: of none).
 */
export function adminUpdateTeacher(ctx: Context, input: Input) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const teacher = ownTeacher(storage, identity, input.id);
  const changes: Record<string, unknown> = Object.fromEntries(
    TEACHER_ADMIN_FIELDS.filter((k) => input[k] !== undefined).map((k) => [k, input[k]]),
  );
  if (typeof changes.email === 'string') changes.email = normaliseEmail(changes.email);
  if (input.permissions !== undefined) {
    const problem = permissionKeysProblem(input.permissions);
    if (problem) throw badInput(problem);
    const keys = grantedKeys(input.permissions as unknown[]);
    changes.permissions = keys;
    changes.effectivePermissions = keys;
  }
  const merged = { ...teacher.data, ...changes };
  const problem = teacherRecordProblem(merged);
  if (problem) throw badInput(problem);
  const email = String(merged.email);
  if (email !== normaliseEmail(String(teacher.data.email ?? '')) && emailTaken(storage, email, teacher.id))
    throw badInput('A teacher with this e-mail address already exists.');
  storage.transaction(() => {
    storage.saveDocument(TEACHERS, teacher.id, identity.schoolId, merged);
    storage.db
      .prepare("UPDATE credentials SET email = ? WHERE user_id = ? AND role = 'teacher'")
      .run(email, teacher.id);
    if (input.class !== undefined) changeClass(ctx, identity, teacher.id, input.class);
  });
  ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [TEACHERS, 'class_sections'] });
  return toItem(ctx.services.storage.getRecord(TEACHERS, teacher.id)!);
}

function changeClass(ctx: Context, identity: Identity, teacherId: string, sectionId: unknown) {
  if (sectionId !== null) {
    if (typeof sectionId !== 'string' || !sectionId) throw badInput('class must be a class section id or null.');
    setClassTeacher(ctx, sectionId, teacherId);
    return;
  }
  for (const section of referring(ctx.services.storage, 'class_sections', identity.schoolId, 'classTeacher', teacherId))
    setClassTeacher(ctx, section.id, null);
}

/**
 * What a pushed teacher record must hold (which fields each role may set is in writableFields.ts),
 * and the account a teacher made offline gets once the push creates them.
 */
export const TEACHER_PUSH_RULE: PushRule = {
  validate: (change: RuleChange) => {
    if (change.operation === 'delete') return null;
    const problem = teacherRecordProblem(change.record);
    if (problem) return problem;
    if (change.data.permissions !== undefined) {
      const keysProblem = permissionKeysProblem(change.data.permissions);
      if (keysProblem) return `permissions: ${keysProblem}`;
      const keys = grantedKeys(change.data.permissions as unknown[]);
      change.record.permissions = keys;
      change.record.effectivePermissions = keys;
    }
    const email = normaliseEmail(String(change.record.email));
    change.record.email = email;
    if (emailTaken(change.storage, email, change.stored?.id ?? null))
      return 'A teacher with this e-mail address already exists.';
    if (!change.stored) {
      change.record.staffType = 'Teacher';
      change.record.role = DEFAULT_TEACHER_ROLE;
      change.record.status = APPROVED_STAFF;
      change.record.isActive = true;
    }
    return null;
  },
  afterCreate: (services: Services, identity: Identity, id: string) => {
    const { storage } = services;
    const record = storage.getRecord(TEACHERS, id);
    if (!record || record.deleted) return;
    const exists = storage.db.prepare('SELECT 1 FROM credentials WHERE user_id = ?').get(id);
    if (exists) return;
    const email = normaliseEmail(String(record.data.email ?? ''));
    const firstPassword = newFirstPassword();
    insertCredential(storage, {
      userId: id,
      role: 'teacher',
      email,
      schoolId: identity.schoolId,
      hash: hashPasswordSync(firstPassword),
      status: 'ACTIVE',
    });
    const school = storage.getRecord('schools', identity.schoolId);
    sendMail(services, {
      to: email,
      subject: `Your ${String(school?.data.name ?? 'school')} account`,
      body: `An account was made for you. Sign in with this e-mail address and the first password ${firstPassword}, then change it.`,
      code: null,
    });
  },
};

export const teacherResolvers = {
  Query: {
    teacher: (_: unknown, a: { id: string }, ctx: Context) => teacherDetail(ctx, a.id),
  },
  Mutation: {
    createTeacher: (_: unknown, a: { input: Input }, ctx: Context) => createTeacher(ctx, a.input),
  },
};
