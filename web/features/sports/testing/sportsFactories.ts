/** Small meets for the sports screens' tests: every field the documents ask for, overridable. */
import type {
  SchoolHouse,
  SportsAthlete,
  SportsEntry,
  SportsEvent,
  SportsMeet,
  SportsStanding,
} from '../api/sportsTypes';

export const house = (name: string, overrides: Partial<SchoolHouse> = {}): SchoolHouse => ({
  id: `house-${name.toLowerCase()}`,
  name,
  color: '#EF4444',
  motto: null,
  ...overrides,
});

export const standing = (h: SchoolHouse, totalPoints = 0, rank = 1): SportsStanding => ({
  rank,
  totalPoints,
  gold: 0,
  silver: 0,
  bronze: 0,
  house: h,
});

export const meetOf = (overrides: Partial<SportsMeet> = {}): SportsMeet => ({
  id: 'meet-1',
  schoolId: 'school-1',
  name: 'Inter-House Sports 2026',
  description: null,
  status: 'UPCOMING',
  isPublished: false,
  isPublic: false,
  startDate: '2026-03-04T00:00:00.000Z',
  endDate: null,
  venue: 'School field',
  coverImage: null,
  eventCount: 0,
  completedEventCount: 0,
  standings: [],
  programme: '',
  pointsTable: [10, 8, 6],
  countsTowardHouseCup: false,
  linkedPostId: null,
  invitedSchools: [],
  houses: [],
  events: [],
  athletes: [],
  voteCategories: [],
  ...overrides,
});

export const ADMIN_ACCESS = { canSetup: true, canOperate: true };
export const READER_ACCESS = { canSetup: false, canOperate: false };

let serial = 0;

export const athlete = (name: string, h: SchoolHouse | null, overrides: Partial<SportsAthlete> = {}): SportsAthlete => {
  serial += 1;
  const [firstName, lastName = 'Test'] = name.split(' ');
  return {
    id: `athlete-${name.toLowerCase().replace(/\s+/g, '-')}`,
    studentId: null,
    firstName,
    lastName,
    name: `${firstName} ${lastName}`,
    gender: 'MALE',
    guestSchool: h ? null : 'Hill School',
    bibNumber: serial,
    house: h,
    ...overrides,
  };
};

export const entryOf = (a: SportsAthlete, overrides: Partial<SportsEntry> = {}): SportsEntry => ({
  id: `entry-${a.id}`,
  lane: null,
  heat: null,
  athlete: a,
  ...overrides,
});

export const eventOf = (overrides: Partial<SportsEvent> = {}): SportsEvent => ({
  id: 'event-1',
  meetId: 'meet-1',
  name: '100m',
  category: 'TRACK',
  gender: 'OPEN',
  division: null,
  description: null,
  scheduledTime: null,
  status: 'UPCOMING',
  maxParticipantsPerHouse: 3,
  resultUnit: 'TIME',
  order: 1,
  entryCount: overrides.entries?.length ?? 0,
  resultCount: overrides.results?.length ?? 0,
  heats: [],
  entries: [],
  results: [],
  ...overrides,
});
