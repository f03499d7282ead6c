/**
 * Days, activity texts and form conversions of the challenges, Double-XP events, prizes and
 * statements screens. "Today" here is the UTC calendar day, as the server and the student app count it.
 */
import { DAY_MS } from '@qen/contract';

/** Today's UTC calendar day as year-month-day text. */
export const utcToday = (now: Date = new Date()): string => now.toISOString().slice(0, 10);

/** The day `days` after a year-month-day text. */
export function addDays(day: string, days: number): string {
  return new Date(Date.parse(`${day}T00:00:00Z`) + days * DAY_MS).toISOString().slice(0, 10);
}

export type RecordState = 'Upcoming' | 'Running' | 'Ended';

/** Where a record of two days stands against today, comparing the day texts. */
export function recordState(record: { startDay: string; endDay: string }, today: string): RecordState {
  if (record.endDay < today) return 'Ended';
  if (record.startDay > today) return 'Upcoming';
  return 'Running';
}

/** [key, challenge text, Double-XP text] for the learning activities. */
const ACTIONS: ReadonlyArray<readonly [string, string, string]> = [
  ['BOOK_COMPLETED', 'Books finished', 'Finishing books'],
  ['READ_ALONG_COMPLETED', 'Read-alongs finished', 'Read-alongs'],
  ['CONTENT_VIEWED', 'Facts, pictures or videos explored', 'Facts, pictures and videos'],
  ['WORD_LOOKUP', 'Words looked up', 'Looking up words'],
  ['SELF_QUIZ_SUBMITTED', 'Self-quizzes taken', 'Self-quizzes'],
  ['ASSIGNMENT_SUBMITTED', 'Assignments handed in on time', 'Assignments handed in'],
  ['WORD_OF_THE_DAY', 'Word of the Day played', 'Word of the Day'],
  ['QUIZ_RUSH', 'Quiz Rush rounds played', 'Quiz Rush'],
  ['FLASHCARDS', 'Flashcard decks finished', 'Flashcards'],
  ['WORD_SCRAMBLE', 'Word Scramble rounds played', 'Word Scramble'],
  ['FACT_OR_FICTION', 'Fact or Fiction rounds played', 'Fact or Fiction'],
  ['BOSS_BATTLE', 'Boss battles fought', 'Boss Battle'],
  ['DAILY_PUZZLE', 'Daily Puzzles played', 'Daily Puzzle'],
];

export const CHALLENGE_ACTIONS: ReadonlyArray<readonly [string, string]> = ACTIONS.map(([key, text]) => [key, text]);
export const XP_EVENT_ACTIONS: ReadonlyArray<readonly [string, string]> = ACTIONS.map(([key, , text]) => [key, text]);

const textOf = (table: ReadonlyArray<readonly [string, string]>, key: string) =>
  table.find(([k]) => k === key)?.[1] ?? key;
export const challengeActionText = (key: string) => textOf(CHALLENGE_ACTIONS, key);
export const xpEventActionText = (key: string) => textOf(XP_EVENT_ACTIONS, key);

/** The boosted activities of an event as a list, or "All learning" when none is chosen. */
export const eventActionsText = (actions: readonly string[]) =>
  actions.length ? actions.map(xpEventActionText).join(', ') : 'All learning';

export type AudienceType = 'SCHOOL' | 'CLASS' | 'HOUSE';

export interface ChallengeForm {
  title: string;
  description: string;
  metric: 'COUNT' | 'XP';
  action: string;
  target: string;
  reward: string;
  startDay: string;
  endDay: string;
  audienceType: AudienceType;
  classSections: string[];
  houses: string[];
  mode: 'INDIVIDUAL' | 'TEAM';
}

/** A new challenge: three books in two weeks counting both days, for the whole school. */
export const newChallengeForm = (today: string): ChallengeForm => ({
  title: '',
  description: '',
  metric: 'COUNT',
  action: 'BOOK_COMPLETED',
  target: '3',
  reward: '30',
  startDay: today,
  endDay: addDays(today, 13),
  audienceType: 'SCHOOL',
  classSections: [],
  houses: [],
  mode: 'INDIVIDUAL',
});

/** The input sent: only the activity and the chosen list the goal and audience use. */
export function challengeInputOf(form: ChallengeForm) {
  return {
    title: form.title,
    description: form.description,
    metric: form.metric,
    action: form.metric === 'COUNT' ? form.action : null,
    target: Number(form.target),
    reward: Number(form.reward),
    startDay: form.startDay,
    endDay: form.endDay,
    audience: {
      type: form.audienceType,
      classSections: form.audienceType === 'CLASS' ? form.classSections : [],
      houses: form.audienceType === 'HOUSE' ? form.houses : [],
    },
    mode: form.mode,
  };
}

/** The list with `id` added when ticked, removed when not. */
export const toggled = (list: readonly string[], id: string, ticked: boolean) =>
  ticked ? (list.includes(id) ? [...list] : [...list, id]) : list.filter((item) => item !== id);

export interface XpEventForm {
  title: string;
  multiplier: string;
  actions: string[];
  startDay: string;
  endDay: string;
}

/** A new event: double points for a week, both days counted. */
export const newXpEventForm = (today: string): XpEventForm => ({
  title: '',
  multiplier: '2',
  actions: [],
  startDay: today,
  endDay: addDays(today, 6),
});

export const xpEventInputOf = (form: XpEventForm) => ({
  title: form.title,
  multiplier: Number(form.multiplier),
  actions: form.actions,
  startDay: form.startDay,
  endDay: form.endDay,
});

export interface PrizeForm {
  title: string;
  description: string;
  cost: string;
  stock: string;
  maxPerStudent: string;
  isActive: boolean;
}

export const newPrizeForm = (): PrizeForm => ({
  title: '',
  description: '',
  cost: '200',
  stock: '',
  maxPerStudent: '1',
  isActive: true,
});

/** The input sent: an empty "how many" is no limit. */
export const prizeInputOf = (form: PrizeForm) => ({
  title: form.title,
  description: form.description,
  cost: Number(form.cost),
  stock: form.stock.trim() === '' ? null : Number(form.stock),
  maxPerStudent: Number(form.maxPerStudent),
  isActive: form.isActive,
});

export const stockText = (stock: number | null) => (stock == null ? 'No limit' : String(stock));

/** [level, text]; the empty level is everyone. */
export const FACT_LEVELS: ReadonlyArray<readonly [string, string]> = [
  ['', 'Everyone'],
  ['0', 'Early years'],
  ['1', 'Grades 1\u20133'],
  ['2', 'Grades 4\u20136'],
  ['3', 'Grades 7\u20139'],
  ['4', 'Grades 10\u201312'],
];

export const factLevelText = (level: number | null | undefined) =>
  FACT_LEVELS.find(([key]) => level != null && key === String(level))?.[1] ?? 'Everyone';

export interface FactForm {
  statement: string;
  isTrue: boolean;
  level: string;
  explanation: string;
  isPublic: boolean;
}

export const newFactForm = (): FactForm => ({
  statement: '',
  isTrue: true,
  level: '',
  explanation: '',
  isPublic: true,
});

export const factInputOf = (form: FactForm) => ({
  statement: form.statement,
  isTrue: form.isTrue,
  explanation: form.explanation,
  level: form.level === '' ? null : Number(form.level),
  isPublic: form.isPublic,
});
