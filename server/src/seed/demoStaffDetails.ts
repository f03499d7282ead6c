import { DAY_MS } from '@qen/contract';
import { writeStaffEmailState } from '../features/people/staffEmail.js';
import type { Storage } from '../storage/db.js';

const BANKS = ['First Bank', 'Zenith Bank', 'Access Bank'];

/** Keys two of the demo teachers hold (neither signs in for the journeys of other screens). */
const PERMISSIONS: Readonly<Record<number, readonly string[]>> = {
  2: ['MANAGE_STUDENTS'],
  3: ['MONITOR_ATTENDANCE'],
};

/** The pay, bank and permission fields of the demo school's i-th teacher. */
export function demoTeacherDetails(i: number, firstName: string, lastName: string): Record<string, unknown> {
  return {
    salary: 180_000 + (i % 4) * 25_000,
    bankDetails: {
      accountName: `${firstName} ${lastName}`,
      accountNumber: String(2_034_000_000 + i * 1_117),
      bankName: BANKS[i % BANKS.length],
    },
    permissions: [...(PERMISSIONS[i] ?? [])],
  };
}

/** The first two demo teachers have confirmed their e-mail; the third was sent a link last week. */
export function seedDemoStaffEmails(storage: Storage, teachers: ReadonlyArray<{ id: string; email: string }>): void {
  const now = Date.now();
  teachers.slice(0, 2).forEach(({ id, email }, i) =>
    writeStaffEmailState(storage, id, {
      email,
      verified: true,
      verifiedAt: new Date(now - (40 + i * 9) * DAY_MS).toISOString(),
      lastSentAt: new Date(now - (41 + i * 9) * DAY_MS).toISOString(),
      tokenHash: null,
    }),
  );
  const waiting = teachers[2];
  if (waiting) {
    writeStaffEmailState(storage, waiting.id, {
      email: waiting.email,
      verified: false,
      verifiedAt: null,
      lastSentAt: new Date(now - 7 * DAY_MS).toISOString(),
      tokenHash: null,
    });
  }
}

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

/**
 * What the three demo non-teaching staff carry besides their profile: an emergency contact each,
 * equipment for the bursar and the guard, and the guard's driving licence, which runs out within
 * the month (he also drives the school bus).
 */
export function demoStaffExtras(i: number, now = Date.now()): Record<string, unknown> {
  const contacts = [
    { name: 'Folake Bakare', relationship: 'Spouse', phone: '08035550141', email: 'folake.bakare@example.com' },
    { name: 'Yusuf Oladipo', relationship: 'Brother', phone: '08035550142', email: null },
    { name: 'Grace Akpan', relationship: 'Spouse', phone: '08035550143', email: null },
  ];
  const since = new Date(now - 200 * DAY_MS).toISOString();
  const equipment: Record<number, Array<Record<string, unknown>>> = {
    0: [{ id: 'eq-demo-laptop-1', name: 'Office laptop', serialNumber: 'LT-2291-A', assignedDate: since }],
    2: [
      { id: 'eq-demo-radio-1', name: 'Two-way radio', serialNumber: 'RD-0417', assignedDate: since },
      { id: 'eq-demo-torch-1', name: 'Torch', serialNumber: null, assignedDate: since },
    ],
  };
  return {
    emergencyContact: contacts[i] ?? null,
    assignedEquipment: equipment[i] ?? [],
    license:
      i === 2
        ? { number: 'LAG-DRV-88213', type: 'Driving (Class C)', expiryDate: new Date(now + 20 * DAY_MS).toISOString() }
        : null,
  };
}

/** The bursar (the first demo staff member) supervises the other two, recorded on both sides. */
export function seedDemoSupervision(storage: Storage, schoolId: string, staffIds: readonly string[]): void {
  const [bursar, ...team] = staffIds;
  const update = (id: string, change: Record<string, unknown>) => {
    const record = storage.getRecord('non_teaching_staff', id);
    if (record) storage.saveDocument('non_teaching_staff', id, schoolId, { ...record.data, ...change });
  };
  update(bursar, { supervisorId: null, subordinateIds: [...team] });
  for (const id of team) update(id, { supervisorId: bursar, subordinateIds: [] });
}

/** Teaching aids of the first three demo teachers, each with a link to open. */
export function seedDemoTeachingAids(
  put: Put,
  teachers: ReadonlyArray<{ id: string; subjectId: string }>,
  now = Date.now(),
): void {
  const aids = [
    ['Fractions worksheet', 'WORKSHEET', 'https://resources.example.org/maths/fractions.pdf', true],
    ['Parts of speech slides', 'PRESENTATION', 'https://resources.example.org/english/parts-of-speech', false],
    ['Cell structure video', 'VIDEO', 'https://resources.example.org/science/cells', true],
  ] as const;
  teachers.slice(0, aids.length).forEach(({ id, subjectId }, i) => {
    const [title, type, fileUrl, isPublic] = aids[i];
    put('teaching_aids', {
      uploadedById: id,
      subjectId,
      title,
      type,
      fileUrl,
      isPublic,
      dateUploaded: new Date(now - (30 + i * 7) * DAY_MS).toISOString(),
      tags: [],
    });
  });
}

/**
 * A teacher taken off the staff last term: inactive, unable to sign in, without class, subjects
 * or lessons, and with their records kept.
 */
export const REMOVED_DEMO_TEACHER = {
  title: 'Mr',
  firstName: 'Kelechi',
  lastName: 'Nwosu',
  sex: 'MALE',
  email: 'kelechi.nwosu@demo.school',
} as const;
