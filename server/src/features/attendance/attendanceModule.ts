import { CLASSROOM_CODE_STEP_SECONDS, MAX_CLASS_REPS } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { toItem } from '../../sync/records.js';
import { refOf } from '../../sync/references.js';
import {
  CLASS_REPS,
  createClassroomDevice,
  deviceOfKey,
  rotateTokens,
  SCHOOL_DEVICES,
  schoolSections,
  sectionToken,
} from './classroomCodes.js';

const typeDefs = `
type ClassRep { id: ID!, firstName: String, lastName: String }
type ClassSectionReps { id: ID!, classReps: [ClassRep!]! }
type ClassroomCodeClass { id: ID!, name: String }
type ClassroomCodeSection { id: ID!, section: String, class: ClassroomCodeClass }
type ClassroomQrCode { token: String!, classSection: ClassroomCodeSection! }
type SchoolDeviceSection { id: ID! }
type SchoolDevice {
  id: ID!
  key: String!
  label: String
  type: String!
  isActive: Boolean!
  lastSeenAt: String
  classSection: SchoolDeviceSection
}
"What a classroom screen learns from its key."
type ClassroomDeviceInfo { deviceId: ID!, classLabel: String!, schoolName: String, windowSeconds: Int! }
input CreateDeviceInput { school: ID, label: String, type: String!, classSection: ID }
type TeacherAttendancePolicy {
  methods: [String!]!
  require: String!
  graceMinutes: Int!
  checkInOpensMinutesBefore: Int!
  requireRepConfirmation: Boolean!
}
input TeacherAttendancePolicyInput {
  methods: [String!]!
  require: String!
  graceMinutes: Int!
  checkInOpensMinutesBefore: Int!
  requireRepConfirmation: Boolean
}
extend type School { timezone: String, teacherAttendancePolicy: TeacherAttendancePolicy }
extend input AttendanceSettingsUpdate { timezone: String, teacherAttendancePolicy: TeacherAttendancePolicyInput }
extend type Query {
  school(id: ID!): School
  classReps(classSection: ID!): [ClassRep!]!
  "The printed code of each section named, or of every section of the school."
  classroomQrCodes(classSections: [ID!]): [ClassroomQrCode!]!
  schoolDevices(schoolId: ID!): [SchoolDevice!]!
  "Open to a classroom screen without a sign-in: its key is its proof."
  classroomDeviceInfo(deviceKey: String!): ClassroomDeviceInfo
}
extend type Mutation {
  setClassReps(classSection: ID!, students: [ID!]!): ClassSectionReps!
  "New printed codes for every section; the old ones stop working at once."
  rotateClassroomQrCodes: Boolean!
  createDevice(input: CreateDeviceInput!): SchoolDevice!
}
`;

/** A live class section of the caller's school. */
function ownSection(storage: Storage, identity: Identity, id: unknown): StoredRecord {
  const section = typeof id === 'string' && id ? storage.getRecord('class_sections', id) : null;
  if (!section || section.deleted) throw notFound('Class section not found.');
  if (section.schoolId !== identity.schoolId) throw forbidden('This class section belongs to another school.');
  return section;
}

/** The section, for its administrator or its own class teacher. */
function sectionForRepsManager(ctx: Context, id: unknown): StoredRecord {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const section = ownSection(ctx.services.storage, identity, id);
  if (identity.role === 'teacher' && refOf(section.data, 'classTeacher') !== identity.userId) {
    throw forbidden('Only the class teacher or the administrator manages the class reps.');
  }
  return section;
}

/** "JSS 1 Section A": the class name and the section letter. */
function classLabel(storage: Storage, section: StoredRecord): string {
  const classId = refOf(section.data, 'class');
  const level = classId ? storage.getRecord('classes', classId) : null;
  const name = typeof level?.data.name === 'string' ? level.data.name : '';
  return [name, `Section ${String(section.data.section ?? '')}`].filter(Boolean).join(' ');
}

const person = (record: StoredRecord) => ({
  id: record.id,
  firstName: record.data.firstName ?? null,
  lastName: record.data.lastName ?? null,
});

function repsOf(storage: Storage, section: StoredRecord) {
  const ids = storage.getRecord(CLASS_REPS, section.id)?.data.students;
  return (Array.isArray(ids) ? ids : [])
    .map((id) => storage.getRecord('students', String(id)))
    .filter((s): s is StoredRecord => !!s && !s.deleted && refOf(s.data, 'class') === section.id)
    .map(person);
}

function classReps(_: unknown, args: { classSection: string }, ctx: Context) {
  return repsOf(ctx.services.storage, sectionForRepsManager(ctx, args.classSection));
}

function setClassReps(_: unknown, args: { classSection: string; students: string[] }, ctx: Context) {
  const section = sectionForRepsManager(ctx, args.classSection);
  const { storage } = ctx.services;
  const chosen = [...new Set(args.students)];
  if (chosen.length > MAX_CLASS_REPS) throw badInput(`A class has at most ${MAX_CLASS_REPS} reps.`);
  for (const id of chosen) {
    const student = storage.getRecord('students', id);
    if (
      !student ||
      student.deleted ||
      student.schoolId !== section.schoolId ||
      refOf(student.data, 'class') !== section.id
    ) {
      throw badInput('Class reps must be students of this class.');
    }
  }
  storage.saveDocument(CLASS_REPS, section.id, section.schoolId!, { classSection: section.id, students: chosen });
  return { id: section.id, classReps: repsOf(storage, section) };
}

function classroomQrCodes(_: unknown, args: { classSections?: string[] | null }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const sections = args.classSections
    ? args.classSections.map((id) => ownSection(storage, identity, id))
    : schoolSections(storage, identity.schoolId);
  return sections.map((section) => {
    const classId = refOf(section.data, 'class');
    const level = classId ? storage.getRecord('classes', classId) : null;
    return {
      token: sectionToken(storage, identity.schoolId, section.id),
      classSection: {
        id: section.id,
        section: section.data.section ?? null,
        class: classId ? { id: classId, name: level?.data.name ?? null } : null,
      },
    };
  });
}

function rotateClassroomQrCodes(_: unknown, __: unknown, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  rotateTokens(ctx.services.storage, identity.schoolId);
  return true;
}

const ownSchool = (identity: Identity, id: unknown) => {
  if (id != null && id !== identity.schoolId) throw forbidden('You may see only your own school.');
};

function schoolDevices(_: unknown, args: { schoolId: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  ownSchool(identity, args.schoolId);
  return ctx.services.storage
    .listLive({ collection: SCHOOL_DEVICES, schoolId: identity.schoolId, where: [], offset: 0, limit: 10_000 })
    .items.map((device) => ({ ...device.data, id: device.id }));
}

function createDevice(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { input } = args;
  ownSchool(identity, input.school);
  if (input.type !== 'CLASSROOM') throw badInput('Only classroom screens can be set up here (type CLASSROOM).');
  const section = ownSection(ctx.services.storage, identity, input.classSection);
  const label =
    typeof input.label === 'string' && input.label.trim() ? input.label.trim().slice(0, 120) : 'Classroom screen';
  const device = createClassroomDevice(ctx.services.storage, identity.schoolId, { label, classSection: section.id });
  return { ...device.data, id: device.id };
}

function classroomDeviceInfo(_: unknown, args: { deviceKey: string }, ctx: Context) {
  const { storage } = ctx.services;
  const device = deviceOfKey(storage, args.deviceKey);
  if (!device) throw notFound('No classroom screen has this key.');
  storage.saveDocument(SCHOOL_DEVICES, device.id, device.schoolId!, {
    ...device.data,
    lastSeenAt: new Date(storage.stamp()).toISOString(),
  });
  const sectionId = refOf(device.data, 'classSection');
  const section = sectionId ? storage.getRecord('class_sections', sectionId) : null;
  const school = storage.getRecord('schools', device.schoolId!);
  return {
    deviceId: device.id,
    classLabel: section && !section.deleted ? classLabel(storage, section) : 'This class',
    schoolName: school?.data.name ?? null,
    windowSeconds: CLASSROOM_CODE_STEP_SECONDS,
  };
}

function school(_: unknown, args: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  ownSchool(identity, args.id);
  const record = ctx.services.storage.getRecord('schools', identity.schoolId);
  if (!record || record.deleted) throw notFound('No school account with that id.');
  return toItem(record);
}

/** Class reps, printed classroom codes, classroom screens and the school's teacher attendance fields. */
export function attendanceModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { school, classReps, classroomQrCodes, schoolDevices, classroomDeviceInfo },
      Mutation: { setClassReps, rotateClassroomQrCodes, createDevice },
    },
    publicFields: ['classroomDeviceInfo'],
  };
}
