/**
 * Student engagement: the school's student points settings, the overview of students' use of the
 * student app, and the House Cup (the houses' standings this term and the points given to them).
 * The houses themselves and giving points live with the disciplinary records (`grades/houses.ts`),
 * which take points off a house; making a house is the sports area's `createSchoolHouse`.
 */
import { houseKey } from '@qen/contract';
import type { Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage } from '../../storage/db.js';
import { markDeleted } from '../../sync/records.js';
import { GAMIFICATION_SETTINGS, HOUSE_POINT_AWARDS, SCHOOL_HOUSES, houseNamedBy } from '../grades/index.js';
import { currentTerm, live, liveRecord } from '../../shared/schoolDay.js';
import { activityByStudent, activityOf, engagementOverview } from './activity.js';
import { checkedRules, settingsOf, SWITCH_KEYS, type SettingsInput } from './pointRules.js';
import { studentDirectory } from '../analytics/index.js';
import { refId } from '../../sync/projection.js';
import { badgeResolvers, badgeTypeDefs } from './badges.js';
import { challengeResolvers, challengeTypeDefs } from './challenges.js';
import { ofSchool } from './checks.js';
import { factResolvers, factTypeDefs } from './facts.js';
import { prizeResolvers, prizeTypeDefs } from './prizes.js';
import { xpEventResolvers, xpEventTypeDefs } from './xpEvents.js';

const typeDefs = `
type PointRule { rule: String!, points: Int!, defaultPoints: Int!, dailyCap: Int, defaultDailyCap: Int }
"The school's student points settings: the switches and every activity's points, with the defaults."
type GamificationSettings {
  enabled: Boolean!
  attendancePointsEnabled: Boolean!
  leaderboardEnabled: Boolean!
  allowDisplayNames: Boolean!
  shopEnabled: Boolean!
  stakesEnabled: Boolean!
  shareFlashcards: Boolean!
  shareRevisionQuestions: Boolean!
  "The school takes house points off by itself when a disciplinary record is made."
  disciplinaryHousePointsEnabled: Boolean!
  rules: [PointRule!]!
  updatedAt: String
}
input PointRuleInput { rule: String!, points: Int!, dailyCap: Int }
input GamificationSettingsInput {
  enabled: Boolean!
  attendancePointsEnabled: Boolean!
  leaderboardEnabled: Boolean!
  allowDisplayNames: Boolean!
  shopEnabled: Boolean!
  stakesEnabled: Boolean!
  shareFlashcards: Boolean!
  shareRevisionQuestions: Boolean!
  disciplinaryHousePointsEnabled: Boolean!
  "The school's own values, complete: a rule left out goes back to its default."
  rules: [PointRuleInput!]!
}
type HouseStanding { id: ID!, rank: Int!, name: String!, memberCount: Int!, memberXp: Int!, housePoints: Int!, total: Int! }
type ClassEngagement { classSectionId: ID!, name: String!, students: Int!, activeThisWeek: Int!, averageXp: Int! }
type DisengagedStudent {
  studentId: ID!, name: String!, className: String!, lastActiveDay: String, daysInactive: Int, level: Int!, lostStreak: Boolean!
}
type EngagementOverview {
  day: String!, totalStudents: Int!, activeThisWeek: Int!, classes: [ClassEngagement!]!,
  "The first of the students inactive for over a week, never-active first."
  disengaged: [DisengagedStudent!]!
  disengagedCount: Int!
}
type StudentLastActive { studentId: ID!, lastActiveDay: String }
type HousePointEntry { id: ID!, amount: Int!, reason: String!, source: String!, createdAt: String! }
extend type Query {
  gamificationSettings(schoolId: ID!): GamificationSettings!
  "The houses ranked by their members' points this term and the house points given this term."
  houseStandings(schoolId: ID!): [HouseStanding!]!
  engagementOverview(schoolId: ID!, classSectionId: ID): EngagementOverview!
  studentLastActive(schoolId: ID!): [StudentLastActive!]!
  "A house's points given or taken off this term, newest first."
  housePointEntries(schoolId: ID!, houseId: ID!): [HousePointEntry!]!
}
extend type Mutation {
  updateGamificationSettings(schoolId: ID!, input: GamificationSettingsInput!): GamificationSettings!
  "Takes the house out of the House Cup; its students keep their own points."
  deleteSchoolHouse(schoolId: ID!, id: ID!): Boolean!
}
`;

const whole = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? Math.round(value) : 0);

/** The house point entries of the current term (all of them when the school has no current term). */
function termAwards(storage: Storage, schoolId: string) {
  const term = currentTerm(storage, schoolId);
  const start = typeof term?.data.start === 'string' ? term.data.start.slice(0, 10) : null;
  const end = typeof term?.data.end === 'string' ? term.data.end.slice(0, 10) : null;
  return live(storage, HOUSE_POINT_AWARDS, schoolId).filter((award) => {
    const day = typeof award.data.at === 'string' ? award.data.at.slice(0, 10) : '';
    return (!start || day >= start) && (!end || day <= end);
  });
}

/** Each house with its members (students whose House field names it, in any case, or holds its id) this term. */
function houseStandings(_: unknown, args: { schoolId: string }, ctx: Context) {
  ofSchool(ctx, args.schoolId);
  const { storage } = ctx.services;
  const activity = activityByStudent(storage, args.schoolId);
  const houses = live(storage, SCHOOL_HOUSES, args.schoolId);
  const members = new Map<string, { count: number; xp: number }>();
  for (const student of studentDirectory(storage, args.schoolId).onRoll) {
    const house = houseNamedBy(houses, student.data.house);
    if (!house) continue;
    // Houses whose names differ only in case share their members, as they always have.
    const key = houseKey(house.data.name);
    const entry = members.get(key) ?? { count: 0, xp: 0 };
    entry.count += 1;
    entry.xp += activityOf(activity, student.id).xp;
    members.set(key, entry);
  }
  const points = new Map<string, number>();
  for (const award of termAwards(storage, args.schoolId)) {
    const house = refId(award.data.house) ?? '';
    points.set(house, (points.get(house) ?? 0) + whole(award.data.amount));
  }
  const rows = houses.map((house) => {
    const own = members.get(houseKey(house.data.name)) ?? { count: 0, xp: 0 };
    const housePoints = points.get(house.id) ?? 0;
    return {
      id: house.id,
      name: typeof house.data.name === 'string' ? house.data.name : '',
      memberCount: own.count,
      memberXp: own.xp,
      housePoints,
      total: own.xp + housePoints,
    };
  });
  rows.sort((a, b) => b.total - a.total || a.name.localeCompare(b.name));
  return rows.map((row, i) => ({ ...row, rank: i + 1 }));
}

function updateGamificationSettings(_: unknown, args: { schoolId: string; input: SettingsInput }, ctx: Context) {
  const identity = ofSchool(ctx, args.schoolId, ['admin']);
  let rules;
  try {
    rules = checkedRules(args.input.rules);
  } catch (error) {
    if (error instanceof RangeError) throw badInput(error.message);
    throw error;
  }
  const { storage } = ctx.services;
  const switches = Object.fromEntries(SWITCH_KEYS.map((key) => [key, args.input[key] === true]));
  storage.saveDocument(GAMIFICATION_SETTINGS, args.schoolId, args.schoolId, {
    ...switches,
    rules,
    updatedAt: new Date().toISOString(),
    updatedBy: identity.userId,
  });
  return settingsOf(storage, args.schoolId);
}

function housePointEntries(_: unknown, args: { schoolId: string; houseId: string }, ctx: Context) {
  ofSchool(ctx, args.schoolId, ['admin']);
  const { storage } = ctx.services;
  return termAwards(storage, args.schoolId)
    .filter((award) => refId(award.data.house) === args.houseId)
    .map((award) => ({
      id: award.id,
      amount: whole(award.data.amount),
      reason: typeof award.data.reason === 'string' ? award.data.reason : '',
      source:
        typeof award.data.source === 'string'
          ? award.data.source
          : award.data.disciplinaryRecord
            ? 'DISCIPLINARY'
            : 'STAFF',
      createdAt: String(award.data.at ?? ''),
    }))
    .sort((a, b) => b.createdAt.localeCompare(a.createdAt));
}

function deleteSchoolHouse(_: unknown, args: { schoolId: string; id: string }, ctx: Context) {
  ofSchool(ctx, args.schoolId, ['admin']);
  const { storage } = ctx.services;
  const house = liveRecord(storage, SCHOOL_HOUSES, args.schoolId, args.id);
  if (!house) throw notFound('House not found.');
  markDeleted(storage, house);
  return true;
}

/** Challenges, Double-XP events, badges, prizes and statements: one file each. */
const PARTS = [
  [challengeTypeDefs, challengeResolvers],
  [xpEventTypeDefs, xpEventResolvers],
  [badgeTypeDefs, badgeResolvers],
  [prizeTypeDefs, prizeResolvers],
  [factTypeDefs, factResolvers],
] as const;

export function engagementModule(): FeatureModule {
  return {
    typeDefs: [typeDefs, ...PARTS.map(([sdl]) => sdl)].join('\n'),
    resolvers: {
      Query: {
        gamificationSettings: (_: unknown, args: { schoolId: string }, ctx: Context) => {
          ofSchool(ctx, args.schoolId);
          return settingsOf(ctx.services.storage, args.schoolId);
        },
        houseStandings,
        engagementOverview: (_: unknown, args: { schoolId: string; classSectionId?: string | null }, ctx: Context) => {
          ofSchool(ctx, args.schoolId, ['admin']);
          return engagementOverview(ctx.services, args.schoolId, args.classSectionId ?? null);
        },
        studentLastActive: (_: unknown, args: { schoolId: string }, ctx: Context) => {
          ofSchool(ctx, args.schoolId, ['admin']);
          const activity = activityByStudent(ctx.services.storage, args.schoolId);
          return [...activity].map(([studentId, a]) => ({ studentId, lastActiveDay: a.lastActiveDay }));
        },
        housePointEntries,
        ...Object.assign({}, ...PARTS.map(([, resolvers]) => resolvers.Query)),
      },
      Mutation: {
        updateGamificationSettings,
        deleteSchoolHouse,
        ...Object.assign({}, ...PARTS.map(([, resolvers]) => resolvers.Mutation)),
      },
    },
  };
}
