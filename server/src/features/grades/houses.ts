import { houseKey } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { liveOf, ownRecord, textOf, type Data } from './reportRecords.js';

/** The school's houses and the points they were given or lost, kept off the sync. */
export const SCHOOL_HOUSES = 'school_houses';
export const HOUSE_POINT_AWARDS = 'house_point_awards';
/** One record per school, by the school's id. */
export const GAMIFICATION_SETTINGS = 'gamification_settings';

export const houseTypeDefs = `
type SchoolHouse { id: ID!, name: String!, color: String, motto: String }
type HouseStanding { id: ID!, rank: Int!, name: String!, memberCount: Int!, memberXp: Int!, housePoints: Int!, total: Int! }
"The school's student points settings."
type GamificationSettings {
  enabled: Boolean!
  "The school takes house points off by itself when a disciplinary record is made."
  disciplinaryHousePointsEnabled: Boolean!
  updatedAt: String
}
type HousePointAward { id: ID!, house: ID!, amount: Int!, reason: String!, at: String! }
extend type Query {
  schoolHouses(schoolId: ID!): [SchoolHouse!]!
  "The houses ranked by their members' points and their own house points together."
  houseStandings(schoolId: ID!): [HouseStanding!]!
  gamificationSettings(schoolId: ID!): GamificationSettings!
}
extend type Mutation {
  "The administrator gives a house points, or takes them off with a negative amount."
  awardHousePoints(schoolId: ID!, houseId: ID!, amount: Int!, reason: String!): HousePointAward
}
`;

const MAX_AWARD = 1000;
const MAX_REASON = 200;

/** The caller's identity when `schoolId` is their own school. */
function ofSchool(ctx: Context, schoolId: string, roles?: Identity['role'][]): Identity {
  const identity = requireIdentity(ctx, roles);
  if (schoolId !== identity.schoolId) throw forbidden('You may use only your own school\u2019s houses.');
  return identity;
}

const housesOf = (ctx: Context, schoolId: string) => liveOf(ctx.services.storage, SCHOOL_HOUSES, schoolId);

const houseAnswer = (house: StoredRecord) => ({
  id: house.id,
  name: textOf(house.data.name),
  color: house.data.color ?? null,
  motto: house.data.motto ?? null,
});

const whole = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? Math.round(value) : 0);

/** Each house with its members (students whose house name matches, in any case) and their points. */
function houseStandings(_: unknown, args: { schoolId: string }, ctx: Context) {
  ofSchool(ctx, args.schoolId);
  const members = new Map<string, { count: number; xp: number }>();
  for (const student of liveOf(ctx.services.storage, 'students', args.schoolId)) {
    const key = houseKey(student.data.house);
    if (!key) continue;
    const entry = members.get(key) ?? { count: 0, xp: 0 };
    entry.count += 1;
    entry.xp += whole(student.data.xp);
    members.set(key, entry);
  }
  const rows = housesOf(ctx, args.schoolId).map((house) => {
    const own = members.get(houseKey(house.data.name)) ?? { count: 0, xp: 0 };
    const housePoints = whole(house.data.housePoints);
    return {
      id: house.id,
      name: textOf(house.data.name),
      memberCount: own.count,
      memberXp: own.xp,
      housePoints,
      total: own.xp + housePoints,
    };
  });
  rows.sort((a, b) => b.total - a.total || a.name.localeCompare(b.name));
  return rows.map((row, i) => ({ ...row, rank: i + 1 }));
}

/** The school's settings; a school that never saved any has everything off. */
export function gamificationOf(ctx: Context, schoolId: string) {
  const data = ctx.services.storage.getRecord(GAMIFICATION_SETTINGS, schoolId)?.data ?? {};
  return {
    enabled: data.enabled === true,
    disciplinaryHousePointsEnabled: data.disciplinaryHousePointsEnabled === true,
    updatedAt: data.updatedAt ?? null,
  };
}

/** Adds `amount` (negative takes off) to a house's points and logs why; answers the log entry. */
function addHousePoints(
  ctx: Context,
  schoolId: string,
  house: StoredRecord,
  amount: number,
  reason: string,
  ref?: Data,
) {
  const { storage } = ctx.services;
  const at = new Date().toISOString();
  storage.saveDocument(SCHOOL_HOUSES, house.id, schoolId, {
    ...house.data,
    housePoints: whole(house.data.housePoints) + amount,
  });
  const award = { house: house.id, amount, reason, at, ...ref };
  const id = newId();
  storage.saveDocument(HOUSE_POINT_AWARDS, id, schoolId, award);
  return { id, ...award };
}

function awardHousePoints(
  _: unknown,
  args: { schoolId: string; houseId: string; amount: number; reason: string },
  ctx: Context,
) {
  ofSchool(ctx, args.schoolId, ['admin']);
  if (!Number.isInteger(args.amount) || args.amount === 0 || Math.abs(args.amount) > MAX_AWARD)
    throw badInput(`The amount must be a whole number from -${MAX_AWARD} to ${MAX_AWARD}, not 0.`);
  const reason = args.reason.trim();
  if (!reason || reason.length > MAX_REASON) throw badInput(`Give a reason of at most ${MAX_REASON} characters.`);
  return ctx.services.storage.transaction(() => {
    const house = ownRecord(ctx.services.storage, SCHOOL_HOUSES, args.schoolId, args.houseId);
    if (!house) throw notFound('House not found.');
    return addHousePoints(ctx, args.schoolId, house, args.amount, reason);
  });
}

/**
 * Takes a new disciplinary record's points off the student's house when the school has automatic
 * house points on; nothing when it is off, or the student has no house the school knows.
 */
export function deductForRecord(
  ctx: Context,
  schoolId: string,
  recordId: string,
  record: { studentId: string; amount: number; category: string },
): void {
  if (record.amount <= 0 || !gamificationOf(ctx, schoolId).disciplinaryHousePointsEnabled) return;
  const student = ownRecord(ctx.services.storage, 'students', schoolId, record.studentId);
  const key = houseKey(student?.data.house);
  const house = key ? housesOf(ctx, schoolId).find((h) => houseKey(h.data.name) === key) : undefined;
  if (!house) return;
  addHousePoints(ctx, schoolId, house, -record.amount, `Disciplinary: ${record.category}`, {
    disciplinaryRecord: recordId,
  });
}

export const houseResolvers = {
  Query: {
    schoolHouses: (_: unknown, args: { schoolId: string }, ctx: Context) => {
      ofSchool(ctx, args.schoolId);
      return housesOf(ctx, args.schoolId).map(houseAnswer);
    },
    houseStandings,
    gamificationSettings: (_: unknown, args: { schoolId: string }, ctx: Context) => {
      ofSchool(ctx, args.schoolId);
      return gamificationOf(ctx, args.schoolId);
    },
  },
  Mutation: { awardHousePoints },
};
