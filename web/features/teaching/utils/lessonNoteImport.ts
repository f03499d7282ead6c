/** The rules of the lesson-note upload dialog: the file check, the weeks in view, assignments, scheme fill, the import. */
import type { LessonNoteFileReading, LessonNoteFileWeek } from '../api/uploadLessonNoteFile';
import type { ImportLessonNotesInput } from '../api/lessonNotes';
import type { SchemeFillStatus } from '../types';

export type { ImportLessonNotesInput };

/** Marks a question of an assignment made from a file is worth. */
export const MARKS_PER_QUESTION = 5;
export const MAX_TOPIC_CHARS = 200;
export const MAX_OBJECTIVE_CHARS = 1000;

export const FILE_ACCEPT =
  '.pdf,.docx,application/pdf,application/vnd.openxmlformats-officedocument.wordprocessingml.document';

export type ImportMode = 'WEEKS' | 'TERM';

export interface TermInfo {
  name?: string | null;
  start?: string | null;
  end?: string | null;
}

/** Why a chosen file is refused before it is sent, or null for a PDF or Word file. */
export function refusedFileMessage(name: string): string | null {
  const lower = name.toLowerCase();
  if (lower.endsWith('.pdf') || lower.endsWith('.docx')) return null;
  if (lower.endsWith('.doc')) {
    return "Old .doc files can't be read. Open it in Word, choose Save As and pick .docx, then upload that.";
  }
  return 'Choose a PDF or a Word (.docx) file.';
}

/** "Week <n> assignment", with the week's topic in sentence case when it has one. */
export function weeklyAssignmentTitle(week: Pick<LessonNoteFileWeek, 'weekNumber' | 'topic'>): string {
  const topic = (week.topic ?? '').trim().toLowerCase();
  if (!topic) return `Week ${week.weekNumber} assignment`;
  return `Week ${week.weekNumber} assignment: ${topic.charAt(0).toUpperCase()}${topic.slice(1)}`;
}

/** A date "YYYY-MM-DD" (or a longer ISO text) at a local clock time; null when it does not read. */
function localDay(value: string | null | undefined, hours: number, minutes: number): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(value ?? '');
  if (!match) return null;
  return new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]), hours, minutes);
}

export interface AssignmentWindow {
  opens: Date;
  due: Date;
  ended: boolean;
}

/**
 * When a week's assignment is open: from the Monday of the term's first week (a term starting on a
 * Saturday or Sunday begins the following Monday) plus a week a week, due that Friday at 23:59 but
 * never after the term's end; none when the term has no dates or the week opens after its end.
 */
export function assignmentWindow(
  term: TermInfo | null | undefined,
  weekNumber: number,
  now: Date = new Date(),
): AssignmentWindow | null {
  const start = localDay(term?.start, 0, 0);
  const end = localDay(term?.end, 23, 59);
  if (!start || !end) return null;
  const day = start.getDay();
  const shift = day === 6 ? 2 : day === 0 ? 1 : 1 - day;
  const opens = new Date(start.getFullYear(), start.getMonth(), start.getDate() + shift + 7 * (weekNumber - 1));
  if (opens > end) return null;
  const friday = new Date(opens.getFullYear(), opens.getMonth(), opens.getDate() + 4, 23, 59);
  const due = friday > end ? end : friday;
  return { opens, due, ended: due.getTime() <= now.getTime() };
}

/** A day as the dialog shows it: short weekday, day and short month, in the machine's locale. */
export const shortDay = (date: Date) =>
  date.toLocaleDateString(undefined, { weekday: 'short', day: 'numeric', month: 'short' });

/** The part chosen at first: the one of the chosen term when the file has it, else the first. */
export function initialPart(reading: LessonNoteFileReading, termOrder: number | null): number {
  const parts = reading.parts ?? [];
  if (!parts.length || termOrder === null) return 0;
  const index = parts.findIndex((part) => part.termOrder === termOrder);
  return index < 0 ? 0 : index;
}

/** The weeks of the chosen part, or of the whole reading when it has no parts. */
export function weeksInView(reading: LessonNoteFileReading | null, part: number): LessonNoteFileWeek[] {
  if (!reading) return [];
  const parts = reading.parts ?? [];
  return (parts.length ? parts[part]?.weeks : reading.weeks) ?? [];
}

export const questionsOf = (week: LessonNoteFileWeek) => week.assignment?.questions ?? [];

export interface SchemeFillRow {
  weekNumber: number;
  needsTopic: boolean;
  needsObjective: boolean;
  topic: string;
  objective: string;
  include: boolean;
}

/** The editable weeks of the scheme that lack a topic or objective, filled from the file's weeks. */
export function schemeFillRows(weeks: LessonNoteFileWeek[], schemeFill: SchemeFillStatus | null): SchemeFillRow[] {
  const rows: SchemeFillRow[] = [];
  for (const week of weeks) {
    const plan = schemeFill?.weeks.find((w) => w.weekNumber === week.weekNumber);
    if (!plan || !plan.editable || !(plan.needsTopic || plan.needsObjective)) continue;
    const topic = plan.needsTopic ? (week.topic ?? '').slice(0, MAX_TOPIC_CHARS) : '';
    const objective = plan.needsObjective ? (week.objective ?? '').slice(0, MAX_OBJECTIVE_CHARS) : '';
    rows.push({
      weekNumber: week.weekNumber,
      needsTopic: plan.needsTopic,
      needsObjective: plan.needsObjective,
      topic,
      objective,
      include: Boolean(topic || objective),
    });
  }
  return rows;
}

/** The ticked rows that still say something, trimmed, as the scheme fill takes them. */
export function schemeFillWeeks(rows: SchemeFillRow[]) {
  return rows
    .filter((row) => row.include && (row.topic.trim() || row.objective.trim()))
    .map((row) => ({ weekNumber: row.weekNumber, topic: row.topic.trim(), objective: row.objective.trim() }));
}

export interface ImportChoice {
  reading: LessonNoteFileReading;
  part: number;
  mode: ImportMode;
  sections: string[];
  subject: string;
  term: string;
  termInfo: TermInfo | null;
  unticked: ReadonlySet<number>;
  overwrite: boolean;
  now?: Date;
}

/** Whether a week's assignment box may be ticked: the term has dates and the week a window that has not ended. */
export function assignmentOpen(termInfo: TermInfo | null, weekNumber: number, now: Date = new Date()): boolean {
  const window = assignmentWindow(termInfo, weekNumber, now);
  return Boolean(window && !window.ended);
}

/**
 * What the import sends: the weeks in view (each with its assignment, when the week has questions
 * and its box was open and kept ticked: the term has dates and the week a window that has not
 * ended) in "WEEKS" mode, otherwise the whole text.
 */
export function importInput(choice: ImportChoice): ImportLessonNotesInput {
  const { reading } = choice;
  const weeks = weeksInView(reading, choice.part);
  const base = {
    classSections: choice.sections,
    subject: choice.subject,
    term: choice.term,
    attachment: { url: reading.link, fileName: reading.fileName, kind: reading.kind ?? null },
    overwrite: choice.overwrite,
  };
  if (choice.mode !== 'WEEKS' || weeks.length === 0) return { ...base, termContent: reading.html ?? '' };
  return {
    ...base,
    weeks: weeks.map((week) => {
      const questions = questionsOf(week);
      const assign =
        questions.length > 0 &&
        !choice.unticked.has(week.weekNumber) &&
        assignmentOpen(choice.termInfo, week.weekNumber, choice.now);
      return {
        weekNumber: week.weekNumber,
        content: week.html ?? '',
        ...(assign
          ? {
              assignment: {
                title: weeklyAssignmentTitle(week),
                questions: questions.map((q) => ({
                  question: q.question ?? '',
                  questionType: q.questionType ?? '',
                  options: q.options ?? [],
                })),
              },
            }
          : {}),
      };
    }),
  };
}

export interface ImportCounts {
  saved: number;
  skipped: number;
  assignmentsCreated: number;
  assignmentsSkipped: number;
  assignmentNote: string | null;
}

const counted = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/** The toast after an import: its text, and whether it is a success or a warning. */
export function importSummary(counts: ImportCounts): { tone: 'success' | 'warning'; text: string } {
  const parts = [counted(counts.saved, 'note saved', 'notes saved')];
  if (counts.skipped) {
    parts.push(counted(counts.skipped, 'left as it was (already written)', 'left as they were (already written)'));
  }
  if (counts.assignmentsCreated) {
    parts.push(counted(counts.assignmentsCreated, 'assignment made', 'assignments made'));
  }
  if (counts.assignmentsSkipped) {
    parts.push(counted(counts.assignmentsSkipped, 'assignment already set', 'assignments already set'));
  }
  const tone = counts.saved > 0 || counts.assignmentsCreated > 0 ? 'success' : 'warning';
  return { tone, text: `${parts.join(', ')}.` };
}

/** The class levels of the ticked sections among the subject's options, each once, unknown ones dropped. */
export function levelsOfSections(
  sections: readonly string[],
  options: ReadonlyArray<{ id: string; classGrade: number | null | undefined }>,
): number[] {
  const levels: number[] = [];
  for (const id of sections) {
    const level = options.find((o) => o.id === id)?.classGrade;
    if (level !== null && level !== undefined && !levels.includes(level)) levels.push(level);
  }
  return levels;
}
