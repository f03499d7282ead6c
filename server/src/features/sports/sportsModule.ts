/**
 * Interhouse sports: meets with their houses, invited schools, points table, programme and cover;
 * who may set them up or run them; the houses a meet can take; the officials; and the live feed
 * every screen of a meet follows. Events, athletes, heats and results are read here as parts of the
 * meet; the operations that change them are in `sportsEvents.ts` and `sportsHeats.ts`.
 */
import type { Context } from '../../graphql/context.js';
import { badInput, checkedChanges, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { newId } from '../../storage/ids.js';
import { SCHOOL_HOUSES } from '../grades/index.js';
import { followMeet } from '../social/index.js';
import { live, liveRecord, schoolNow } from '../../shared/schoolDay.js';
import {
  isSportsOfficial,
  onSportsDutyToday,
  requireSportsSetup,
  sportsAccessOf,
  SPORTS_OFFICIALS,
} from './sportsAccess.js';
import { sportsEventResolvers, sportsEventTypeDefs } from './sportsEvents.js';
import { announceMeetChange, sportsFeedOf } from './sportsFeed.js';
import { sportsHeatResolvers, sportsHeatTypeDefs } from './sportsHeats.js';
import { sportsVoteCategoryResolvers, sportsVoteCategoryTypeDefs } from './sportsVoteCategories.js';
import { houseFields, meetChanges, type SportsMeetInput } from './sportsInput.js';
import {
  athletesOfHouse,
  DEFAULT_POINTS_TABLE,
  deleteMeetWithParts,
  houseAnswer,
  houseNameTaken,
  houseOfSchool,
  meetAnswer,
  meetHouseIds,
  meetOfSchool,
  MEET_NOT_FOUND,
  schoolHouses,
  SPORTS_MEETS,
} from './sportsRecords.js';

const typeDefs = `
type SportsAccess { canSetup: Boolean!, canOperate: Boolean! }
type SportsInvitedSchool { name: String!, abbreviation: String }
type SportsStanding { rank: Int!, totalPoints: Int!, gold: Int!, silver: Int!, bronze: Int!, house: SchoolHouse! }
type SportsAthlete {
  id: ID!, studentId: ID, firstName: String!, lastName: String!, name: String!, gender: String,
  guestSchool: String, bibNumber: Int, house: SchoolHouse
}
type SportsHeat { id: ID!, name: String!, order: Int!, status: String! }
type SportsHeatRef { id: ID!, name: String! }
type SportsEntry { id: ID!, lane: Int, heat: SportsHeatRef, athlete: SportsAthlete }
type SportsResult {
  id: ID!, entryId: ID!, position: Int!, value: Float, pointsEarned: Int!, medal: String, athlete: SportsAthlete
}
type SportsEvent {
  id: ID!, meetId: ID!, name: String!, category: String, gender: String, division: String, description: String,
  scheduledTime: String, status: String!, maxParticipantsPerHouse: Int, resultUnit: String!, order: Int!,
  entryCount: Int!, resultCount: Int!, heats: [SportsHeat!]!, entries: [SportsEntry!]!, results: [SportsResult!]!
}
type SportsVoteTally { count: Int!, house: SchoolHouse! }
type SportsVoteCategory {
  id: ID!, name: String!, description: String, isOpen: Boolean!, whoCanVote: String!, totalVotes: Int!,
  viewerVote: ID, tallies: [SportsVoteTally!]!
}
"A sports meet. Its school, id, counts, standings and publication are the server's."
type SportsMeet {
  id: ID!, schoolId: ID!, name: String!, description: String, status: String!, isPublished: Boolean!,
  isPublic: Boolean!, startDate: String!, endDate: String, venue: String, coverImage: String,
  eventCount: Int!, completedEventCount: Int!, standings: [SportsStanding!]!, programme: String!,
  pointsTable: [Int!]!, countsTowardHouseCup: Boolean!, linkedPostId: ID, invitedSchools: [SportsInvitedSchool!]!,
  houses: [SchoolHouse!]!, events: [SportsEvent!]!, athletes: [SportsAthlete!]!, voteCategories: [SportsVoteCategory!]!
}
type SportsMeetChange { meetId: ID!, kind: String!, eventId: ID, at: String! }
type SportsPublication { id: ID!, isPublished: Boolean! }
type SportsOfficial {
  id: ID!, firstName: String!, lastName: String!, staffType: String!, isOfficial: Boolean!, onDuty: Boolean!
}
input SportsInvitedSchoolInput { name: String!, abbreviation: String }
"Only the keys sent are changed."
input SportsMeetInput {
  name: String, description: String, status: String, startDate: String, endDate: String, venue: String,
  coverImage: String, programme: String, pointsTable: [Int!], countsTowardHouseCup: Boolean, isPublic: Boolean,
  houses: [ID!], invitedSchools: [SportsInvitedSchoolInput!]
}
input SchoolHouseInput { name: String!, color: String, motto: String }
extend type Query {
  mySportsAccess: SportsAccess!
  sportsMeets: [SportsMeet!]!
  "The meet, or null when it is gone or another school's."
  sportsMeet(id: ID!): SportsMeet
  sportsSchoolHouses: [SchoolHouse!]!
  sportsOfficials: [SportsOfficial!]!
}
extend type Mutation {
  createSportsMeet(input: SportsMeetInput!): SportsMeet!
  updateSportsMeet(id: ID!, input: SportsMeetInput!): SportsMeet!
  publishSportsMeet(id: ID!, published: Boolean!): SportsPublication!
  deleteSportsMeet(id: ID!): Boolean!
  "A new house of the whole school (also used by the House Cup)."
  createSchoolHouse(schoolId: ID!, input: SchoolHouseInput!): SchoolHouse!
  setSportsOfficial(staffId: ID!, enabled: Boolean!): SportsOfficial!
}
extend type Subscription {
  sportsMeetUpdated(meetId: ID!): SportsMeetChange!
}
`;

const STAFF_COLLECTIONS = [
  ['teachers', 'Teacher'],
  ['non_teaching_staff', 'NonTeachingStaff'],
] as const;

/** The caller's meet, or NOT_FOUND for one that is gone or another school's. */
function ownMeet(ctx: Context, schoolId: string, meetId: string) {
  const meet = meetOfSchool(ctx.services.storage, schoolId, meetId);
  if (!meet) throw notFound(MEET_NOT_FOUND);
  return meet;
}

/**
 * The house ids a meet will have: each must be one of the school's houses (one the school has since
 * removed may stay if the meet had it); a house leaves only while none of the meet's athletes is in it.
 */
function checkedHouseIds(ctx: Context, schoolId: string, requested: string[], meet: ReturnType<typeof ownMeet> | null) {
  const { storage } = ctx.services;
  const ids = [...new Set(requested)];
  const had = meet ? meetHouseIds(meet) : [];
  for (const id of ids) {
    const house = houseOfSchool(storage, schoolId, id);
    if (!house || (house.deleted && !had.includes(id))) throw notFound("That house isn't one of your school's.");
  }
  for (const id of had.filter((h) => !ids.includes(h))) {
    if (meet && athletesOfHouse(storage, meet, id).length > 0) {
      const name = houseOfSchool(storage, schoolId, id)?.data.name ?? 'This house';
      throw badInput(`${String(name)} has athletes in this meet. Remove them first.`);
    }
  }
  return ids;
}

function createSportsMeet(_: unknown, args: { input: SportsMeetInput }, ctx: Context) {
  const identity = requireSportsSetup(ctx);
  const { storage } = ctx.services;
  const fields = checkedChanges((input) => meetChanges(input as SportsMeetInput, null), { ...args.input });
  const houseIds = args.input.houses ? checkedHouseIds(ctx, identity.schoolId, args.input.houses, null) : [];
  const meet = storage.saveDocument(SPORTS_MEETS, newId(), identity.schoolId, {
    status: 'UPCOMING',
    description: null,
    endDate: null,
    venue: null,
    coverImage: null,
    programme: '',
    pointsTable: [...DEFAULT_POINTS_TABLE],
    countsTowardHouseCup: false,
    isPublic: false,
    invitedSchools: [],
    ...fields,
    houseIds,
    isPublished: false,
    linkedPostId: null,
    createdBy: identity.userId,
  });
  return meetAnswer(storage, meet, identity.userId);
}

function updateSportsMeet(_: unknown, args: { id: string; input: SportsMeetInput }, ctx: Context) {
  const identity = requireSportsSetup(ctx);
  const { storage } = ctx.services;
  const saved = storage.transaction(() => {
    const meet = ownMeet(ctx, identity.schoolId, args.id);
    const fields = checkedChanges((input) => meetChanges(input as SportsMeetInput, meet.data), { ...args.input });
    if (args.input.houses != null) fields.houseIds = checkedHouseIds(ctx, identity.schoolId, args.input.houses, meet);
    const next = storage.saveDocument(SPORTS_MEETS, meet.id, identity.schoolId, { ...meet.data, ...fields });
    // A published meet's post shows its name, days, venue and cover as they are now.
    if (next.data.isPublished === true) followMeet(storage, next, identity.userId);
    return next;
  });
  announceMeetChange(storage, saved.id, 'MEET');
  return meetAnswer(storage, saved, identity.userId);
}

function publishSportsMeet(_: unknown, args: { id: string; published: boolean }, ctx: Context) {
  const identity = requireSportsSetup(ctx);
  const { storage } = ctx.services;
  storage.transaction(() => {
    const meet = ownMeet(ctx, identity.schoolId, args.id);
    const saved = storage.saveDocument(SPORTS_MEETS, meet.id, identity.schoolId, {
      ...meet.data,
      isPublished: args.published,
    });
    // Publishing announces the meet with its own post; unpublishing takes the post down.
    const linkedPostId = followMeet(storage, saved, identity.userId);
    storage.saveDocument(SPORTS_MEETS, meet.id, identity.schoolId, { ...saved.data, linkedPostId });
  });
  const meet = ownMeet(ctx, identity.schoolId, args.id);
  announceMeetChange(storage, meet.id, 'PUBLISHED');
  return { id: meet.id, isPublished: args.published };
}

function deleteSportsMeet(_: unknown, args: { id: string }, ctx: Context) {
  const identity = requireSportsSetup(ctx);
  const { storage } = ctx.services;
  storage.transaction(() => {
    const meet = ownMeet(ctx, identity.schoolId, args.id);
    deleteMeetWithParts(storage, meet);
    followMeet(storage, { ...meet, deleted: true }, identity.userId);
  });
  announceMeetChange(storage, args.id, 'DELETED');
  return true;
}

/** Creates a house of the whole school; the administrator's, and only for their own school. */
export function createSchoolHouse(
  _: unknown,
  args: { schoolId: string; input: { name: string; color?: string | null; motto?: string | null } },
  ctx: Context,
) {
  const identity = requireSportsSetup(ctx);
  if (args.schoolId !== identity.schoolId) throw forbidden('You may add houses only to your own school.');
  const { storage } = ctx.services;
  const fields = checkedChanges((input) => houseFields(input), { ...args.input });
  return storage.transaction(() => {
    if (houseNameTaken(storage, identity.schoolId, fields.name)) {
      throw badInput(`Your school already has a house called ${fields.name}.`);
    }
    return houseAnswer(storage.saveDocument(SCHOOL_HOUSES, newId(), identity.schoolId, { ...fields, housePoints: 0 }));
  });
}

function officialAnswer(
  ctx: Context,
  schoolId: string,
  staffId: string,
  staffType: string,
  data: Record<string, unknown>,
) {
  const { storage } = ctx.services;
  return {
    id: staffId,
    firstName: String(data.firstName ?? ''),
    lastName: String(data.lastName ?? ''),
    staffType,
    isOfficial: isSportsOfficial(storage, schoolId, staffId),
    onDuty: onSportsDutyToday(storage, schoolId, staffId, schoolNow(ctx.services)),
  };
}

function sportsOfficials(_: unknown, __: unknown, ctx: Context) {
  const identity = requireSportsSetup(ctx);
  return STAFF_COLLECTIONS.flatMap(([collection, staffType]) =>
    live(ctx.services.storage, collection, identity.schoolId).map((staff) =>
      officialAnswer(ctx, identity.schoolId, staff.id, staffType, staff.data),
    ),
  ).sort((a, b) => `${a.firstName} ${a.lastName}`.localeCompare(`${b.firstName} ${b.lastName}`));
}

function setSportsOfficial(_: unknown, args: { staffId: string; enabled: boolean }, ctx: Context) {
  const identity = requireSportsSetup(ctx);
  const { storage } = ctx.services;
  for (const [collection, staffType] of STAFF_COLLECTIONS) {
    const staff = liveRecord(storage, collection, identity.schoolId, args.staffId);
    if (!staff) continue;
    storage.saveDocument(SPORTS_OFFICIALS, staff.id, identity.schoolId, { staffId: staff.id, enabled: args.enabled });
    // Every open meet screen re-reads its access with the meet.
    for (const meet of live(storage, SPORTS_MEETS, identity.schoolId))
      announceMeetChange(storage, meet.id, 'OFFICIALS');
    return officialAnswer(ctx, identity.schoolId, staff.id, staffType, staff.data);
  }
  throw notFound('No teacher or staff member of your school has that id.');
}

export function sportsModule(): FeatureModule {
  return {
    typeDefs: typeDefs + sportsEventTypeDefs + sportsHeatTypeDefs + sportsVoteCategoryTypeDefs,
    resolvers: {
      Query: {
        ...sportsEventResolvers.Query,
        mySportsAccess: (_: unknown, __: unknown, ctx: Context) => {
          const { canSetup, canOperate } = sportsAccessOf(ctx);
          return { canSetup, canOperate };
        },
        sportsMeets: (_: unknown, __: unknown, ctx: Context) => {
          const { identity } = sportsAccessOf(ctx);
          const { storage } = ctx.services;
          return live(storage, SPORTS_MEETS, identity.schoolId)
            .sort((a, b) => String(b.data.startDate).localeCompare(String(a.data.startDate)))
            .map((meet) => meetAnswer(storage, meet, identity.userId));
        },
        sportsMeet: (_: unknown, args: { id: string }, ctx: Context) => {
          const { identity } = sportsAccessOf(ctx);
          const meet = meetOfSchool(ctx.services.storage, identity.schoolId, args.id);
          return meet ? meetAnswer(ctx.services.storage, meet, identity.userId) : null;
        },
        sportsSchoolHouses: (_: unknown, __: unknown, ctx: Context) =>
          schoolHouses(ctx.services.storage, sportsAccessOf(ctx).identity.schoolId).map(houseAnswer),
        sportsOfficials,
      },
      Mutation: {
        createSportsMeet,
        updateSportsMeet,
        publishSportsMeet,
        deleteSportsMeet,
        createSchoolHouse,
        setSportsOfficial,
        ...sportsEventResolvers.Mutation,
        ...sportsHeatResolvers.Mutation,
        ...sportsVoteCategoryResolvers.Mutation,
      },
      Subscription: {
        sportsMeetUpdated: {
          subscribe: (_: unknown, args: { meetId: string }, ctx: Context) => {
            const { identity } = sportsAccessOf(ctx);
            ownMeet(ctx, identity.schoolId, args.meetId);
            return sportsFeedOf(ctx.services.storage).subscribe(args.meetId);
          },
          resolve: (change: unknown) => change,
        },
      },
    },
  };
}
