/**
 * The school's student points settings: the nine switches, each activity's points and daily limit,
 * and the defaults a school starts from. One record per school, keyed by the school's id; it keeps
 * only the values the school changed, so a later change of a default reaches every school that kept it.
 */
import type { Storage } from '../../storage/db.js';
import { GAMIFICATION_SETTINGS } from '../grades/index.js';

/** The switches with the value a school that never saved any has. */
export const SWITCH_DEFAULTS = {
  enabled: true,
  attendancePointsEnabled: true,
  leaderboardEnabled: true,
  allowDisplayNames: false,
  shopEnabled: true,
  stakesEnabled: false,
  shareFlashcards: true,
  shareRevisionQuestions: true,
  disciplinaryHousePointsEnabled: false,
} as const;
export type SwitchKey = keyof typeof SWITCH_DEFAULTS;
export const SWITCH_KEYS = Object.keys(SWITCH_DEFAULTS) as SwitchKey[];

/** Each activity's default points (below 0 takes points off) and daily limit (null: no limit), in screen order. */
export const POINT_RULE_DEFAULTS: ReadonlyArray<readonly [rule: string, points: number, dailyCap: number | null]> = [
  ['BOOK_COMPLETED', 50, null],
  ['READ_ALONG_COMPLETED', 30, 3],
  ['CONTENT_VIEWED', 2, 20],
  ['WORD_LOOKUP', 1, 20],
  ['SELF_QUIZ_SUBMITTED', 10, 5],
  ['SELF_QUIZ_PER_CORRECT', 2, null],
  ['SELF_QUIZ_PERFECT_BONUS', 15, null],
  ['ASSIGNMENT_ON_TIME', 20, null],
  ['ASSIGNMENT_EARLY_BONUS', 10, null],
  ['ATTENDANCE_PRESENT', 5, null],
  ['ATTENDANCE_LATE', -2, null],
  ['ATTENDANCE_ABSENT', -5, null],
  ['WORD_OF_THE_DAY_PLAYED', 5, 1],
  ['WORD_OF_THE_DAY_CORRECT', 5, 1],
  ['QUIZ_RUSH_PLAYED', 5, 5],
  ['QUIZ_RUSH_PER_CORRECT', 1, null],
  ['FLASHCARDS_DECK', 10, 5],
  ['WORD_SCRAMBLE_PLAYED', 5, 5],
  ['WORD_SCRAMBLE_PER_CORRECT', 1, null],
  ['FACT_OR_FICTION_PLAYED', 5, 5],
  ['FACT_OR_FICTION_PER_CORRECT', 1, null],
  ['BOSS_BATTLE_PLAYED', 10, 3],
  ['BOSS_DEFEATED_BONUS', 50, null],
  ['DAILY_PUZZLE_PLAYED', 5, 1],
  ['DAILY_PUZZLE_CORRECT', 10, 1],
  ['DAILY_QUESTS_BONUS', 25, 1],
  ['WEEKLY_CHALLENGE_BONUS', 50, null],
  ['DISCIPLINARY_HOUSE_POINTS', -5, null],
];
const DEFAULTS = new Map(POINT_RULE_DEFAULTS.map(([rule, points, dailyCap]) => [rule, { points, dailyCap }]));

export const DAILY_CAP_RANGE = [1, 50] as const;
/** The points an activity may earn: a deduction stays a deduction, never a gain. */
export const pointRange = (defaultPoints: number): readonly [number, number] =>
  defaultPoints < 0 ? [-20, 0] : [0, 100];

export interface RuleInput {
  rule: string;
  points: number;
  dailyCap?: number | null;
}
export type SettingsInput = Record<SwitchKey, boolean> & { rules: RuleInput[] };
type StoredRules = Record<string, { points: number; dailyCap: number | null }>;

const inRange = (value: unknown, [low, high]: readonly [number, number]) =>
  typeof value === 'number' && Number.isInteger(value) && value >= low && value <= high;

/**
 * The school's own values of `rules`, only where they differ from the defaults.
 * @throws RangeError naming the first unknown rule, repeated rule or value out of its range.
 */
export function checkedRules(rules: readonly RuleInput[]): StoredRules {
  const own: StoredRules = {};
  const seen = new Set<string>();
  for (const { rule, points, dailyCap } of rules) {
    const defaults = DEFAULTS.get(rule);
    if (!defaults) throw new RangeError(`${rule} is not a points rule.`);
    if (seen.has(rule)) throw new RangeError(`${rule} is listed twice.`);
    seen.add(rule);
    const range = pointRange(defaults.points);
    if (!inRange(points, range)) {
      throw new RangeError(`Points for ${rule} must be a whole number from ${range[0]} to ${range[1]}.`);
    }
    // An activity without a daily limit keeps none, whatever is sent.
    const cap = defaults.dailyCap === null ? null : (dailyCap ?? defaults.dailyCap);
    if (cap !== null && !inRange(cap, DAILY_CAP_RANGE)) {
      throw new RangeError(`The daily limit for ${rule} must be a whole number from 1 to 50.`);
    }
    if (points !== defaults.points || cap !== defaults.dailyCap) own[rule] = { points, dailyCap: cap };
  }
  return own;
}

/** The school's settings as the screens read them: every switch and every rule with its defaults. */
export function settingsOf(storage: Storage, schoolId: string) {
  const data = storage.getRecord(GAMIFICATION_SETTINGS, schoolId)?.data ?? {};
  const own = (data.rules && typeof data.rules === 'object' ? data.rules : {}) as Partial<StoredRules>;
  const switches = Object.fromEntries(
    SWITCH_KEYS.map((key) => [key, typeof data[key] === 'boolean' ? data[key] : SWITCH_DEFAULTS[key]]),
  ) as Record<SwitchKey, boolean>;
  return {
    ...switches,
    rules: POINT_RULE_DEFAULTS.map(([rule, defaultPoints, defaultDailyCap]) => ({
      rule,
      points: own[rule]?.points ?? defaultPoints,
      defaultPoints,
      dailyCap: defaultDailyCap === null ? null : (own[rule]?.dailyCap ?? defaultDailyCap),
      defaultDailyCap,
    })),
    updatedAt: typeof data.updatedAt === 'string' ? data.updatedAt : null,
  };
}
