/** Small meets for the sports screens' tests: every field the documents ask for, overridable. */
import type { SchoolHouse, SportsMeet, SportsStanding } from '../api/sportsTypes';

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
