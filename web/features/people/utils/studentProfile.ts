/**
 * The student profile's rules as plain functions: the profile built from the local row and the
 * server's copy, the grade chip's tone, the birth date and age lines, and the texts of the
 * profile's actions.
 */
import { ageFromBirthDate } from '@/core/format/age';
import { isDateText } from './studentForm';
import { refId } from './studentRecords';

type Row = Record<string, unknown>;

/** Fields where the server's value wins when it is not null, else the local one stands. */
const SERVER_FIRST = [
  'id',
  'studentId',
  'firstName',
  'lastName',
  'image',
  'sex',
  'dob',
  'department',
  'averagePercentage',
  'gpa',
  'noOfSubjects',
  'behavioralPoints',
  'house',
  'nationality',
  'religion',
  'soo',
  'preferredLanguage',
  'transportationSystem',
  'phone',
  'email',
  'yearAdmitted',
  'isActive',
  'status',
  'isExternalCandidate',
  'hobbies',
  'infractions',
  'guardians',
  'healthInfo',
  'transportation',
  'address',
  'awards',
] as const;

export interface StudentProfile extends Row {
  id: string;
  isActive: boolean;
  status: string;
  isExternalCandidate: boolean;
  hobbies: unknown[];
  infractions: unknown[];
  guardians: Row[];
  awards: unknown[];
  noOfAwards: number;
  externalExamType: { id: string; type?: unknown } | null;
}

const present = (value: unknown) => value !== null && value !== undefined;

/** A flag as the server answers it (a boolean) or as a local row may hold it (1 or 0). */
const isTrue = (value: unknown) => value === true || value === 1 || value === '1' || value === 'true';
const isFalse = (value: unknown) => value === false || value === 0 || value === '0' || value === 'false';
const listOr = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

const isFigure = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/**
 * The figures the school's server keeps on a student, where its answer lacks them (offline, or no
 * answer yet): the term average as the student lists work it out from the local grades, else the
 * local row's; and the number of subjects the local row lists, else its stored count.
 */
function figuresOf(server: Row, local: Row, stats: Row | null | undefined): Row {
  const listed = Array.isArray(local.subjectIds) ? local.subjectIds.length : 0;
  const stored = isFigure(local.noOfSubjects) ? local.noOfSubjects : null;
  const first = (...values: unknown[]) => values.find(isFigure) ?? null;
  return {
    averagePercentage: first(server.averagePercentage, stats?.averagePercentage, local.averagePercentage),
    noOfSubjects: first(server.noOfSubjects, listed || null, stored),
  };
}

/**
 * The profile of a student from its local row and the server's answer; null with neither. A
 * server list, even an empty one, replaces the local list: the server's copy is the newer. `stats`
 * is the student's row of the local academic statistics, for the figures the server did not give.
 */
export function mergeStudentProfile(
  local: Row | null | undefined,
  server: Row | null | undefined,
  stats?: Row | null,
): StudentProfile | null {
  if (!local && !server) return null;
  const mine = local ?? {};
  const theirs = server ?? {};
  const merged: Row = {};
  for (const field of SERVER_FIRST) {
    merged[field] = present(theirs[field]) ? theirs[field] : mine[field];
  }
  const exam = theirs.externalExamType as Row | null | undefined;
  const localExam = refId(mine.externalExamTypeId ?? mine.externalExamType);
  const awards = listOr(merged.awards);
  return {
    ...merged,
    ...figuresOf(theirs, mine, stats),
    id: String(merged.id ?? ''),
    isActive: !isFalse(merged.isActive),
    status: typeof merged.status === 'string' && merged.status ? merged.status : 'ACTIVE',
    isExternalCandidate: isTrue(merged.isExternalCandidate),
    hobbies: listOr(merged.hobbies),
    infractions: listOr(merged.infractions),
    guardians: listOr(merged.guardians) as Row[],
    healthInfo: merged.healthInfo ?? null,
    transportationSystem: isTrue(merged.transportationSystem),
    transportation: merged.transportation ?? null,
    address: merged.address ?? null,
    awards,
    noOfAwards: awards.length,
    extracurriculars: listOr(mine.extracurriculars),
    class: mine.class ?? null,
    externalExamType:
      exam && typeof exam.id === 'string' ? { id: exam.id, type: exam.type } : localExam ? { id: localExam } : null,
  };
}

export type ChipTone = 'red' | 'amber' | 'blue' | 'green';

/** The grade chip's tone by the average; none when the average is not a number. */
export function gradeChipTone(average: unknown): ChipTone | null {
  if (typeof average !== 'number' || Number.isNaN(average)) return null;
  if (average < 41) return 'red';
  if (average < 50) return 'amber';
  if (average < 75) return 'blue';
  return 'green';
}

export const NOT_SET = 'Not set';

/**
 * The "Date of Birth" and "Age" lines. A birth date that does not parse is shown as it is stored,
 * so whoever edits the record sees what to correct, and gives no age.
 */
export function birthLines(dob: unknown, today: Date = new Date()): { date: string; age: string } {
  if (typeof dob !== 'string' || dob.trim() === '') return { date: NOT_SET, age: NOT_SET };
  const text = dob.trim();
  const day = text.slice(0, 10);
  if (!isDateText(day)) return { date: text, age: NOT_SET };
  const age = ageFromBirthDate(day, today);
  return { date: day, age: Number.isNaN(age) ? NOT_SET : String(age) };
}

/** The deletion prompt's text. */
export const deletionText = (name: string) =>
  `${name} will be permanently removed from the school, their class and any parent links. Grades, attendance and reports already recorded are kept. This can't be undone — deactivate instead if you may need the record again.`;

/** The toast after a message went to `count` recipients. */
export const messageSentText = (count: number) => (count === 1 ? 'Message sent' : `Message sent to ${count} people`);

/** The toast after a disciplinary action, and whether it reports a failure. */
export function actionOutcomeText(
  done: readonly string[],
  failed: readonly string[],
): { error: boolean; text: string } {
  if (failed.length > 0) return { error: true, text: `${done.join(', ')}. Not done: ${failed.join('; ')}` };
  return { error: false, text: done.join(', ') };
}

/** The record kept in "students" from the profile's status change answer. */
export function storedStatusCopy(answer: Row | null | undefined): Row | null {
  if (!answer || typeof answer.id !== 'string' || !answer.id) return null;
  return { id: answer.id, isActive: answer.isActive, status: answer.status };
}

/** The term the action dialog starts on: the current term of the school's session, or none. */
export function defaultTermId(session: Row | null | undefined): string | null {
  if (!session) return null;
  const terms = listOr(session.terms);
  const index = Number(session.currentTerm);
  if (!Number.isInteger(index)) return null;
  return refId(terms[index]) || null;
}

/** The school's session id: its `sessionId`, its session's `id`, or the session itself. */
export function schoolSessionId(school: Row | null | undefined): string | null {
  if (!school) return null;
  return refId(school.sessionId) || refId(school.session) || null;
}

/** The tab a tabbed frame opens on: the first whose `tab` is a segment of the path, else the first. */
export function initialTabIndex(tabs: ReadonlyArray<{ tab?: string | null }>, pathname: string): number {
  const segments = pathname.split('/').filter(Boolean);
  const index = tabs.findIndex((t) => !!t.tab && segments.includes(t.tab));
  return index === -1 ? 0 : index;
}
