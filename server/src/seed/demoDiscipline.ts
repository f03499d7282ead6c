import { DEMO_HOUSES } from './demoStudents.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

/** Each house's colour, motto and the house points it has so far this session. */
const HOUSE_DETAILS: Readonly<Record<(typeof DEMO_HOUSES)[number], [string, string, number]>> = {
  Red: ['#d32f2f', 'Courage in all things', 120],
  Blue: ['#1976d2', 'Steady and true', 135],
  Green: ['#388e3c', 'Grow together', 110],
  Yellow: ['#fbc02d', 'Shine by example', 95],
};

/** [title, category, severity, status, days before today, description, action taken, resolution]. */
const INCIDENTS: ReadonlyArray<[string, string, string, string, number, string, string | null, string | null]> = [
  [
    'Late to assembly three times',
    'ATTENDANCE',
    'MINOR',
    'OPEN',
    2,
    'Arrived after the bell three days running.',
    null,
    null,
  ],
  [
    'Uniform not worn properly',
    'UNIFORM_APPEARANCE',
    'MINOR',
    'OPEN',
    4,
    'Came in without the school tie.',
    'Verbal warning',
    null,
  ],
  [
    'Copied a classmate’s homework',
    'ACADEMIC_INTEGRITY',
    'MODERATE',
    'OPEN',
    6,
    'Two identical answer sheets in Mathematics.',
    'Homework to be redone',
    null,
  ],
  [
    'Rude to a prefect',
    'CONDUCT',
    'MODERATE',
    'RESOLVED',
    9,
    'Shouted at the duty prefect at lunch.',
    'Apology letter',
    'Apologised in front of the class.',
  ],
  [
    'Broke a laboratory beaker',
    'PROPERTY_DAMAGE',
    'MINOR',
    'OPEN',
    11,
    'Careless handling during practical.',
    null,
    null,
  ],
  [
    'Teasing a younger student',
    'BULLYING',
    'MAJOR',
    'ESCALATED',
    13,
    'Repeated name-calling reported by two students.',
    'Parents invited for a meeting',
    null,
  ],
  [
    'Fighting at break',
    'CONDUCT',
    'MAJOR',
    'OPEN',
    15,
    'A fight near the canteen; both students separated.',
    'Detention for a week',
    null,
  ],
  [
    'Left school without permission',
    'ATTENDANCE',
    'SEVERE',
    'OPEN',
    18,
    'Seen leaving through the back gate before closing.',
    'Suspension under review',
    null,
  ],
];

/**
 * The school's four houses with their points, student points settings with house points taken off
 * for disciplinary records, and eight incidents of this term in JSS 1 to JSS 3, from minor to
 * severe: two acknowledged by the administrator, one resolved.
 */
export function seedDemoDiscipline(
  put: Put,
  options: {
    schoolId: string;
    schoolName: string;
    termId: string;
    sessionId: string;
    /** The term's first day, YYYY-MM-DD. */
    termStart: string;
    today: Date;
    /** Students of JSS 1 to JSS 3, in section order; the incidents are spread across them. */
    studentIds: string[];
  },
): string[] {
  for (const name of DEMO_HOUSES) {
    const [color, motto, housePoints] = HOUSE_DETAILS[name];
    put('school_houses', { name, color, motto, housePoints });
  }
  put(
    'gamification_settings',
    { enabled: true, disciplinaryHousePointsEnabled: true, updatedAt: options.today.toISOString() },
    options.schoolId,
  );
  const { studentIds } = options;
  const earliest = Date.parse(`${options.termStart}T00:00:00Z`);
  const midnight = Date.UTC(options.today.getUTCFullYear(), options.today.getUTCMonth(), options.today.getUTCDate());
  return INCIDENTS.map(([title, category, severity, status, daysAgo, description, actionTaken, resolution], i) => {
    const date = new Date(Math.max(earliest, midnight - daysAgo * 86_400_000)).toISOString();
    const acknowledged = i === 2 || i === 5;
    return put('disciplinary_records', {
      studentId: studentIds[Math.floor((i * studentIds.length) / INCIDENTS.length) + 1],
      termId: options.termId,
      sessionId: options.sessionId,
      date,
      title,
      category,
      severity,
      status,
      description,
      actionTaken,
      resolution,
      witnesses: i % 3 === 0 ? ['Mr. Okon', 'Prefect Ada'] : [],
      parentNotified: severity === 'MAJOR' || severity === 'SEVERE',
      reportedBy: { id: options.schoolId, model: 'School' },
      acknowledgments: acknowledged
        ? [{ role: 'ADMIN', name: options.schoolName, at: new Date(midnight).toISOString(), note: null }]
        : [],
    });
  });
}
