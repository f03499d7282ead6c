import { TEACHER_CHECKIN_METHODS, type TeacherCheckInMethod } from '@qen/contract';

export interface TeacherAttendancePolicy {
  methods: TeacherCheckInMethod[];
  require: 'ALL' | 'ANY';
  graceMinutes: number;
  checkInOpensMinutesBefore: number;
  requireRepConfirmation: boolean;
}

export const DEFAULT_TIMEZONE = 'Africa/Lagos';

export const DEFAULT_TEACHER_POLICY: TeacherAttendancePolicy = {
  methods: [],
  require: 'ALL',
  graceMinutes: 10,
  checkInOpensMinutesBefore: 5,
  requireRepConfirmation: false,
};

/** The proofs a school can ask of a teacher, in the order they are offered, with what each means. */
export const TEACHER_CHECKIN_PROOFS: ReadonlyArray<{ key: TeacherCheckInMethod; label: string; explanation: string }> =
  [
    {
      key: 'GEOFENCE_DEVICE',
      label: 'On the school grounds, from their own phone',
      explanation:
        "The phone's location must be inside the school's radius, not faked, and it must be the one phone registered to the teacher. A new phone needs your approval.",
    },
    {
      key: 'QR',
      label: 'Scan the printed classroom code',
      explanation:
        "Print each classroom's code from its class page and put it on the wall. Easy to photograph and share, so combine it with the one above.",
    },
    {
      key: 'CLASS_DEVICE_CODE',
      label: 'Scan the code on a classroom screen',
      explanation:
        'A screen in the classroom shows a code that changes every 30 seconds, so a photo of it is useless elsewhere. Set a screen up from the class page.',
    },
    {
      key: 'CLASS_REP',
      label: 'Class rep confirms',
      explanation:
        'The class\'s reps answer in the student app whether each teacher came. Independent of the teacher; a "didn\'t come" on a checked-in lesson alerts you.',
    },
  ];

/** Zones offered where the platform lists none. */
export const FALLBACK_TIMEZONES = [
  'Africa/Lagos',
  'Africa/Accra',
  'Africa/Nairobi',
  'Africa/Johannesburg',
  'Africa/Cairo',
  'UTC',
] as const;

/** The platform's list of time zones, or null where it has none. */
export function platformTimeZones(): readonly string[] | null {
  const supported = (Intl as { supportedValuesOf?: (key: string) => string[] }).supportedValuesOf;
  try {
    const zones = supported?.('timeZone');
    return zones && zones.length ? zones : null;
  } catch {
    return null;
  }
}

/** The zones to offer: the platform's (or the fallback list), with a stored zone missing from it first. */
export function timeZoneOptions(stored: string | null | undefined, platform: readonly string[] | null): string[] {
  const zones = [...(platform ?? FALLBACK_TIMEZONES)];
  return stored && !zones.includes(stored) ? [stored, ...zones] : zones;
}

/** A location counts only with both coordinates set and not zero. */
export function hasSchoolLocation(location: { latitude?: unknown; longitude?: unknown } | null | undefined): boolean {
  const { latitude, longitude } = location ?? {};
  return typeof latitude === 'number' && typeof longitude === 'number' && latitude !== 0 && longitude !== 0;
}

/** "All or any" is a question only with more than one proof the teacher gives (a rep's answer is not one). */
export const offersRequireChoice = (methods: readonly string[]): boolean =>
  methods.filter((m) => m !== 'CLASS_REP').length > 1;

/** The rep tick box only makes sense while reps confirm. */
export const offersRepConfirmation = (methods: readonly string[]): boolean => methods.includes('CLASS_REP');

/** The form's policy: the stored one over the defaults, unknown proofs dropped. */
export function policyForm(stored: Partial<Record<keyof TeacherAttendancePolicy, unknown>> | null | undefined) {
  const given = stored ?? {};
  const number = (value: unknown, fallback: number) =>
    typeof value === 'number' && Number.isFinite(value) ? value : fallback;
  return {
    methods: TEACHER_CHECKIN_METHODS.filter((m) => Array.isArray(given.methods) && given.methods.includes(m)),
    require: given.require === 'ANY' ? 'ANY' : 'ALL',
    graceMinutes: number(given.graceMinutes, DEFAULT_TEACHER_POLICY.graceMinutes),
    checkInOpensMinutesBefore: number(
      given.checkInOpensMinutesBefore,
      DEFAULT_TEACHER_POLICY.checkInOpensMinutesBefore,
    ),
    requireRepConfirmation: given.requireRepConfirmation === true,
  } satisfies TeacherAttendancePolicy;
}

/** The policy with a proof ticked or unticked, kept in the offered order. */
export function toggleMethod(methods: readonly TeacherCheckInMethod[], key: TeacherCheckInMethod, on: boolean) {
  return TEACHER_CHECKIN_METHODS.filter((m) => (m === key ? on : methods.includes(m)));
}

/** Whether a proof can be ticked: the grounds check needs the school's location. */
export const proofAvailable = (key: TeacherCheckInMethod, schoolHasLocation: boolean): boolean =>
  key !== 'GEOFENCE_DEVICE' || schoolHasLocation;

/** A proof's explanation, led by what is missing when it cannot be ticked. */
export function proofExplanation(key: TeacherCheckInMethod, schoolHasLocation: boolean): string {
  const { explanation } = TEACHER_CHECKIN_PROOFS.find((p) => p.key === key)!;
  return proofAvailable(key, schoolHasLocation)
    ? explanation
    : `Set the school's location under Attendance Settings first. ${explanation}`;
}
