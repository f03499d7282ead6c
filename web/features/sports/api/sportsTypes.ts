/** The records of a sports meet as the server answers them. */

export interface SchoolHouse {
  id: string;
  name: string;
  color?: string | null;
  motto?: string | null;
}

export interface SportsAccess {
  canSetup: boolean;
  canOperate: boolean;
}

export interface SportsStanding {
  rank: number;
  totalPoints: number;
  gold: number;
  silver: number;
  bronze: number;
  house: SchoolHouse;
}

export interface SportsAthlete {
  id: string;
  studentId?: string | null;
  firstName: string;
  lastName: string;
  name: string;
  gender?: string | null;
  guestSchool?: string | null;
  bibNumber?: number | null;
  house?: SchoolHouse | null;
}

export interface SportsHeat {
  id: string;
  name: string;
  order: number;
  status: string;
}

export interface SportsEntry {
  id: string;
  lane?: number | null;
  heat?: { id: string; name: string } | null;
  athlete?: SportsAthlete | null;
}

export interface SportsResult {
  id: string;
  entryId: string;
  position: number;
  value?: number | null;
  pointsEarned: number;
  medal?: string | null;
  athlete?: SportsAthlete | null;
}

export interface SportsEvent {
  id: string;
  meetId: string;
  name: string;
  category?: string | null;
  gender?: string | null;
  division?: string | null;
  description?: string | null;
  scheduledTime?: string | null;
  status: string;
  maxParticipantsPerHouse?: number | null;
  resultUnit: string;
  order: number;
  entryCount: number;
  resultCount: number;
  heats: SportsHeat[];
  entries: SportsEntry[];
  results: SportsResult[];
}

export interface SportsVoteCategory {
  id: string;
  name: string;
  description?: string | null;
  isOpen: boolean;
  whoCanVote: string;
  totalVotes: number;
  viewerVote?: string | null;
  tallies: Array<{ count: number; house: SchoolHouse }>;
}

export interface SportsMeetSummary {
  id: string;
  schoolId: string;
  name: string;
  description?: string | null;
  status: string;
  isPublished: boolean;
  isPublic: boolean;
  startDate: string;
  endDate?: string | null;
  venue?: string | null;
  coverImage?: string | null;
  eventCount: number;
  completedEventCount: number;
  standings: SportsStanding[];
}

export interface SportsMeet extends SportsMeetSummary {
  programme: string;
  pointsTable: number[];
  countsTowardHouseCup: boolean;
  linkedPostId?: string | null;
  invitedSchools: Array<{ name: string; abbreviation?: string | null }>;
  houses: SchoolHouse[];
  events: SportsEvent[];
  athletes: SportsAthlete[];
  voteCategories: SportsVoteCategory[];
}

/** What a meet form sends: only the keys being changed. */
export interface SportsMeetInput {
  name?: string;
  description?: string;
  status?: string;
  startDate?: string | null;
  endDate?: string | null;
  venue?: string;
  coverImage?: string;
  programme?: string;
  pointsTable?: number[];
  countsTowardHouseCup?: boolean;
  isPublic?: boolean;
  houses?: string[];
  invitedSchools?: Array<{ name: string; abbreviation?: string | null }>;
}
