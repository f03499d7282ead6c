import type { SportsAthlete } from '../api/sportsTypes';
import { HouseChip } from './HouseChip';

/** An athlete's house chip, or their guest school, or "Guest". */
export const AthleteHouse = ({ athlete }: { athlete?: SportsAthlete | null }) => (
  <HouseChip house={athlete?.house} guestSchool={athlete?.guestSchool} />
);

/** "#12 " before a name when the athlete has a bib. */
export const bibPrefix = (athlete?: SportsAthlete | null) => (athlete?.bibNumber ? `#${athlete.bibNumber} ` : '');
