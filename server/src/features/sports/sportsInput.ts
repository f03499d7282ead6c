/**
 * The values a meet keeps of a `SportsMeetInput`. Only the keys sent are changed; each is checked
 * here and a refusal is a RangeError with the words the user sees (answered as BAD_USER_INPUT).
 */
import {
  INVITED_SCHOOL_ABBREVIATION_MAX,
  INVITED_SCHOOL_NAME_MAX,
  INVITED_SCHOOLS_MAX,
  MEET_STATUS_KEYS,
  POINTS_PER_PLACE_MAX,
  POINTS_TABLE_MAX_PLACES,
  POINTS_TABLE_MIN_PLACES,
  SCHOOL_HOUSE_MOTTO_MAX,
  SCHOOL_HOUSE_NAME_MAX,
  SPORTS_MEET_DESCRIPTION_MAX,
  SPORTS_MEET_NAME_MAX,
  SPORTS_MEET_VENUE_MAX,
  SPORTS_PROGRAMME_MAX,
} from '@qen/contract';
import { sanitizeRichText } from '../memory/index.js';

export interface SportsMeetInput {
  name?: string | null;
  description?: string | null;
  status?: string | null;
  startDate?: string | null;
  endDate?: string | null;
  venue?: string | null;
  coverImage?: string | null;
  programme?: string | null;
  pointsTable?: number[] | null;
  countsTowardHouseCup?: boolean | null;
  isPublic?: boolean | null;
  houses?: string[] | null;
  invitedSchools?: Array<{ name?: string | null; abbreviation?: string | null }> | null;
}

const has = (input: object, key: string) => Object.prototype.hasOwnProperty.call(input, key);

export function boundedText(value: unknown, max: number, what: string, required = false): string | null {
  const trimmed = typeof value === 'string' ? value.trim() : '';
  if (required && !trimmed) throw new RangeError(`Give the ${what}.`);
  if (trimmed.length > max) throw new RangeError(`The ${what} may be at most ${max} characters.`);
  return trimmed || null;
}

/** The ISO time of a date text, or null for none; a text that is no date is refused. */
export function timeOf(value: unknown, what: string): string | null {
  if (value == null || value === '') return null;
  const ms = typeof value === 'string' ? Date.parse(value) : NaN;
  if (!Number.isFinite(ms)) throw new RangeError(`The ${what} is not a date.`);
  return new Date(ms).toISOString();
}

/** A picture address the page can show: a web address or one of this server's paths. */
function coverOf(value: unknown): string | null {
  if (value == null || value === '') return null;
  const link = typeof value === 'string' ? value.trim() : '';
  if (!/^(https?:\/\/|\/(?!\/))[^\s"'<>\\]+$/i.test(link) || link.length > 1000) {
    throw new RangeError('The cover photo must be a picture address.');
  }
  return link;
}

/** A points table: 1 to 12 places, each worth a whole number of points from 0. */
export function pointsTableOf(value: unknown): number[] {
  if (!Array.isArray(value) || value.length < POINTS_TABLE_MIN_PLACES || value.length > POINTS_TABLE_MAX_PLACES) {
    throw new RangeError(`The points table needs ${POINTS_TABLE_MIN_PLACES} to ${POINTS_TABLE_MAX_PLACES} places.`);
  }
  for (const points of value) {
    if (!Number.isInteger(points) || points < 0 || points > POINTS_PER_PLACE_MAX) {
      throw new RangeError(`Each place is worth a whole number of points from 0 to ${POINTS_PER_PLACE_MAX}.`);
    }
  }
  return value as number[];
}

function invitedSchoolsOf(value: unknown) {
  if (value == null) return [];
  if (!Array.isArray(value) || value.length > INVITED_SCHOOLS_MAX) {
    throw new RangeError(`A meet may invite at most ${INVITED_SCHOOLS_MAX} schools.`);
  }
  return value.map((school: { name?: unknown; abbreviation?: unknown }) => ({
    name: boundedText(school?.name, INVITED_SCHOOL_NAME_MAX, "invited school's name", true)!,
    abbreviation: boundedText(school?.abbreviation, INVITED_SCHOOL_ABBREVIATION_MAX, "school's short name"),
  }));
}

/**
 * The stored fields the input changes, houses apart (they need the school's records). `current` is
 * the meet as stored, so an end date is checked against the start it will have.
 */
export function meetChanges(input: SportsMeetInput, current: Record<string, unknown> | null): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  const creating = current === null;
  if (creating || has(input, 'name')) out.name = boundedText(input.name, SPORTS_MEET_NAME_MAX, "meet's name", true);
  if (has(input, 'description')) {
    out.description = boundedText(input.description, SPORTS_MEET_DESCRIPTION_MAX, 'short description');
  }
  if (has(input, 'status')) {
    if (!(MEET_STATUS_KEYS as readonly unknown[]).includes(input.status)) throw new RangeError('Choose a status.');
    out.status = input.status;
  }
  if (creating || has(input, 'startDate')) {
    out.startDate = timeOf(input.startDate, 'start date');
    if (!out.startDate) throw new RangeError('Choose the day the meet starts.');
  }
  if (has(input, 'endDate')) out.endDate = timeOf(input.endDate, 'end date');
  const start = (out.startDate ?? current?.startDate) as string | undefined;
  const end = (has(out, 'endDate') ? out.endDate : current?.endDate) as string | null | undefined;
  if (start && end && Date.parse(end) < Date.parse(start)) throw new RangeError("The meet can't end before it starts.");
  if (has(input, 'venue')) out.venue = boundedText(input.venue, SPORTS_MEET_VENUE_MAX, 'venue');
  if (has(input, 'coverImage')) out.coverImage = coverOf(input.coverImage);
  if (has(input, 'programme')) {
    const programme = sanitizeRichText(typeof input.programme === 'string' ? input.programme : '');
    if (programme.length > SPORTS_PROGRAMME_MAX) throw new RangeError('The programme is too long.');
    out.programme = programme;
  }
  if (has(input, 'pointsTable') && input.pointsTable != null) out.pointsTable = pointsTableOf(input.pointsTable);
  if (has(input, 'countsTowardHouseCup') && input.countsTowardHouseCup != null) {
    out.countsTowardHouseCup = input.countsTowardHouseCup === true;
  }
  if (has(input, 'isPublic') && input.isPublic != null) out.isPublic = input.isPublic === true;
  if (has(input, 'invitedSchools')) out.invitedSchools = invitedSchoolsOf(input.invitedSchools);
  return out;
}

/** A new house's fields: a name of 1 to 40 characters, a #RRGGBB colour, an optional motto. */
export function houseFields(input: { name?: unknown; color?: unknown; motto?: unknown }) {
  const name = boundedText(input.name, SCHOOL_HOUSE_NAME_MAX, "house's name", true)!;
  const color = typeof input.color === 'string' && input.color.trim() ? input.color.trim() : null;
  if (color && !/^#[0-9a-f]{6}$/i.test(color)) throw new RangeError('A house colour is written like #3B82F6.');
  const motto = boundedText(input.motto, SCHOOL_HOUSE_MOTTO_MAX, "house's motto");
  return { name, color: color?.toUpperCase() ?? null, motto };
}
