/**
 * The demo school's welfare desks: eight visits to the sick bay over the last month (students of
 * the junior classes and one member of staff; one student sent home with the guardian told),
 * recorded by the teacher who keeps the sick bay, and six support requests from open to done and
 * one cancelled. Who keeps which desk: the sick bay a teacher (MANAGE_HEALTH), general support,
 * the transport desk and the laboratory desk the demo staff account.
 */
import type { Storage } from '../storage/db.js';
import { schoolStaff, schoolStudent } from '../shared/schoolMember.js';
import { grantDemoPermission } from './demoPermissions.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

const HOUR_MS = 3_600_000;
const DAY_MS = 24 * HOUR_MS;

export interface DemoWelfarePlace {
  schoolId: string;
  today: Date;
  /** The teacher who keeps the sick bay. */
  nurseTeacherId: string;
  /** The staff member who keeps general support, transport and the laboratory. */
  deskStaffId: string;
  /** Students who came to the sick bay, oldest visit first (seven are used). */
  studentIds: readonly string[];
  /** The member of staff who came in once, and who the repairs go to. */
  otherStaffId: string;
}

/** [patient (student index, or -1 for the member of staff), days ago, hour, complaint, °C, treatment, medication, outcome, guardian told] */
const VISITS: ReadonlyArray<
  readonly [number, number, number, string, number | null, string, string | null, string, boolean]
> = [
  [
    0,
    27,
    10,
    'Headache after the morning assembly',
    36.9,
    'Rested in the sick bay with water',
    'Paracetamol 500 mg',
    'RETURNED_TO_CLASS',
    false,
  ],
  [
    1,
    23,
    12,
    'Grazed knee from a fall on the football pitch',
    null,
    'Wound cleaned and dressed',
    null,
    'RETURNED_TO_CLASS',
    false,
  ],
  [-1, 19, 9, 'Dizziness and a sore throat', 37.6, 'Rested for an hour', 'Lozenges', 'RESTING', false],
  [
    2,
    14,
    11,
    'Fever and chills',
    38.7,
    'Sponged down, kept lying down until collected',
    'Paracetamol 500 mg',
    'SENT_HOME',
    true,
  ],
  [3, 10, 13, 'Stomach ache after lunch', 37.1, 'Rested, warm water', null, 'RETURNED_TO_CLASS', false],
  [
    4,
    6,
    9,
    'Asthma symptoms during PE',
    37.0,
    'Used own inhaler, breathing checked',
    'Salbutamol inhaler (own)',
    'REFERRED',
    true,
  ],
  [5, 3, 14, 'Nosebleed in class', null, 'Pressure applied, sat upright', null, 'RETURNED_TO_CLASS', false],
  [6, 1, 10, 'Toothache', 36.8, 'Cold compress', null, 'OTHER', false],
];

/** [title, category, priority, location, asked for by, status, assigned (true: the staff member), days ago, resolution] */
const REQUESTS: ReadonlyArray<
  readonly [string, string, string, string, string, string, boolean, number, string | null]
> = [
  [
    'Fix the leaking tap in the girls’ toilets',
    'REPAIRS',
    'HIGH',
    'Junior block toilets',
    'The matron',
    'OPEN',
    false,
    1,
    null,
  ],
  ['Projector cables for the ICT room', 'SUPPLIES', 'NORMAL', 'ICT room', 'Mrs Adebayo', 'OPEN', true, 2, null],
  [
    'Set up chairs for the PTA meeting',
    'EVENT_SETUP',
    'URGENT',
    'School hall',
    'The principal’s office',
    'IN_PROGRESS',
    true,
    3,
    null,
  ],
  [
    'Replace the broken window pane in JSS 2 A',
    'REPAIRS',
    'NORMAL',
    'JSS 2 A classroom',
    'JSS 2 A class teacher',
    'DONE',
    true,
    9,
    'Pane replaced by the glazier; the frame was sound.',
  ],
  [
    'Collect printed exam papers from the printer',
    'ERRAND',
    'HIGH',
    'Allen Avenue print shop',
    'Exams office',
    'DONE',
    true,
    12,
    'Collected and locked in the exams office.',
  ],
  [
    'Deep clean of the science laboratory',
    'CLEANING',
    'LOW',
    'Science laboratory',
    'Mr Ibrahim',
    'CANCELLED',
    false,
    16,
    'Done by the contractor during the half-term break instead.',
  ],
];

/** Seeds the welfare records and hands out the desks' keys. */
export function seedDemoWelfare(storage: Storage, put: Put, place: DemoWelfarePlace): void {
  const { schoolId, today, nurseTeacherId, deskStaffId, studentIds, otherStaffId } = place;
  const school = { id: schoolId };
  const midnight = Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), today.getUTCDate());
  const at = (daysAgo: number, hour: number) => new Date(midnight - daysAgo * DAY_MS + hour * HOUR_MS).toISOString();
  const nurse = storage.getRecord('teachers', nurseTeacherId)?.data ?? {};
  const nurseName = [nurse.title, nurse.firstName, nurse.lastName].filter(Boolean).join(' ');
  const helper = schoolStaff(storage, schoolId, otherStaffId);
  const schoolName = String(storage.getRecord('schools', schoolId)?.data.name ?? 'The administrator');

  for (const [who, daysAgo, hour, complaint, temperature, treatment, medication, outcome, told] of VISITS) {
    const person =
      who < 0 ? schoolStaff(storage, schoolId, otherStaffId) : schoolStudent(storage, schoolId, studentIds[who]);
    if (!person) continue;
    put('health_visits', {
      school,
      patientType: person.kind,
      patientId: person.id,
      patientName: person.name,
      classLabel: person.kind === 'STUDENT' ? person.detail : null,
      visitedAt: at(daysAgo, hour),
      complaint,
      temperature,
      treatment,
      medication,
      outcome,
      guardianNotified: told,
      notes: outcome === 'SENT_HOME' ? '<p>Mother collected her at 12:40 and will keep her home tomorrow.</p>' : null,
      recordedByName: nurseName,
      recordedBy: { id: nurseTeacherId, role: 'teacher' },
      createdAt: at(daysAgo, hour),
    });
  }

  for (const [title, category, priority, location, requestedFor, status, assigned, daysAgo, resolution] of REQUESTS) {
    const ended = status === 'DONE' || status === 'CANCELLED';
    put('support_requests', {
      school,
      title,
      description: `<p>${title}.</p>`,
      category,
      priority,
      location,
      requestedFor,
      status,
      assignedTo:
        assigned && helper ? { id: helper.id, kind: helper.kind, name: helper.name, detail: helper.detail } : null,
      resolution,
      resolvedAt: ended ? at(daysAgo - 1, 15) : null,
      loggedByName: schoolName,
      loggedBy: { id: schoolId, role: 'admin' },
      createdAt: at(daysAgo, 8),
    });
  }

  grantDemoPermission(storage, nurseTeacherId, 'MANAGE_HEALTH');
  for (const key of ['GENERAL_SUPPORT', 'MANAGE_TRANSPORT', 'MANAGE_LABORATORY'])
    grantDemoPermission(storage, deskStaffId, key);
}
