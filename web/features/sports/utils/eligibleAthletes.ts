import { ATHLETES_PER_HOUSE_DEFAULT } from '@qen/contract';
import type { SportsAthlete, SportsEvent } from '../api/sportsTypes';

/**
 * The meet's athletes who may still be entered in the event: not entered yet, of the event's gender
 * unless it is MIXED or OPEN, and of a house that has not filled its places (guests count against
 * no house).
 */
export function eligibleAthletes(
  event: Pick<SportsEvent, 'gender' | 'maxParticipantsPerHouse' | 'entries'>,
  athletes: readonly SportsAthlete[],
): SportsAthlete[] {
  const entered = new Set(event.entries.map((entry) => entry.athlete?.id));
  const limit = event.maxParticipantsPerHouse || ATHLETES_PER_HOUSE_DEFAULT;
  const perHouse = new Map<string, number>();
  for (const entry of event.entries) {
    const house = entry.athlete?.house?.id;
    if (house) perHouse.set(house, (perHouse.get(house) ?? 0) + 1);
  }
  const single = event.gender === 'MALE' || event.gender === 'FEMALE';
  return athletes.filter((athlete) => {
    if (entered.has(athlete.id)) return false;
    if (single && athlete.gender !== event.gender) return false;
    const house = athlete.house?.id;
    return !house || (perHouse.get(house) ?? 0) < limit;
  });
}
