import { houseKey } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import { liveOf, ownRecord, textOf, type Data } from './reportRecords.js';

/** The school's houses and the points they were given or lost, kept off the sync. */
export const SCHOOL_HOUSES = 'school_houses';
export const HOUSE_POINT_AWARDS = 'house_point_awards';
/** One record per school, by the school's id. */
export const GAMIFICATION_SETTINGS = 'gamification_settings';

export const houseTypeDefs = `
type SchoolHouse { id: ID!, name: String!, color: String, motto: String }
"A house's points given or taken off: by a member of staff, or by a disciplinary record (DISCIPLINARY)."
type HousePointAward { id: ID!, house: ID!, amount: Int!, reason: String!, source: String!, at: String!, createdAt: String! }
extend type Query {
  schoolHouses(schoolId: ID!): [SchoolHouse!]!
}
extend type Mutation {
  "The administrator gives a house points, or takes them off with a negative amount."
  awardHousePoints(schoolId: ID!, houseId: ID!, amount: Int!, reason: String!): HousePointAward
}
`;

/** What the administrator may give or take off a house at once. */
const MAX_AWARD = 50;
const MAX_REASON = 200;

/** The caller's identity when `schoolId` is their own school. */
function ofSchool(ctx: Context, schoolId: string, roles?: Identity['role'][]): Identity {
  const identity = requireIdentity(ctx, roles);
  if (schoolId !== identity.schoolId) throw forbidden('You may use only your own school\u2019s houses.');
  return identity;
}

const housesOf = (ctx: Context, schoolId: string) => liveOf(ctx.services.storage, SCHOOL_HOUSES, schoolId);

/**
 * The house a student's House field names: the field holds the house's name (any case), or, on
 * records saved before the form kept names, the house's id (or {id}); undefined for none or a house
 * the school no longer has.
 */
export function houseNamedBy(houses: readonly StoredRecord[], named: unknown): StoredRecord | undefined {
  const id = refId(named);
  const byId = id ? houses.find((house) => house.id === id) : undefined;
  if (byId) return byId;
  const key = houseKey(named);
  return key ? houses.find((house) => houseKey(house.data.name) === key) : undefined;
}

const houseAnswer = (house: StoredRecord) => ({
  id: house.id,
  name: textOf(house.data.name),
  color: house.data.color ?? null,
  motto: house.data.motto ?? null,
});

const whole = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? Math.round(value) : 0);

/** Whether the school takes house points off for disciplinary records; off until it says so. */
export function gamificationOf(ctx: Context, schoolId: string) {
  const data = ctx.services.storage.getRecord(GAMIFICATION_SETTINGS, schoolId)?.data ?? {};
  return { disciplinaryHousePointsEnabled: data.disciplinaryHousePointsEnabled === true };
}

/** Adds `amount` (negative takes off) to a house's points and logs why; answers the log entry. */
function addHousePoints(
  ctx: Context,
  schoolId: string,
  house: StoredRecord,
  amount: number,
  reason: string,
  ref: Data,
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
  return { id, createdAt: at, ...award };
}

function awardHousePoints(
  _: unknown,
  args: { schoolId: string; houseId: string; amount: number; reason: string },
  ctx: Context,
) {
  const identity = ofSchool(ctx, args.schoolId, ['admin']);
  if (!Number.isInteger(args.amount) || args.amount === 0 || Math.abs(args.amount) > MAX_AWARD)
    throw badInput(`The amount must be a whole number from -${MAX_AWARD} to ${MAX_AWARD}, not 0.`);
  const reason = args.reason.trim();
  if (!reason || reason.length > MAX_REASON) throw badInput(`Give a reason of at most ${MAX_REASON} characters.`);
  return ctx.services.storage.transaction(() => {
    const house = ownRecord(ctx.services.storage, SCHOOL_HOUSES, args.schoolId, args.houseId);
    if (!house) throw notFound('House not found.');
    // The giver is whoever the token names, never a field of the request.
    return addHousePoints(ctx, args.schoolId, house, args.amount, reason, {
      source: 'STAFF',
      givenBy: identity.userId,
    });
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
  const house = houseNamedBy(housesOf(ctx, schoolId), student?.data.house);
  if (!house) return;
  addHousePoints(ctx, schoolId, house, -record.amount, `Disciplinary: ${record.category}`, {
    source: 'DISCIPLINARY',
    disciplinaryRecord: recordId,
  });
}

export const houseResolvers = {
  Query: {
    schoolHouses: (_: unknown, args: { schoolId: string }, ctx: Context) => {
      ofSchool(ctx, args.schoolId);
      return housesOf(ctx, args.schoolId).map(houseAnswer);
    },
  },
  Mutation: { awardHousePoints },
};
