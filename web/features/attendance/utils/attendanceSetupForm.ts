/** The school's attendance rules as the set-up step edits them, and the defaults it starts from. */

export interface StudentAttendanceRules {
  markLateAfter: string;
  markAbsentAfter: string;
  closeTime: string;
  maxAbsentDays: number;
  [field: string]: unknown;
}

export interface StaffAttendanceRules extends StudentAttendanceRules {
  enabled: boolean;
  geofencingEnabled: boolean;
  radiusMeters: number;
}

export interface SchoolLocation {
  latitude: number | null;
  longitude: number | null;
}

export interface AttendanceSetupForm {
  markAttendanceSettings: StudentAttendanceRules;
  staffAttendanceSettings: StaffAttendanceRules;
  location: SchoolLocation | null;
}

export const STUDENT_RULE_DEFAULTS: StudentAttendanceRules = {
  markLateAfter: '8:00 AM',
  markAbsentAfter: '10:00 AM',
  closeTime: '3:00 PM',
  maxAbsentDays: 10,
};

export const STAFF_RULE_DEFAULTS: StaffAttendanceRules = {
  markLateAfter: '7:40 AM',
  markAbsentAfter: '10:00 AM',
  closeTime: '3:00 PM',
  maxAbsentDays: 10,
  enabled: false,
  geofencingEnabled: false,
  radiusMeters: 100,
};

const objectOf = (value: unknown): Record<string, unknown> =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};

/** A stored set of rules over the defaults, without Apollo's type names and without empty values. */
function overlay<T extends Record<string, unknown>>(defaults: T, stored: unknown): T {
  const copy = structuredClone(objectOf(stored));
  delete copy.__typename;
  for (const [field, value] of Object.entries(copy)) if (value === null || value === undefined) delete copy[field];
  return { ...defaults, ...copy };
}

/** The form a school starts the step with: the defaults under its stored rules, and its location when complete. */
export function attendanceSetupForm(school: Record<string, unknown> | null | undefined): AttendanceSetupForm {
  const location = objectOf(school?.location);
  const complete = typeof location.latitude === 'number' && typeof location.longitude === 'number';
  return {
    markAttendanceSettings: overlay(STUDENT_RULE_DEFAULTS, school?.markAttendanceSettings),
    staffAttendanceSettings: overlay(STAFF_RULE_DEFAULTS, school?.staffAttendanceSettings),
    location: complete ? { latitude: location.latitude as number, longitude: location.longitude as number } : null,
  };
}

/** A number field's text as the number stored (an empty or unreadable field keeps the default). */
export function numberField(text: string, fallback: number): number {
  const value = Number(text);
  return text.trim() !== '' && Number.isFinite(value) ? value : fallback;
}
