import { ATHLETES_PER_HOUSE_DEFAULT } from '@qen/contract';
import type { SportsEventInput } from '../api/meetParts';
import type { SportsEvent } from '../api/sportsTypes';
import { toDateTimeInput } from './sportsFormat';

/** The event form as edited: every field as the form holds it. */
export interface SportsEventFormValue {
  name: string;
  category: string;
  gender: string;
  division: string;
  resultUnit: string;
  status: string;
  scheduledTime: string;
  maxParticipantsPerHouse: string;
  description: string;
}

/** The form of an event being edited, or of a new one: a boys' track race timed in seconds, 3 a house. */
export function eventFormOf(event: SportsEvent | null): SportsEventFormValue {
  return {
    name: event?.name ?? '',
    category: event?.category ?? 'TRACK',
    gender: event?.gender ?? 'MALE',
    division: event?.division ?? '',
    resultUnit: event?.resultUnit ?? 'TIME',
    status: event?.status ?? 'UPCOMING',
    scheduledTime: toDateTimeInput(event?.scheduledTime),
    maxParticipantsPerHouse: String(event?.maxParticipantsPerHouse ?? ATHLETES_PER_HOUSE_DEFAULT),
    description: event?.description ?? '',
  };
}

/** What the form sends; athletes per house left empty, 0 or not a number is sent as 3. */
export function eventInputOf(form: SportsEventFormValue): SportsEventInput {
  const perHouse = Number.parseInt(form.maxParticipantsPerHouse, 10);
  const time = form.scheduledTime ? new Date(form.scheduledTime) : null;
  return {
    name: form.name.trim(),
    category: form.category,
    gender: form.gender,
    division: form.division.trim(),
    resultUnit: form.resultUnit,
    status: form.status,
    scheduledTime: time && !Number.isNaN(time.getTime()) ? time.toISOString() : null,
    maxParticipantsPerHouse: Number.isFinite(perHouse) && perHouse > 0 ? perHouse : ATHLETES_PER_HOUSE_DEFAULT,
    description: form.description.trim(),
  };
}
