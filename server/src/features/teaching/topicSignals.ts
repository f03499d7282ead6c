/**
 * The rules of a topic's evidence: the thresholds, what the records suggest about a topic (its
 * signal), how far its weeks were taught, and the line that reads the figures out.
 */
import { utcDayKey } from '@qen/contract';

/** Below this many marked answers a topic's percentage rests on too little to act on. */
export const THIN_MARKS = 10;
/** A class percentage under this sends a topic back for revisiting. */
export const REVISIT_BELOW = 50;

export type Taught = 'TAUGHT' | 'PARTLY' | 'NOT_TAUGHT' | 'NOT_MARKED' | 'NOT_PLANNED';
export type Signal = 'REVISIT' | 'TESTED_NOT_TAUGHT' | 'DUE_NOT_MARKED' | 'SKIPPED' | 'OK';

export const SIGNALS: Record<Signal, { label: string; text: string }> = {
  REVISIT: { label: 'Revisit', text: 'The class scored under half on the questions that tested this topic.' },
  TESTED_NOT_TAUGHT: {
    label: 'Tested, not taught',
    text: 'Questions tested this topic, but no week of it is marked as taught.',
  },
  DUE_NOT_MARKED: { label: 'Due, not marked', text: 'The week planned for this topic has passed and is not marked.' },
  SKIPPED: { label: 'Skipped', text: 'A week planned for this topic is marked as not taught.' },
  OK: { label: 'On track', text: 'Nothing in the records needs a look.' },
};

export interface SignalFacts {
  taught: Taught;
  due: boolean;
  questions: number;
  classPercent: number | null;
  thin: boolean;
}

/**
 * What the records suggest about one topic, the first rule that holds: a class score under half
 * on enough marks (REVISIT); questions on a topic no week of which is marked taught or partly
 * taught (TESTED_NOT_TAUGHT); a planned week marked not taught (SKIPPED); a due week not marked
 * (DUE_NOT_MARKED); else OK.
 */
export function signalOf(f: SignalFacts): Signal {
  if (f.classPercent !== null && !f.thin && f.classPercent < REVISIT_BELOW) return 'REVISIT';
  if (f.questions > 0 && f.taught !== 'TAUGHT' && f.taught !== 'PARTLY') return 'TESTED_NOT_TAUGHT';
  if (f.taught === 'NOT_TAUGHT') return 'SKIPPED';
  if (f.due && f.taught === 'NOT_MARKED') return 'DUE_NOT_MARKED';
  return 'OK';
}

/** The strongest mark among a topic's weeks: taught, then partly, then not taught. */
export function taughtOf(statuses: ReadonlyArray<string | null | undefined>, planned: boolean): Taught {
  if (!planned) return 'NOT_PLANNED';
  for (const status of ['TAUGHT', 'PARTLY', 'NOT_TAUGHT'] as const) if (statuses.includes(status)) return status;
  return 'NOT_MARKED';
}

export const sameTitle = (a: unknown, b: unknown) =>
  typeof a === 'string' &&
  typeof b === 'string' &&
  a.trim() !== '' &&
  a.trim().toLowerCase() === b.trim().toLowerCase();

/** The topic's line: when it was taught, how many questions tested it, and what the class scored. */
export function topicReading(
  taught: Taught,
  taughtOn: string | null,
  questions: number,
  percent: number | null,
  thin: boolean,
) {
  const when =
    taught === 'TAUGHT' || taught === 'PARTLY'
      ? `${taught === 'TAUGHT' ? 'Taught' : 'Partly taught'}${taughtOn ? ` on ${utcDayKey(taughtOn)}` : ''}`
      : taught === 'NOT_PLANNED'
        ? 'Not in the scheme'
        : taught === 'NOT_TAUGHT'
          ? 'Marked not taught'
          : 'Not marked yet';
  if (questions === 0) return `${when}; not tested yet.`;
  const score = percent === null ? 'no marked answers' : `the class scored ${Math.round(percent)}%`;
  return `${when}; ${questions} ${questions === 1 ? 'question' : 'questions'}, ${score}${thin ? ' on few marks' : ''}.`;
}
