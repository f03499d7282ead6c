/** The student points settings: the switches, the activities' texts, and the form the panel edits. */

export const POINT_SWITCHES = [
  ['enabled', 'Student points', 'Students earn points from their activity in the app.'],
  [
    'attendancePointsEnabled',
    'Attendance points',
    'Points for being present, and small deductions for lateness or unexcused absence.',
  ],
  ['leaderboardEnabled', 'Leaderboards', "Class and school rankings for this term's points."],
  ['allowDisplayNames', 'Student-chosen usernames', 'Otherwise leaderboards show first name and last initial only.'],
  ['shopEnabled', 'Shop', 'Students spend coins on streak freezes and leaderboard flair. Never affects level or rank.'],
  [
    'stakesEnabled',
    'Bet on yourself',
    'Off by default. Students stake coins on reaching a goal in a few days. Coins only — never leaderboard points.',
  ],
  [
    'shareFlashcards',
    'Share flashcards with other schools',
    'On by default. Flashcard decks made from your lesson notes also go to students in the same grade at other schools.',
  ],
  [
    'shareRevisionQuestions',
    'Share revision questions with other schools',
    "On by default. Questions from your students' self-quizzes (never their answers or names) can appear in revision games at other schools.",
  ],
  [
    'disciplinaryHousePointsEnabled',
    'Disciplinary records cost house points',
    "Each disciplinary record takes a few points from the student's HOUSE. Never their own points.",
  ],
] as const;

export type PointSwitch = (typeof POINT_SWITCHES)[number][0];
export type PointSwitches = Record<PointSwitch, boolean>;

export const POINT_RULE_LABELS: Readonly<Record<string, string>> = {
  BOOK_COMPLETED: 'Finishing a Learning Centre book',
  READ_ALONG_COMPLETED: 'Listening to a whole book (read-along)',
  CONTENT_VIEWED: 'Opening a fact, picture or video',
  WORD_LOOKUP: 'Looking up a word while reading',
  SELF_QUIZ_SUBMITTED: 'Taking a self-quiz',
  SELF_QUIZ_PER_CORRECT: 'Each correct self-quiz answer',
  SELF_QUIZ_PERFECT_BONUS: 'Perfect self-quiz bonus',
  ASSIGNMENT_ON_TIME: 'Assignment handed in on time',
  ASSIGNMENT_EARLY_BONUS: 'Bonus for a day early',
  ATTENDANCE_PRESENT: 'Present at school',
  ATTENDANCE_LATE: 'Late to school',
  ATTENDANCE_ABSENT: 'Unexcused absence',
  WORD_OF_THE_DAY_PLAYED: 'Playing Word of the Day',
  WORD_OF_THE_DAY_CORRECT: 'Word of the Day bonus for a correct answer',
  QUIZ_RUSH_PLAYED: 'Playing a round of Quiz Rush',
  QUIZ_RUSH_PER_CORRECT: 'Each correct Quiz Rush answer',
  FLASHCARDS_DECK: 'Finishing a flashcard deck (once per deck a week)',
  WORD_SCRAMBLE_PLAYED: 'Playing a round of Word Scramble',
  WORD_SCRAMBLE_PER_CORRECT: 'Each word unscrambled correctly',
  FACT_OR_FICTION_PLAYED: 'Playing a round of Fact or Fiction',
  FACT_OR_FICTION_PER_CORRECT: 'Each Fact or Fiction statement right',
  BOSS_BATTLE_PLAYED: 'Fighting a Boss Battle',
  BOSS_DEFEATED_BONUS: 'Beating the weekly boss (once a week)',
  DAILY_PUZZLE_PLAYED: 'Playing the Daily Puzzle',
  DAILY_PUZZLE_CORRECT: 'Daily Puzzle bonus for solving it',
  DAILY_QUESTS_BONUS: 'Bonus for finishing all daily quests',
  WEEKLY_CHALLENGE_BONUS: 'Bonus for each weekly challenge',
  DISCIPLINARY_HOUSE_POINTS: 'House points per disciplinary record (if turned on)',
};

/** An activity's text; a rule the page does not know is shown by its key. */
export const ruleLabel = (rule: string) => POINT_RULE_LABELS[rule] ?? rule;

export interface PointRule {
  rule: string;
  points: number;
  defaultPoints: number;
  /** Meaningless when `defaultDailyCap` is null: the activity has no daily limit. */
  dailyCap: number | null;
  defaultDailyCap: number | null;
}

export type GamificationSettingsRecord = PointSwitches & { rules: PointRule[]; updatedAt: string | null };

export interface GamificationSettingsInput extends PointSwitches {
  rules: Array<{ rule: string; points: number; dailyCap?: number }>;
}

/** A rule as the form holds it: an emptied field stays empty (""). */
export interface RuleField extends Omit<PointRule, 'points' | 'dailyCap'> {
  points: number | '';
  dailyCap: number | '';
}

export interface PointsForm {
  switches: PointSwitches;
  rules: RuleField[];
}

export const DAILY_CAP_BOUNDS = { min: 1, max: 50 } as const;

/** The points a rule takes: a deduction (default below 0) stays one. */
export const pointBounds = (defaultPoints: number) =>
  defaultPoints < 0 ? ({ min: -20, max: 0 } as const) : ({ min: 0, max: 100 } as const);

export function formFromSettings(settings: GamificationSettingsRecord): PointsForm {
  const switches = Object.fromEntries(POINT_SWITCHES.map(([key]) => [key, settings[key] === true])) as PointSwitches;
  return {
    switches,
    rules: settings.rules.map((rule) => ({ ...rule, dailyCap: rule.dailyCap ?? '' })),
  };
}

/** Every rule back at its defaults, in the form only. */
export const resetRules = (rules: readonly RuleField[]): RuleField[] =>
  rules.map((rule) => ({ ...rule, points: rule.defaultPoints, dailyCap: rule.defaultDailyCap ?? '' }));

/**
 * What a save sends: all nine switches, and only the rules whose points or daily limit differ from
 * the defaults (an emptied field counts as its default). A rule with a daily limit always carries it.
 */
export function settingsInput(form: PointsForm): GamificationSettingsInput {
  const rules = form.rules.flatMap((rule) => {
    const points = rule.points === '' ? rule.defaultPoints : rule.points;
    const hasCap = rule.defaultDailyCap !== null;
    const dailyCap = !hasCap || rule.dailyCap === '' ? rule.defaultDailyCap : rule.dailyCap;
    if (points === rule.defaultPoints && dailyCap === rule.defaultDailyCap) return [];
    return [hasCap ? { rule: rule.rule, points, dailyCap: dailyCap as number } : { rule: rule.rule, points }];
  });
  const switches = Object.fromEntries(POINT_SWITCHES.map(([key]) => [key, form.switches[key] === true]));
  return { ...(switches as PointSwitches), rules };
}

const within = (value: number, { min, max }: { min: number; max: number }) =>
  Number.isInteger(value) && value >= min && value <= max;

/** The first value the server would refuse, as a message naming the activity; null when all fit. */
export function firstProblem(form: PointsForm): string | null {
  for (const rule of form.rules) {
    const bounds = pointBounds(rule.defaultPoints);
    if (rule.points !== '' && !within(rule.points, bounds)) {
      return `Points for ${ruleLabel(rule.rule)} must be a whole number from ${bounds.min} to ${bounds.max}.`;
    }
    if (rule.defaultDailyCap !== null && rule.dailyCap !== '' && !within(rule.dailyCap, DAILY_CAP_BOUNDS)) {
      return `The daily limit for ${ruleLabel(rule.rule)} must be a whole number from 1 to 50.`;
    }
  }
  return null;
}
