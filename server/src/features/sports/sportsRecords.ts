/**
 * The stored records of sports meets and how they are answered. Everything a meet holds lives in its
 * own server-only collection with the meet's id, so deleting a meet finds all of it; standings,
 * counts, points and medals are worked out on every read from the results and the meet's points
 * table, so a changed table rescores what was already entered.
 */
import { houseKey } from '@qen/contract';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { SCHOOL_HOUSES } from '../grades/index.js';
import { live } from '../../shared/schoolDay.js';

export const SPORTS_MEETS = 'sports_meets';
export const SPORTS_EVENTS = 'sports_events';
export const SPORTS_HEATS = 'sports_heats';
export const SPORTS_ATHLETES = 'sports_athletes';
export const SPORTS_ENTRIES = 'sports_entries';
export const SPORTS_RESULTS = 'sports_results';
export const SPORTS_VOTE_CATEGORIES = 'sports_vote_categories';
export const SPORTS_VOTES = 'sports_votes';

/** Every collection whose records belong to one meet, by their `meetId`. */
export const MEET_PARTS = [
  SPORTS_EVENTS,
  SPORTS_HEATS,
  SPORTS_ATHLETES,
  SPORTS_ENTRIES,
  SPORTS_RESULTS,
  SPORTS_VOTE_CATEGORIES,
  SPORTS_VOTES,
] as const;

/** The points table a new meet starts with: 1st to 6th place. */
export const DEFAULT_POINTS_TABLE = [10, 8, 6, 4, 2, 1];

export const MEET_NOT_FOUND = "This meet doesn't exist any more, or you can't open it.";

type Data = Record<string, unknown>;
const MEDALS = ['GOLD', 'SILVER', 'BRONZE'] as const;

const text = (value: unknown) => (typeof value === 'string' ? value : '');
const textOrNull = (value: unknown) => (typeof value === 'string' && value ? value : null);
const whole = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? Math.round(value) : 0);
const wholeOrNull = (value: unknown) =>
  typeof value === 'number' && Number.isFinite(value) ? Math.round(value) : null;

/** A live meet of the school, or null (another school's meet reads as missing). */
export function meetOfSchool(storage: Storage, schoolId: string, meetId: string): StoredRecord | null {
  const meet = storage.getRecord(SPORTS_MEETS, meetId);
  return meet && !meet.deleted && meet.schoolId === schoolId ? meet : null;
}

/** The live records of one collection that belong to the meet. */
export function partsOf(storage: Storage, collection: string, meet: StoredRecord): StoredRecord[] {
  return storage.listLive({
    collection,
    schoolId: meet.schoolId ?? '',
    where: [{ paths: ['$.meetId'], value: meet.id }],
    offset: 0,
    limit: 10_000,
  }).items;
}

/** Marks the meet and everything in it deleted; answers how many records went. */
export function deleteMeetWithParts(storage: Storage, meet: StoredRecord): number {
  return storage.transaction(() => {
    const doomed = [meet, ...MEET_PARTS.flatMap((collection) => partsOf(storage, collection, meet))];
    for (const record of doomed) storage.putRecord({ ...record, deleted: true, updatedMs: storage.stamp() });
    return doomed.length;
  });
}

/** The meet's house ids as stored. */
export const meetHouseIds = (meet: StoredRecord): string[] =>
  Array.isArray(meet.data.houseIds) ? meet.data.houseIds.filter((id): id is string => typeof id === 'string') : [];

/** The meet's points table as stored, or the default. */
export function pointsTableOf(meet: StoredRecord): number[] {
  const table = meet.data.pointsTable;
  return Array.isArray(table) && table.length > 0 ? table.map(whole) : [...DEFAULT_POINTS_TABLE];
}

/** A house as every answer shows it. */
export const houseAnswer = (house: StoredRecord) => ({
  id: house.id,
  name: text(house.data.name),
  color: house.data.color ?? null,
  motto: house.data.motto ?? null,
});

/**
 * The school's house by id, even one the school has since removed (a meet keeps showing the houses
 * it was run with); null for an unknown id or another school's house.
 */
export function houseOfSchool(storage: Storage, schoolId: string, houseId: string): StoredRecord | null {
  const house = storage.getRecord(SCHOOL_HOUSES, houseId);
  return house && house.schoolId === schoolId ? house : null;
}

/** The school's live houses, in name order. */
export const schoolHouses = (storage: Storage, schoolId: string) =>
  live(storage, SCHOOL_HOUSES, schoolId).sort((a, b) => text(a.data.name).localeCompare(text(b.data.name)));

/** Whether the school already has a live house of that name, in any letter case. */
export const houseNameTaken = (storage: Storage, schoolId: string, name: string) =>
  live(storage, SCHOOL_HOUSES, schoolId).some((house) => houseKey(house.data.name) === houseKey(name));

/** Points and medal of a finishing position: only an athlete with a house scores; medals go to the first three. */
export function scoreOf(position: number, hasHouse: boolean, table: readonly number[]) {
  const points = hasHouse && position >= 1 ? (table[position - 1] ?? 0) : 0;
  const medal = position >= 1 && position <= 3 ? MEDALS[position - 1] : null;
  return { pointsEarned: points, medal };
}

/** Everything of one meet read once, for building its answer. */
interface MeetParts {
  houses: Map<string, ReturnType<typeof houseAnswer>>;
  athletes: Map<string, StoredRecord>;
  events: StoredRecord[];
  heats: StoredRecord[];
  entries: StoredRecord[];
  results: StoredRecord[];
  voteCategories: StoredRecord[];
  votes: StoredRecord[];
}

function readParts(storage: Storage, meet: StoredRecord): MeetParts {
  const schoolId = meet.schoolId ?? '';
  const houses = new Map<string, ReturnType<typeof houseAnswer>>();
  for (const id of meetHouseIds(meet)) {
    const house = houseOfSchool(storage, schoolId, id);
    if (house) houses.set(id, houseAnswer(house));
  }
  const athletes = new Map(partsOf(storage, SPORTS_ATHLETES, meet).map((a) => [a.id, a]));
  // An athlete's house may have left the meet's list since; it still shows on their results.
  for (const athlete of athletes.values()) {
    const id = textOrNull(athlete.data.houseId);
    const house = id && !houses.has(id) ? houseOfSchool(storage, schoolId, id) : null;
    if (id && house) houses.set(id, houseAnswer(house));
  }
  return {
    houses,
    athletes,
    events: partsOf(storage, SPORTS_EVENTS, meet),
    heats: partsOf(storage, SPORTS_HEATS, meet),
    entries: partsOf(storage, SPORTS_ENTRIES, meet),
    results: partsOf(storage, SPORTS_RESULTS, meet),
    voteCategories: partsOf(storage, SPORTS_VOTE_CATEGORIES, meet),
    votes: partsOf(storage, SPORTS_VOTES, meet),
  };
}

function athleteAnswer(parts: MeetParts, athlete: StoredRecord | undefined) {
  if (!athlete) return null;
  const d = athlete.data;
  const firstName = text(d.firstName);
  const lastName = text(d.lastName);
  const houseId = textOrNull(d.houseId);
  return {
    id: athlete.id,
    studentId: textOrNull(d.studentId),
    firstName,
    lastName,
    name: `${firstName} ${lastName}`.trim(),
    gender: textOrNull(d.gender),
    guestSchool: textOrNull(d.guestSchool),
    bibNumber: wholeOrNull(d.bibNumber),
    house: houseId ? (parts.houses.get(houseId) ?? null) : null,
  };
}

const byOrder = (a: StoredRecord, b: StoredRecord) =>
  whole(a.data.order) - whole(b.data.order) || a.updatedMs - b.updatedMs;

function eventAnswer(parts: MeetParts, event: StoredRecord, table: readonly number[]) {
  const d = event.data;
  const entries = parts.entries.filter((e) => e.data.eventId === event.id);
  const results = parts.results.filter((r) => r.data.eventId === event.id);
  const heats = parts.heats.filter((h) => h.data.eventId === event.id).sort(byOrder);
  const heatOf = (id: unknown) => heats.find((h) => h.id === id);
  return {
    id: event.id,
    meetId: text(d.meetId),
    name: text(d.name),
    category: textOrNull(d.category),
    gender: textOrNull(d.gender),
    division: textOrNull(d.division),
    description: textOrNull(d.description),
    scheduledTime: textOrNull(d.scheduledTime),
    status: text(d.status) || 'UPCOMING',
    maxParticipantsPerHouse: wholeOrNull(d.maxParticipantsPerHouse),
    resultUnit: text(d.resultUnit) || 'TIME',
    order: whole(d.order),
    entryCount: entries.length,
    resultCount: results.length,
    heats: heats.map((h) => ({
      id: h.id,
      name: text(h.data.name),
      order: whole(h.data.order),
      status: text(h.data.status) || 'UPCOMING',
    })),
    entries: entries.map((e) => {
      const heat = heatOf(e.data.heatId);
      return {
        id: e.id,
        lane: wholeOrNull(e.data.lane),
        heat: heat ? { id: heat.id, name: text(heat.data.name) } : null,
        athlete: athleteAnswer(parts, parts.athletes.get(text(e.data.athleteId))),
      };
    }),
    results: results
      .map((r) => {
        const athlete = parts.athletes.get(text(r.data.athleteId));
        const position = whole(r.data.position);
        return {
          id: r.id,
          entryId: text(r.data.entryId),
          position,
          value: typeof r.data.value === 'number' ? r.data.value : null,
          ...scoreOf(position, !!athlete?.data.houseId, table),
          athlete: athleteAnswer(parts, athlete),
        };
      })
      .sort((a, b) => a.position - b.position),
  };
}

interface Standing {
  rank: number;
  totalPoints: number;
  gold: number;
  silver: number;
  bronze: number;
  house: ReturnType<typeof houseAnswer>;
}

/**
 * The meet's houses ranked by points, then golds, silvers and bronzes; houses equal on all four
 * share a rank. Results of cancelled events count for nothing.
 */
function standingsOf(meet: StoredRecord, parts: MeetParts, table: readonly number[]): Standing[] {
  const cancelled = new Set(parts.events.filter((e) => e.data.status === 'CANCELLED').map((e) => e.id));
  const rows = new Map<string, Standing>();
  for (const id of meetHouseIds(meet)) {
    const house = parts.houses.get(id);
    if (house) rows.set(id, { rank: 0, totalPoints: 0, gold: 0, silver: 0, bronze: 0, house });
  }
  for (const result of parts.results) {
    if (cancelled.has(text(result.data.eventId))) continue;
    const houseId = textOrNull(parts.athletes.get(text(result.data.athleteId))?.data.houseId);
    const row = houseId ? rows.get(houseId) : undefined;
    if (!row) continue;
    const { pointsEarned, medal } = scoreOf(whole(result.data.position), true, table);
    row.totalPoints += pointsEarned;
    if (medal === 'GOLD') row.gold += 1;
    if (medal === 'SILVER') row.silver += 1;
    if (medal === 'BRONZE') row.bronze += 1;
  }
  const key = (s: Standing) => [s.totalPoints, s.gold, s.silver, s.bronze];
  const sorted = [...rows.values()].sort((a, b) => {
    const [x, y] = [key(a), key(b)];
    return y[0] - x[0] || y[1] - x[1] || y[2] - x[2] || y[3] - x[3] || a.house.name.localeCompare(b.house.name);
  });
  sorted.forEach((row, i) => {
    const before = sorted[i - 1];
    row.rank = before && key(before).join() === key(row).join() ? before.rank : i + 1;
  });
  return sorted;
}

function voteCategoryAnswer(meet: StoredRecord, parts: MeetParts, category: StoredRecord, viewerId: string) {
  const votes = parts.votes.filter((v) => v.data.categoryId === category.id);
  const counts = new Map<string, number>();
  for (const vote of votes) counts.set(text(vote.data.houseId), (counts.get(text(vote.data.houseId)) ?? 0) + 1);
  return {
    id: category.id,
    name: text(category.data.name),
    description: textOrNull(category.data.description),
    isOpen: category.data.isOpen === true,
    whoCanVote: text(category.data.whoCanVote) || 'SIGNED_IN',
    totalVotes: votes.length,
    viewerVote: textOrNull(votes.find((v) => v.data.voterId === viewerId)?.data.houseId),
    // Every house of the meet has its line, at 0 until someone votes for it; most votes first.
    tallies: [...new Set([...meetHouseIds(meet), ...counts.keys()])]
      .filter((houseId) => parts.houses.has(houseId))
      .map((houseId) => ({ count: counts.get(houseId) ?? 0, house: parts.houses.get(houseId)! }))
      .sort((a, b) => b.count - a.count),
  };
}

/** A meet as the operations answer it: its fields, counts, standings and every part. */
export function meetAnswer(storage: Storage, meet: StoredRecord, viewerId: string) {
  const d: Data = meet.data;
  const parts = readParts(storage, meet);
  const table = pointsTableOf(meet);
  const events = parts.events.sort(byOrder).map((event) => eventAnswer(parts, event, table));
  return {
    id: meet.id,
    schoolId: meet.schoolId,
    name: text(d.name),
    description: textOrNull(d.description),
    status: text(d.status) || 'UPCOMING',
    isPublished: d.isPublished === true,
    isPublic: d.isPublic === true,
    startDate: text(d.startDate),
    endDate: textOrNull(d.endDate),
    venue: textOrNull(d.venue),
    coverImage: textOrNull(d.coverImage),
    eventCount: events.filter((e) => e.status !== 'CANCELLED').length,
    completedEventCount: events.filter((e) => e.status === 'COMPLETED').length,
    standings: standingsOf(meet, parts, table),
    programme: text(d.programme),
    pointsTable: table,
    countsTowardHouseCup: d.countsTowardHouseCup === true,
    linkedPostId: textOrNull(d.linkedPostId),
    invitedSchools: Array.isArray(d.invitedSchools) ? d.invitedSchools : [],
    houses: meetHouseIds(meet).flatMap((id) => parts.houses.get(id) ?? []),
    events,
    athletes: [...parts.athletes.values()].map((a) => athleteAnswer(parts, a)!),
    voteCategories: parts.voteCategories.sort(byOrder).map((c) => voteCategoryAnswer(meet, parts, c, viewerId)),
  };
}

/** The meet's houses ranked, as its answer gives them (for the school's analytics). */
export const meetStandings = (storage: Storage, meet: StoredRecord): Standing[] =>
  standingsOf(meet, readParts(storage, meet), pointsTableOf(meet));

/** The athletes of the meet in one house. */
export const athletesOfHouse = (storage: Storage, meet: StoredRecord, houseId: string) =>
  partsOf(storage, SPORTS_ATHLETES, meet).filter((a) => a.data.houseId === houseId);
