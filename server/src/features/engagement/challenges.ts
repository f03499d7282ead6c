/**
 * Challenges: goals for a period (do an activity a number of times, or earn an amount of XP) with an
 * XP reward, for the whole school, some classes or some houses, taken alone or as a team. The
 * student app counts and pays them; here the administrator sets them up.
 */
import type { Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { markDeleted } from '../../sync/records.js';
import { SCHOOL_HOUSES } from '../grades/index.js';
import { live, liveRecord } from '../../shared/schoolDay.js';
import { adminOf, answerOf, checkedDays, checkedText, newestFirst, oneOf, ownRecord, wholeIn } from './checks.js';

export const SCHOOL_CHALLENGES = 'school_challenges';

/** The learning activities a challenge can count and a Double-XP event can boost. */
export const ENGAGEMENT_ACTIONS = [
  'BOOK_COMPLETED',
  'READ_ALONG_COMPLETED',
  'CONTENT_VIEWED',
  'WORD_LOOKUP',
  'SELF_QUIZ_SUBMITTED',
  'ASSIGNMENT_SUBMITTED',
  'WORD_OF_THE_DAY',
  'QUIZ_RUSH',
  'FLASHCARDS',
  'WORD_SCRAMBLE',
  'FACT_OR_FICTION',
  'BOSS_BATTLE',
  'DAILY_PUZZLE',
] as const;

export const challengeTypeDefs = `
type ChallengeAudience { type: String!, classSections: [ID!]!, houses: [ID!]! }
type SchoolChallenge {
  id: ID!, title: String!, description: String!, metric: String!, action: String, target: Int!, reward: Int!,
  startDay: String!, endDay: String!, audience: ChallengeAudience!, isPublished: Boolean!,
  "Students who finished or, for a team goal, students paid."
  completions: Int!
  mode: String!, teamsCompleted: Int!, createdAt: String
}
input ChallengeAudienceInput { type: String!, classSections: [ID!], houses: [ID!] }
input SchoolChallengeInput {
  title: String!, description: String, metric: String!, action: String, target: Int!, reward: Int!,
  startDay: String!, endDay: String!, audience: ChallengeAudienceInput!, mode: String
}
extend type Query { schoolChallenges(schoolId: ID!): [SchoolChallenge!]! }
extend type Mutation {
  createSchoolChallenge(schoolId: ID!, input: SchoolChallengeInput!): SchoolChallenge!
  updateSchoolChallenge(schoolId: ID!, id: ID!, input: SchoolChallengeInput!): SchoolChallenge!
  "Students who already finished keep their points."
  deleteSchoolChallenge(schoolId: ID!, id: ID!): Boolean!
}
`;

export interface ChallengeInput {
  title: string;
  description?: string | null;
  metric: string;
  action?: string | null;
  target: number;
  reward: number;
  startDay: string;
  endDay: string;
  audience: { type: string; classSections?: string[] | null; houses?: string[] | null };
  mode?: string | null;
}

/** The ids, each once, every one a live record of the school. */
function ownIds(storage: Storage, collection: string, schoolId: string, ids: unknown, what: string): string[] {
  const list = [...new Set(Array.isArray(ids) ? ids.map(String) : [])];
  if (list.length === 0) throw badInput(`Choose at least one ${what}.`);
  for (const id of list) {
    if (!liveRecord(storage, collection, schoolId, id)) throw badInput(`That ${what} is not in your school.`);
  }
  return list;
}

/** The stored fields of a challenge from its form, checked. */
function challengeValues(storage: Storage, schoolId: string, input: ChallengeInput) {
  const metric = oneOf(input.metric, ['COUNT', 'XP'], 'The goal');
  const type = oneOf(input.audience?.type, ['SCHOOL', 'CLASS', 'HOUSE'], 'Who it\u2019s for');
  const { startDay, endDay } = checkedDays(input.startDay, input.endDay);
  return {
    title: checkedText(input.title, 80, 'The title'),
    description: checkedText(input.description, 400, 'The description', false),
    metric,
    action: metric === 'COUNT' ? oneOf(input.action, ENGAGEMENT_ACTIONS, 'The activity') : null,
    target: wholeIn(input.target, 1, 1000, 'The target'),
    reward: wholeIn(input.reward, 1, 200, 'The reward'),
    startDay,
    endDay,
    audience: {
      type,
      classSections:
        type === 'CLASS' ? ownIds(storage, 'class_sections', schoolId, input.audience.classSections, 'class') : [],
      houses: type === 'HOUSE' ? ownIds(storage, SCHOOL_HOUSES, schoolId, input.audience.houses, 'house') : [],
    },
    mode: oneOf(input.mode ?? 'INDIVIDUAL', ['INDIVIDUAL', 'TEAM'], 'Individual or team'),
  };
}

const challengeAnswer = (record: Parameters<typeof answerOf>[0]) => {
  const data = answerOf(record) as Record<string, unknown>;
  return { ...data, completions: Number(data.completions ?? 0), teamsCompleted: Number(data.teamsCompleted ?? 0) };
};

export const challengeResolvers = {
  Query: {
    schoolChallenges: (_: unknown, args: { schoolId: string }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      return live(ctx.services.storage, SCHOOL_CHALLENGES, args.schoolId).sort(newestFirst).map(challengeAnswer);
    },
  },
  Mutation: {
    createSchoolChallenge: (_: unknown, args: { schoolId: string; input: ChallengeInput }, ctx: Context) => {
      const identity = adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      const values = challengeValues(storage, args.schoolId, args.input);
      const saved = storage.saveDocument(SCHOOL_CHALLENGES, newId(), args.schoolId, {
        ...values,
        isPublished: true,
        completions: 0,
        teamsCompleted: 0,
        createdBy: identity.userId,
      });
      return challengeAnswer(saved);
    },
    updateSchoolChallenge: (
      _: unknown,
      args: { schoolId: string; id: string; input: ChallengeInput },
      ctx: Context,
    ) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      const stored = ownRecord(storage, SCHOOL_CHALLENGES, args.schoolId, args.id, 'Challenge');
      const values = challengeValues(storage, args.schoolId, args.input);
      return challengeAnswer(
        storage.saveDocument(SCHOOL_CHALLENGES, stored.id, args.schoolId, { ...stored.data, ...values }),
      );
    },
    deleteSchoolChallenge: (_: unknown, args: { schoolId: string; id: string }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      markDeleted(storage, ownRecord(storage, SCHOOL_CHALLENGES, args.schoolId, args.id, 'Challenge'));
      return true;
    },
  },
};
