/**
 * The values kept of the inputs that fill a meet: events, athletes, heats, lanes and results. A
 * refusal is a RangeError with the words the user sees (answered as BAD_USER_INPUT).
 */
import {
  ATHLETE_GENDER_KEYS,
  ATHLETE_NAME_MAX,
  ATHLETES_PER_HOUSE_DEFAULT,
  ATHLETES_PER_HOUSE_MAX,
  ATHLETES_PER_HOUSE_MIN,
  EVENT_CATEGORY_KEYS,
  EVENT_GENDER_KEYS,
  EVENT_STATUS_KEYS,
  GUEST_SCHOOL_MAX,
  HEAT_NAME_MAX,
  HEAT_STATUS_KEYS,
  LANE_MAX,
  LANE_MIN,
  RESULT_UNIT_KEYS,
  SPORTS_EVENT_DIVISION_MAX,
  SPORTS_EVENT_NAME_MAX,
  SPORTS_EVENT_NOTES_MAX,
} from '@qen/contract';
import { boundedText, timeOf } from './sportsInput.js';

export interface SportsEventInput {
  name?: string | null;
  category?: string | null;
  gender?: string | null;
  division?: string | null;
  resultUnit?: string | null;
  status?: string | null;
  scheduledTime?: string | null;
  maxParticipantsPerHouse?: number | null;
  description?: string | null;
}

export interface SportsAthleteInput {
  studentId?: string | null;
  firstName?: string | null;
  lastName?: string | null;
  gender?: string | null;
  houseId?: string | null;
  guestSchool?: string | null;
}

export interface SportsHeatInput {
  name?: string | null;
  status?: string | null;
}

const has = (input: object, key: string) => Object.prototype.hasOwnProperty.call(input, key);

function oneOf(value: unknown, keys: readonly string[], refusal: string): string {
  if (typeof value !== 'string' || !keys.includes(value)) throw new RangeError(refusal);
  return value;
}

/**
 * The stored fields an event input changes; a new event gets every field, with the form's starting
 * values for what is not sent.
 */
export function eventChanges(input: SportsEventInput, creating: boolean): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  const sent = (key: keyof SportsEventInput) => has(input, key) && input[key] !== undefined;
  if (creating || sent('name')) out.name = boundedText(input.name, SPORTS_EVENT_NAME_MAX, "event's name", true);
  if (creating || sent('category')) {
    out.category = oneOf(input.category ?? 'TRACK', EVENT_CATEGORY_KEYS, 'Choose the kind of event.');
  }
  if (creating || sent('gender')) {
    out.gender = oneOf(input.gender ?? 'MALE', EVENT_GENDER_KEYS, 'Choose who the event is for.');
  }
  if (creating || sent('division')) out.division = boundedText(input.division, SPORTS_EVENT_DIVISION_MAX, 'division');
  if (creating || sent('resultUnit')) {
    out.resultUnit = oneOf(input.resultUnit ?? 'TIME', RESULT_UNIT_KEYS, 'Choose what the results are measured in.');
  }
  if (creating || sent('status')) {
    out.status = oneOf(input.status ?? 'UPCOMING', EVENT_STATUS_KEYS, "Choose the event's status.");
  }
  if (creating || sent('scheduledTime')) out.scheduledTime = timeOf(input.scheduledTime, "event's time");
  if (creating || sent('maxParticipantsPerHouse')) {
    const limit = input.maxParticipantsPerHouse ?? ATHLETES_PER_HOUSE_DEFAULT;
    if (!Number.isInteger(limit) || limit < ATHLETES_PER_HOUSE_MIN || limit > ATHLETES_PER_HOUSE_MAX) {
      throw new RangeError(
        `Athletes per house is a whole number from ${ATHLETES_PER_HOUSE_MIN} to ${ATHLETES_PER_HOUSE_MAX}.`,
      );
    }
    out.maxParticipantsPerHouse = limit;
  }
  if (creating || sent('description'))
    out.description = boundedText(input.description, SPORTS_EVENT_NOTES_MAX, 'notes');
  return out;
}

/** An athlete's gender: a boy or a girl. */
export const athleteGender = (value: unknown) =>
  oneOf(value, ATHLETE_GENDER_KEYS, "Choose this student's gender.") as 'MALE' | 'FEMALE';

/** The names, gender and school of an athlete without a student record. */
export function guestFields(input: SportsAthleteInput) {
  return {
    firstName: boundedText(input.firstName, ATHLETE_NAME_MAX, 'first name', true)!,
    lastName: boundedText(input.lastName, ATHLETE_NAME_MAX, 'last name', true)!,
    gender: oneOf(input.gender, ATHLETE_GENDER_KEYS, "Choose the athlete's gender."),
    guestSchool: boundedText(input.guestSchool, GUEST_SCHOOL_MAX, 'invited school'),
  };
}

/** The stored fields a heat input changes; a new heat needs its name. */
export function heatChanges(input: SportsHeatInput, creating: boolean): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  if (creating || input.name != null) out.name = boundedText(input.name, HEAT_NAME_MAX, "heat's name", true);
  if (creating || input.status != null) {
    out.status = oneOf(input.status ?? 'UPCOMING', HEAT_STATUS_KEYS, "Choose the heat's status.");
  }
  return out;
}

/** A lane as stored: null for none, else a whole number from 1 to 99. */
export function laneOf(value: unknown): number | null {
  if (value == null) return null;
  if (typeof value !== 'number' || !Number.isInteger(value) || value < LANE_MIN || value > LANE_MAX) {
    throw new RangeError(`A lane is a whole number from ${LANE_MIN} to ${LANE_MAX}.`);
  }
  return value;
}

/** A finishing position: a whole number from 1 (first). */
export function positionOf(value: unknown, most: number): number {
  if (typeof value !== 'number' || !Number.isInteger(value) || value < 1 || value > most) {
    throw new RangeError(`A position is a whole number from 1 to ${most}.`);
  }
  return value;
}

/** A result's time, distance or score: none, or a number from 0. */
export function resultValueOf(value: unknown): number | null {
  if (value == null) return null;
  if (typeof value !== 'number' || !Number.isFinite(value) || value < 0 || value > 1_000_000) {
    throw new RangeError('A time, distance or score is a number from 0.');
  }
  return Math.round(value * 1000) / 1000;
}
