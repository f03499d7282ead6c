/** The rules the teaching-quality screens share: labels and tones, term choice, week marks, follow-ups. */
import type { KitTone } from '@/core/ui/compact/kit';
import { toNoonUtc } from '@/core/format/dateInput';
import { readDateMs } from '@/core/format/serverTime';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type {
  MarkStatus,
  MarkWeekTaughtInput,
  TaughtValue,
  TeachingWeek,
  TermChoice,
  TopicSignal,
} from '../api/teachingQuality';
import type { FollowUpStatus, LessonObservation } from '../api/qualityObservations';

const PICKED_DAY = new Intl.DateTimeFormat('en-GB', {
  day: '2-digit',
  month: 'short',
  year: 'numeric',
  timeZone: 'UTC',
});

/**
 * A day picked in a date box (sent as noon UTC; back as ISO text or millisecond digits) in the en-GB
 * form, "05 Mar 2025": its UTC day, so it is the same day in every time zone. Empty for none.
 */
export function shownDay(value: unknown): string {
  const ms = readDateMs(value);
  return ms === null ? '' : PICKED_DAY.format(new Date(ms));
}

/** A moment the server recorded (ISO text or millisecond digits) as this computer's day, "05 Mar 2025"; empty for none. */
export const localDay = (value: unknown) => formatDate(readDateMs(value));

/** Parts that exist, joined by a middle dot between spaces. */
export const dotJoin = (...parts: Array<string | null | undefined | false>): string =>
  parts.filter((p): p is string => typeof p === 'string' && p !== '').join(' · ');

export const pairLabel = (row: { classLabel: string; subjectName: string }) => dotJoin(row.classLabel, row.subjectName);

export const TAUGHT_LABELS: Record<TaughtValue, readonly [string, KitTone]> = {
  TAUGHT: ['Taught', 'ok'],
  PARTLY: ['Partly taught', 'warn'],
  NOT_TAUGHT: ['Not taught', 'bad'],
  NOT_MARKED: ['Not marked', 'muted'],
  NOT_PLANNED: ['Not in scheme', 'muted'],
};

export const SIGNAL_TONES: Record<TopicSignal, KitTone> = {
  REVISIT: 'bad',
  TESTED_NOT_TAUGHT: 'warn',
  DUE_NOT_MARKED: 'warn',
  SKIPPED: 'warn',
  OK: 'ok',
};

export const LINKED_HOW_LABELS: Record<string, string> = {
  LINKED: 'Linked by hand',
  NAME: 'Matched by its topic text',
  WEEK: "From its assignment's week",
};

export const FOLLOW_UP_STATUS: Record<FollowUpStatus, readonly [string, KitTone]> = {
  OPEN: ['Open', 'warn'],
  DONE: ['Done', 'ok'],
  DROPPED: ['Dropped', 'muted'],
};

/** The lesson-note line of a coverage row. */
export function lessonNoteLine(count: number, termLessonNote: boolean): string {
  const weekly = `${count} weekly lesson ${count === 1 ? 'note' : 'notes'}`;
  if (!termLessonNote) return weekly;
  return count === 0 ? 'Whole-term lesson note' : `Whole-term lesson note, ${weekly}`;
}

/** Each session once, in the order of its first term, with its label. */
export function sessionOptions(terms: readonly TermChoice[]): Array<readonly [string, string]> {
  const seen = new Map<string, string>();
  for (const term of terms) if (!seen.has(term.sessionId)) seen.set(term.sessionId, term.sessionLabel);
  return [...seen.entries()];
}

/** The term a session's choice lands on: its current term, else its first. */
export function termOfSession(terms: readonly TermChoice[], sessionId: string): TermChoice | null {
  const own = terms.filter((t) => t.sessionId === sessionId);
  return own.find((t) => t.current) ?? own[0] ?? null;
}

/** A term as the term choice offers it: its name, and "current" after a middle dot when it is. */
export const termOptionLabel = (term: TermChoice) => (term.current ? `${term.name} · current` : term.name);

/** What choosing a status (or "" for not marked) on a week sends, and the notice it shows. */
export function weekMarkInput(
  week: Pick<TeachingWeek, 'id'>,
  classSectionId: string,
  choice: MarkStatus | '',
  day: string,
  note: string,
): { input: MarkWeekTaughtInput; success: string } {
  const status = choice === '' ? null : choice;
  return {
    input: {
      schemeOfWorkWeekId: week.id,
      classSectionId,
      status,
      taughtOn: status && status !== 'NOT_TAUGHT' ? toNoonUtc(day) : null,
      note,
    },
    success: status === null ? 'Mark removed' : 'Week marked',
  };
}

/** A rating after choosing a level: the chosen level again clears it. */
export const nextLevel = (current: number | null, chosen: number): number | null =>
  current === chosen ? null : chosen;

/** The status badge of an observation in the list. */
export function observationBadge(o: Pick<LessonObservation, 'status' | 'teacherReply'>): readonly [string, KitTone] {
  if (o.status === 'DRAFT') return ['Draft', 'warn'];
  return o.teacherReply ? ['Replied', 'ok'] : ['Shared', 'muted'];
}

/**
 * Who a follow-up from an observation goes to: the observed teacher when a lead looks at someone
 * else's lesson; otherwise nobody is named, which means the user.
 */
export function followUpOwnerOf(isLead: boolean, observation: Pick<LessonObservation, 'teacherId' | 'aboutMe'>) {
  return isLead && !observation.aboutMe ? observation.teacherId : undefined;
}

export type CloseStatus = 'DONE' | 'DROPPED';

export const CLOSE_FORMS: Record<
  CloseStatus,
  { title: string; field: string; placeholder: string; button: string; toast: string; needsText: boolean }
> = {
  DONE: {
    title: 'Mark as done',
    field: 'What happened',
    placeholder: 'What was done, and what you noticed',
    button: 'Mark done',
    toast: 'Marked done',
    needsText: false,
  },
  DROPPED: {
    title: 'Drop this follow-up',
    field: 'Why it is being dropped',
    placeholder: 'No longer needed because…',
    button: 'Drop it',
    toast: 'Follow-up dropped',
    needsText: true,
  },
};

/** Whether the close dialog may be sent with this text. */
export const canClose = (status: CloseStatus, text: string) => !CLOSE_FORMS[status].needsText || text.trim() !== '';
