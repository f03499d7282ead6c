/** How the cover plan window words a plan and turns the planner's edits into the choices it sends. */
import type { KitTone } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { CoverPlan, CoverPlanChoice, CoverPlanHistoryLine, CoverPlanLesson } from '../api/coverPlans';

/** The select's value for "Leave without cover"; never a teacher id. */
export const NO_COVER = '__no_cover__';

const PLAN_STATUS: Readonly<Record<string, [string, KitTone]>> = {
  PROPOSED: ['Proposed', 'warn'],
  ACCEPTED: ['Accepted', 'ok'],
  CANCELLED: ['Cancelled', 'muted'],
};

const LESSON_STATUS: Readonly<Record<string, [string, KitTone]>> = {
  OPEN: ['Not decided', 'muted'],
  COVERED: ['Covered', 'ok'],
  NO_COVER: ['No cover', 'warn'],
  MOVED: ['No longer on the timetable', 'muted'],
};

/** A status's words and tone; an unknown status shows its own value, muted. */
export const planStatusBadge = (status: string): [string, KitTone] => PLAN_STATUS[status] ?? [status, 'muted'];
export const lessonStatusBadge = (status: string): [string, KitTone] => LESSON_STATUS[status] ?? [status, 'muted'];

/** "Cover for Ada Obi, monday 2025-03-10"; "Cover plan" before the plan is known. */
export function planTitle(plan: Pick<CoverPlan, 'teacherName' | 'weekday' | 'date'> | null | undefined): string {
  if (!plan) return 'Cover plan';
  const weekday = plan.weekday ? `${plan.weekday.toLowerCase()} ` : '';
  return `Cover for ${plan.teacherName || 'a teacher'}, ${weekday}${plan.date}`;
}

/** "Period 3 · 09:40 to 10:20", "Period 3 · no time". */
export function lessonTime(lesson: Pick<CoverPlanLesson, 'period' | 'timeStart' | 'timeEnd'>): string {
  const start = lesson.timeStart || 'no time';
  return `Period ${lesson.period} · ${start}${lesson.timeEnd ? ` to ${lesson.timeEnd}` : ''}`;
}

export const lessonWhat = (lesson: Pick<CoverPlanLesson, 'subjectName' | 'className'>) =>
  `${lesson.subjectName || 'Lesson'}, ${lesson.className || 'a class'}`;

/** "Accepted by Administrator 10 Mar 2025, 08:12: 3 of 4 lessons covered." */
export function historyText(line: CoverPlanHistoryLine): string {
  const action = line.action ? line.action.charAt(0).toUpperCase() + line.action.slice(1).toLowerCase() : '';
  const by = line.byName ? `by ${line.byName} ` : '';
  return `${action} ${by}${formatDate(line.at, true)}${line.text ? `: ${line.text}` : ''}`;
}

/** What the planner changed on one lesson: the select (a teacher id, "", or NO_COVER) and the note. */
export interface LessonEdit {
  pick?: string;
  note?: string;
}

/** The select's value: the planner's pick, else no cover, else the chosen teacher, else none. */
export function selectedValue(lesson: CoverPlanLesson, edit: LessonEdit | undefined): string {
  if (edit?.pick !== undefined) return edit.pick;
  if (lesson.status === 'NO_COVER') return NO_COVER;
  return lesson.chosenId ?? '';
}

/** The select's entries: the free teachers, the chosen one when no longer listed, and no cover. */
export function choiceOptions(lesson: CoverPlanLesson): Array<readonly [string, string]> {
  const options = lesson.options ?? [];
  const entries: Array<readonly [string, string]> = options.map(
    (o) => [o.id, o.overLimit ? `${o.name} (over a limit)` : o.name] as const,
  );
  if (lesson.chosenId && !options.some((o) => o.id === lesson.chosenId)) {
    entries.push([lesson.chosenId, lesson.chosenName || 'Chosen teacher']);
  }
  entries.push([NO_COVER, 'Leave without cover']);
  return entries;
}

/**
 * The choices to send: one per touched lesson, each naming its cover (no cover, or a teacher or none)
 * and its note when that was edited. A lesson whose note alone was edited goes with its choice as it
 * stands, so the server never reads the missing choice as "none chosen".
 */
export function choicesOf(
  edits: Readonly<Record<string, LessonEdit>>,
  lessons: readonly CoverPlanLesson[],
): CoverPlanChoice[] {
  return Object.entries(edits).map(([key, edit]) => {
    const note = edit.note !== undefined ? { note: edit.note } : {};
    const lesson = lessons.find((l) => l.key === key);
    const pick = edit.pick ?? (lesson ? selectedValue(lesson, undefined) : '');
    if (pick === NO_COVER) return { key, noCover: true, ...note };
    return { key, teacher: pick || null, ...note };
  });
}
