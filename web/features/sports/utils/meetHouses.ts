import type { SchoolHouse, SportsMeet } from '../api/sportsTypes';

/** The preset swatches of a new house, in order; the first is chosen at first. */
export const HOUSE_COLOURS = ['#EF4444', '#3B82F6', '#22C55E', '#EAB308', '#A855F7', '#F97316', '#14B8A6', '#EC4899'];

export interface HouseRow {
  house: SchoolHouse;
  inMeet: boolean;
  /** The meet's athletes of the house. */
  athletes: number;
  /** The house's points in the meet, 0 without a standing. */
  points: number;
}

/**
 * The houses table: the school's houses, then the meet's houses the school no longer has (a meet keeps
 * the houses it was run with).
 */
export function houseRows(schoolHouses: readonly SchoolHouse[], meet: SportsMeet): HouseRow[] {
  const inMeet = new Set(meet.houses.map((house) => house.id));
  const known = new Set(schoolHouses.map((house) => house.id));
  const gone = meet.houses.filter((house) => !known.has(house.id));
  return [...schoolHouses, ...gone].map((house) => ({
    house,
    inMeet: inMeet.has(house.id),
    athletes: meet.athletes.filter((athlete) => athlete.house?.id === house.id).length,
    points: meet.standings.find((standing) => standing.house.id === house.id)?.totalPoints ?? 0,
  }));
}
