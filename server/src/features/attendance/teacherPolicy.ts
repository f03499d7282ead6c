import {
  CHECK_IN_OPENS_MINUTES_MAX,
  GRACE_MINUTES_MAX,
  TEACHER_CHECKIN_METHODS,
  type TeacherCheckInMethod,
} from '@qen/contract';
import { badInput } from '../../graphql/errors.js';

export interface TeacherAttendancePolicy {
  methods: TeacherCheckInMethod[];
  require: 'ALL' | 'ANY';
  graceMinutes: number;
  checkInOpensMinutesBefore: number;
  requireRepConfirmation: boolean;
}

function minutes(value: unknown, name: string, max: number): number {
  if (!Number.isInteger(value) || (value as number) < 0 || (value as number) > max) {
    throw badInput(`${name} must be a whole number of minutes from 0 to ${max}.`);
  }
  return value as number;
}

/** A policy as stored: known proofs only, each once, in the offered order; minutes within their bounds. */
export function teacherPolicy(input: unknown): TeacherAttendancePolicy {
  if (!input || typeof input !== 'object' || Array.isArray(input))
    throw badInput('teacherAttendancePolicy must be an object.');
  const given = input as Record<string, unknown>;
  const methods = Array.isArray(given.methods) ? given.methods : [];
  const unknown = methods.filter((m) => !(TEACHER_CHECKIN_METHODS as readonly unknown[]).includes(m));
  if (unknown.length) throw badInput(`Unknown check-in proof: ${unknown.map(String).join(', ').slice(0, 80)}.`);
  if (given.require !== 'ALL' && given.require !== 'ANY') throw badInput('require must be ALL or ANY.');
  return {
    methods: TEACHER_CHECKIN_METHODS.filter((m) => methods.includes(m)),
    require: given.require,
    graceMinutes: minutes(given.graceMinutes, 'The grace period', GRACE_MINUTES_MAX),
    checkInOpensMinutesBefore: minutes(given.checkInOpensMinutesBefore, 'Check-in opening', CHECK_IN_OPENS_MINUTES_MAX),
    requireRepConfirmation: given.requireRepConfirmation === true,
  };
}

/** An IANA time-zone name this server's clock knows. */
export function timeZone(value: unknown): string {
  if (typeof value !== 'string' || !value) throw badInput('A time zone is needed.');
  try {
    new Intl.DateTimeFormat('en', { timeZone: value });
  } catch {
    throw badInput(`Unknown time zone ${value.slice(0, 60)}.`);
  }
  return value;
}

/** The teacher attendance fields an `attendanceSettingsUpdate` input changes. */
export function teacherAttendanceChanges(input: Record<string, unknown>): Record<string, unknown> {
  return {
    ...(input.timezone != null ? { timezone: timeZone(input.timezone) } : {}),
    ...(input.teacherAttendancePolicy != null
      ? { teacherAttendancePolicy: teacherPolicy(input.teacherAttendancePolicy) }
      : {}),
  };
}
