import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

/** The school's houses, one for every student in turn. */
export const DEMO_HOUSES = ['Red', 'Blue', 'Green', 'Yellow'] as const;

const ALUMNI: ReadonlyArray<[string, string, 'FEMALE' | 'MALE']> = [
  ['Amarachi', 'Okafor', 'FEMALE'],
  ['Babajide', 'Adeyemi', 'MALE'],
  ['Chiamaka', 'Eze', 'FEMALE'],
  ['Damilola', 'Ogunleye', 'MALE'],
  ['Efua', 'Mensah', 'FEMALE'],
  ['Folarin', 'Bakare', 'MALE'],
  ['Halima', 'Sani', 'FEMALE'],
  ['Ikenna', 'Nwosu', 'MALE'],
];

const CANDIDATES: ReadonlyArray<[string, string, 'FEMALE' | 'MALE']> = [
  ['Zainab', 'Lawal', 'FEMALE'],
  ['Tobenna', 'Igwe', 'MALE'],
];

/** Of the sections' students: which two are marked inactive (in SS 2 B, away from the first sections). */
const DEACTIVATED_SECTION = 9;
const DEACTIVATED_AT = [5, 6];

/**
 * Gives every student a house, marks two inactive, and adds last session's graduates: eight
 * students who left from the SS 3 sections when that session closed.
 */
export function seedDemoStudentRecords(
  storage: Storage,
  put: Put,
  place: {
    studentIds: string[];
    perSection: number;
    classSectionIds: string[];
    year: number;
    graduatedAt: string;
    graduatingSession: string;
  },
): { alumniIds: string[]; deactivatedIds: string[] } {
  const deactivatedIds = DEACTIVATED_AT.map((n) => place.studentIds[DEACTIVATED_SECTION * place.perSection + n]);
  place.studentIds.forEach((id, i) => {
    const record = storage.getRecord('students', id)!;
    const inactive = deactivatedIds.includes(id);
    put('students', { ...record.data, house: DEMO_HOUSES[i % DEMO_HOUSES.length], isActive: !inactive }, id);
  });
  const lastSections = place.classSectionIds.slice(-2);
  const alumniIds = ALUMNI.map(([firstName, lastName, sex], i) =>
    put('students', {
      firstName,
      lastName,
      sex,
      studentId: `DMC/${place.year - 6}/A${String(i + 1).padStart(2, '0')}`,
      dob: `${place.year - 18}-0${1 + (i % 9)}-1${i}`,
      classId: lastSections[i % lastSections.length],
      status: 'GRADUATED',
      isActive: false,
      yearAdmitted: place.year - 6,
      graduatedAt: place.graduatedAt,
      graduatingSession: place.graduatingSession,
      house: DEMO_HOUSES[i % DEMO_HOUSES.length],
      address: { street: `${10 + i} Allen Avenue`, city: 'Ikeja', state: 'Lagos' },
      guardians: [],
    }),
  );
  return { alumniIds, deactivatedIds };
}

/** Two candidates registered only to sit the entrance paper: no class, subjects or address yet. */
export function seedDemoCandidates(put: Put, place: { year: number; examTypeId: string }): string[] {
  return CANDIDATES.map(([firstName, lastName, sex], i) =>
    put('students', {
      firstName,
      lastName,
      sex,
      studentId: `DMC/${place.year + 1}/C${String(i + 1).padStart(2, '0')}`,
      dob: `${place.year - 10}-0${3 + i}-15`,
      status: 'ACTIVE',
      isActive: true,
      isExternalCandidate: true,
      externalExamType: place.examTypeId,
      house: DEMO_HOUSES[i % DEMO_HOUSES.length],
      yearAdmitted: place.year,
    }),
  );
}
