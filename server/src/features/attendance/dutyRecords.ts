/** Staff duties as stored and answered: the staff member, the checked fields a duty is made of, and saving one. */
import { randomBytes } from 'node:crypto';
import { DUTY_TYPES } from '@qen/contract';
import { type Identity, type Services } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import { liveRecord, midnightOf, schoolNow } from '../../shared/schoolDay.js';
import { effectiveDutyStatus, schoolMoment, STAFF_DUTIES } from '../../shared/dutyRules.js';

const PROOF_KEYS = ['location', 'postCode', 'photo', 'supervisorSignOff'] as const;
export const MAX_TEXT = 2000;

const STAFF_COLLECTIONS = ['teachers', 'non_teaching_staff'] as const;

/** A live staff member of the school, with the collection they are kept in. */
export function staffMember(storage: Storage, schoolId: string, id: unknown): StoredRecord | null {
  if (typeof id !== 'string' || !id) return null;
  for (const collection of STAFF_COLLECTIONS) {
    const record = liveRecord(storage, collection, schoolId, id);
    if (record) return record;
  }
  return null;
}

export function personOf(storage: Storage, schoolId: string, id: unknown) {
  const record = staffMember(storage, schoolId, id);
  if (!record) return typeof id === 'string' && id ? { id, firstName: null, lastName: null, staffType: null } : null;
  return {
    id: record.id,
    firstName: (record.data.firstName as string) ?? null,
    lastName: (record.data.lastName as string) ?? null,
    staffType: record.collection === 'teachers' ? 'Teacher' : 'NonTeachingStaff',
  };
}

export const proofOf = (value: unknown) => {
  const given = (value ?? {}) as Record<string, unknown>;
  return Object.fromEntries(PROOF_KEYS.map((key) => [key, given[key] === true])) as Record<
    (typeof PROOF_KEYS)[number],
    boolean
  >;
};

/** A duty as the operations answer it, its status worked out for now. */
export function dutyView(services: Services, duty: StoredRecord) {
  const { storage } = services;
  const schoolId = duty.schoolId!;
  const d = duty.data;
  return {
    ...d,
    id: duty.id,
    status: effectiveDutyStatus(d, schoolMoment(storage, schoolId, schoolNow(services))),
    late: d.late === true,
    assignment: d.assignmentId ?? null,
    proof: proofOf(d.proof),
    evidencePhotos: Array.isArray(d.evidencePhotos) ? d.evidencePhotos : [],
    staff: personOf(storage, schoolId, d.staffId),
    supervisor: personOf(storage, schoolId, d.supervisorId),
    assignedBy: d.assignedById ? { id: d.assignedById, firstName: 'Admin', lastName: null, staffType: null } : null,
  };
}

export function assignmentView(storage: Storage, record: StoredRecord) {
  const d = record.data;
  return {
    ...d,
    id: record.id,
    isActive: d.isActive !== false,
    permissions: Array.isArray(d.permissions) ? d.permissions : [],
    proof: proofOf(d.proof),
    staff: personOf(storage, record.schoolId!, d.staffId),
    supervisor: personOf(storage, record.schoolId!, d.supervisorId),
  };
}

export function optionalText(value: unknown, what: string, max = 200): string | null {
  const text = typeof value === 'string' ? value.trim() : '';
  if (text.length > max) throw badInput(`${what} must be at most ${max} characters.`);
  return text || null;
}

function clockText(value: unknown, what: string): string | null {
  if (value == null || value === '') return null;
  const minutes = clockMinutes(String(value));
  if (minutes === null) throw badInput(`${what} must be a time such as 07:30.`);
  return `${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`;
}

export interface DutyFields {
  staff: string;
  title: string;
  description?: string | null;
  dutyType?: string | null;
  location?: string | null;
  startTime?: string | null;
  endTime?: string | null;
  supervisor?: string | null;
  proof?: Record<string, unknown> | null;
}

/** The checked fields a one-off and a weekly duty share; throws what the administrator must change. */
export function checkedFields(storage: Storage, schoolId: string, input: DutyFields, timesRequired: boolean) {
  const staff = staffMember(storage, schoolId, input.staff);
  if (!staff) throw notFound('No staff member of your school has that id.');
  const title = optionalText(input.title, 'The title');
  if (!title) throw badInput('Give the duty a title.');
  const dutyType = input.dutyType ? String(input.dutyType).toUpperCase() : 'GENERAL';
  if (!(DUTY_TYPES as readonly string[]).includes(dutyType)) {
    throw badInput(`The type must be one of ${DUTY_TYPES.join(', ')}.`);
  }
  const startTime = clockText(input.startTime, 'The start');
  const endTime = clockText(input.endTime, 'The end');
  if (timesRequired && (!startTime || !endTime)) throw badInput('A weekly duty needs a start and an end time.');
  if (startTime && endTime && endTime <= startTime) throw badInput('A duty must end after it starts.');
  const proof = proofOf(input.proof ?? { location: true });
  let supervisorId: string | null = null;
  if (input.supervisor) {
    const supervisor = staffMember(storage, schoolId, input.supervisor);
    if (!supervisor) throw notFound('No staff member of your school is that supervisor.');
    if (supervisor.id === staff.id) throw badInput('Someone else must supervise the duty.');
    supervisorId = supervisor.id;
  }
  if (proof.supervisorSignOff && !supervisorId) throw badInput('Choose a supervisor to sign it off.');
  return {
    staffId: staff.id,
    staffType: staff.collection === 'teachers' ? 'TEACHER' : 'NON_TEACHING_STAFF',
    title,
    description: optionalText(input.description, 'The description', MAX_TEXT),
    dutyType,
    location: optionalText(input.location, 'The location'),
    startTime,
    endTime,
    supervisorId,
    proof,
  };
}

export const postToken = () => randomBytes(18).toString('base64url');

export function datedDuty(
  schoolId: string,
  adminId: string,
  fields: ReturnType<typeof checkedFields>,
  dateKey: string,
) {
  return {
    ...fields,
    schoolId,
    school: { id: schoolId },
    date: midnightOf(dateKey),
    status: 'SCHEDULED',
    late: false,
    reviewVerdict: null,
    report: null,
    submittedAt: null,
    assignmentId: null as string | null,
    startEvidence: null,
    endEvidence: null,
    evidencePhotos: [],
    review: null,
    assignedById: adminId,
  };
}

export const saveDuty = (services: Services, schoolId: string, data: Record<string, unknown>, id?: string) =>
  saveDocument(services, { collection: STAFF_DUTIES, schoolId, id, data });

export function ownDuty(storage: Storage, identity: Identity, id: string): StoredRecord {
  const duty = liveRecord(storage, STAFF_DUTIES, identity.schoolId, id);
  if (!duty) throw notFound('Duty not found.');
  return duty;
}

export const byDate = (order: unknown) => (a: StoredRecord, b: StoredRecord) => {
  const diff =
    String(a.data.date ?? '').localeCompare(String(b.data.date ?? '')) ||
    String(a.data.startTime ?? '').localeCompare(String(b.data.startTime ?? ''));
  return order === 'ASC' ? diff : -diff;
};
