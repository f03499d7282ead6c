/** The meet's settings form: built from the server's meet, compared with it, and turned into what is sent. */
import { POINTS_TABLE_MAX_PLACES, POINTS_TABLE_MIN_PLACES } from '@qen/contract';
import type { SportsMeet, SportsMeetInput, SportsStanding } from '../api/sportsTypes';
import { dayToTime, toDateInput } from './sportsFormat';

export const NO_START_DAY = 'Choose the day the meet starts.';
export const END_BEFORE_START = "The meet can't end before it starts.";

/** The form's value: texts as the fields hold them, the points table as one text per place. */
export interface SportsMeetSettings {
  name: string;
  description: string;
  status: string;
  startDate: string;
  endDate: string;
  venue: string;
  coverImage: string;
  programme: string;
  pointsTable: string[];
  countsTowardHouseCup: boolean;
  isPublic: boolean;
}

export function settingsOf(meet: SportsMeet): SportsMeetSettings {
  return {
    name: meet.name ?? '',
    description: meet.description ?? '',
    status: meet.status ?? 'UPCOMING',
    startDate: toDateInput(meet.startDate),
    endDate: toDateInput(meet.endDate),
    venue: meet.venue ?? '',
    coverImage: meet.coverImage ?? '',
    programme: meet.programme ?? '',
    pointsTable: (meet.pointsTable ?? []).map(String),
    countsTowardHouseCup: !!meet.countsTowardHouseCup,
    isPublic: !!meet.isPublic,
  };
}

/** Whether the form differs from the server's meet. */
export const settingsChanged = (form: SportsMeetSettings, meet: SportsMeet) =>
  JSON.stringify(form) !== JSON.stringify(settingsOf(meet));

/** Why the dates cannot be sent, or null. */
export function datesProblem(startDate: string, endDate: string): string | null {
  if (!startDate) return NO_START_DAY;
  if (endDate && endDate < startDate) return END_BEFORE_START;
  return null;
}

/** What "Save changes" sends: each place as a number, a cleared place as 0, no end day as null. */
export function settingsInput(form: SportsMeetSettings): SportsMeetInput {
  return {
    name: form.name.trim(),
    description: form.description,
    status: form.status,
    startDate: dayToTime(form.startDate),
    endDate: dayToTime(form.endDate),
    venue: form.venue.trim(),
    coverImage: form.coverImage,
    programme: form.programme,
    pointsTable: form.pointsTable.map((place) => Number(place) || 0),
    countsTowardHouseCup: form.countsTowardHouseCup,
    isPublic: form.isPublic,
  };
}

/** What a points field keeps of what was typed: its digits. */
export const digitsOnly = (typed: string) => typed.replace(/\D/g, '');

export const canAddPlace = (table: readonly string[]) => table.length < POINTS_TABLE_MAX_PLACES;
export const canRemovePlace = (table: readonly string[]) => table.length > POINTS_TABLE_MIN_PLACES;

/** The table with one more place, worth nothing until typed; unchanged at twelve places. */
export const withPlaceAdded = (table: readonly string[]) => (canAddPlace(table) ? [...table, '0'] : [...table]);

/** The table without its last place; unchanged at one place. */
export const withLastPlaceRemoved = (table: readonly string[]) =>
  canRemovePlace(table) ? table.slice(0, -1) : [...table];

/** The first house in the standings with any points, or null while nobody has scored. */
export const leadingStanding = (standings: readonly SportsStanding[]): SportsStanding | null =>
  standings.find((standing) => standing.totalPoints > 0) ?? null;
