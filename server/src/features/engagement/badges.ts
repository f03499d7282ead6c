/**
 * Badges: the built-in ones every student can earn, and the school's own, earned by reaching a
 * target on one of the badge metrics. Any badge may give one of the school's active student awards.
 */
import type { Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { markDeleted } from '../../sync/records.js';
import { live } from '../../shared/schoolDay.js';
import { adminOf, checkedText, oneOf, ownRecord, studentAward, wholeIn } from './checks.js';

export const SCHOOL_BADGES = 'school_badges';
/** One record per school, keyed by the school's id: the award each built-in badge gives. */
export const BADGE_AWARD_LINKS = 'badge_award_links';

/** [key, title, description, icon] */
export const BUILT_IN_BADGES: ReadonlyArray<readonly [string, string, string, string]> = [
  ['FIRST_BOOK', 'First Chapter', 'Finished a first book.', 'book-open-variant'],
  ['BOOKWORM', 'Bookworm', 'Finished 25 books.', 'ribbon'],
  ['WEEK_STREAK', 'On a Roll', 'Learned seven days in a row.', 'calendar-check'],
  ['QUIZ_WHIZ', 'Quiz Whiz', 'Full marks on ten self-quizzes.', 'lightbulb-on'],
  ['BOSS_SLAYER', 'Boss Slayer', 'Defeated a boss in Boss Battle.', 'crown'],
  ['LEVEL_TEN', 'High Flyer', 'Reached level 10.', 'rocket-launch'],
];

/** What a school's own badge can be earned for. */
export const BADGE_METRICS: ReadonlyArray<readonly [string, string]> = [
  ['books', 'Books finished'],
  ['read_alongs', 'Read-alongs finished'],
  ['self_quizzes', 'Self-quizzes taken'],
  ['assignments_on_time', 'Assignments handed in on time'],
  ['words_looked_up', 'Words looked up'],
  ['games_played', 'Game rounds played'],
  ['streak_days', 'Longest streak (days)'],
  ['xp', 'XP earned'],
];

export const BADGE_ICON_KEYS = [
  'star-circle',
  'trophy',
  'medal',
  'ribbon',
  'crown',
  'rocket-launch',
  'book-open-variant',
  'lightbulb-on',
  'heart',
  'flag-checkered',
  'school',
  'calendar-check',
] as const;

export const badgeTypeDefs = `
type BuiltInBadge { key: String!, title: String!, description: String!, icon: String!, award: ID }
type SchoolBadge { id: ID!, title: String!, description: String!, icon: String!, metric: String!, target: Int!, award: ID }
type BadgeMetric { key: String!, label: String! }
type BadgeSetup { builtIn: [BuiltInBadge!]!, schoolBadges: [SchoolBadge!]!, metrics: [BadgeMetric!]!, icons: [String!]! }
input SchoolBadgeInput { title: String!, description: String, icon: String!, metric: String!, target: Int!, award: ID }
extend type Query { badgeSetup(schoolId: ID!): BadgeSetup! }
extend type Mutation {
  createSchoolBadge(schoolId: ID!, input: SchoolBadgeInput!): SchoolBadge!
  updateSchoolBadge(schoolId: ID!, id: ID!, input: SchoolBadgeInput!): SchoolBadge!
  "Students who have the badge keep it."
  deleteSchoolBadge(schoolId: ID!, id: ID!): Boolean!
  "Links a built-in badge to one of the school's student awards, or unlinks it with no award."
  setBadgeAward(schoolId: ID!, badgeKey: String!, awardId: ID): BadgeSetup!
}
`;

export interface SchoolBadgeInput {
  title: string;
  description?: string | null;
  icon: string;
  metric: string;
  target: number;
  award?: string | null;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

function linksOf(storage: Storage, schoolId: string): Record<string, string> {
  const links = storage.getRecord(BADGE_AWARD_LINKS, schoolId)?.data.links;
  return links && typeof links === 'object' ? (links as Record<string, string>) : {};
}

const badgeAnswer = (record: { id: string; data: Record<string, unknown> }) => ({
  id: record.id,
  title: text(record.data.title),
  description: text(record.data.description),
  icon: text(record.data.icon) || 'star-circle',
  metric: text(record.data.metric),
  target: Number(record.data.target ?? 1),
  award: typeof record.data.award === 'string' ? record.data.award : null,
});

export function badgeSetupOf(storage: Storage, schoolId: string) {
  const links = linksOf(storage, schoolId);
  return {
    builtIn: BUILT_IN_BADGES.map(([key, title, description, icon]) => ({
      key,
      title,
      description,
      icon,
      award: links[key] ?? null,
    })),
    schoolBadges: live(storage, SCHOOL_BADGES, schoolId)
      .sort((a, b) => text(a.data.createdAt).localeCompare(text(b.data.createdAt)))
      .map(badgeAnswer),
    metrics: BADGE_METRICS.map(([key, label]) => ({ key, label })),
    icons: [...BADGE_ICON_KEYS],
  };
}

function badgeValues(storage: Storage, schoolId: string, input: SchoolBadgeInput) {
  return {
    title: checkedText(input.title, 40, 'The name'),
    description: checkedText(input.description, 120, 'The description', false),
    icon: oneOf(input.icon, BADGE_ICON_KEYS, 'The icon'),
    metric: oneOf(
      input.metric,
      BADGE_METRICS.map(([key]) => key),
      'What the badge is earned for',
    ),
    target: wholeIn(input.target, 1, 10_000, 'The target'),
    award: input.award ? studentAward(storage, schoolId, input.award).id : null,
  };
}

export const badgeResolvers = {
  Query: {
    badgeSetup: (_: unknown, args: { schoolId: string }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      return badgeSetupOf(ctx.services.storage, args.schoolId);
    },
  },
  Mutation: {
    createSchoolBadge: (_: unknown, args: { schoolId: string; input: SchoolBadgeInput }, ctx: Context) => {
      const identity = adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      const values = badgeValues(storage, args.schoolId, args.input);
      return badgeAnswer(
        storage.saveDocument(SCHOOL_BADGES, newId(), args.schoolId, { ...values, createdBy: identity.userId }),
      );
    },
    updateSchoolBadge: (_: unknown, args: { schoolId: string; id: string; input: SchoolBadgeInput }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      const stored = ownRecord(storage, SCHOOL_BADGES, args.schoolId, args.id, 'Badge');
      const values = badgeValues(storage, args.schoolId, args.input);
      return badgeAnswer(storage.saveDocument(SCHOOL_BADGES, stored.id, args.schoolId, { ...stored.data, ...values }));
    },
    deleteSchoolBadge: (_: unknown, args: { schoolId: string; id: string }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      markDeleted(storage, ownRecord(storage, SCHOOL_BADGES, args.schoolId, args.id, 'Badge'));
      return true;
    },
    setBadgeAward: (
      _: unknown,
      args: { schoolId: string; badgeKey: string; awardId?: string | null },
      ctx: Context,
    ) => {
      const identity = adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      if (!BUILT_IN_BADGES.some(([key]) => key === args.badgeKey)) throw badInput('That is not a built-in badge.');
      const links = { ...linksOf(storage, args.schoolId) };
      if (args.awardId) links[args.badgeKey] = studentAward(storage, args.schoolId, args.awardId).id;
      else delete links[args.badgeKey];
      storage.saveDocument(BADGE_AWARD_LINKS, args.schoolId, args.schoolId, { links, updatedBy: identity.userId });
      return badgeSetupOf(storage, args.schoolId);
    },
  },
};
