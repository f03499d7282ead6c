/** The new-assignment form's rules: which class sections it offers, and the payload it hands the page. */
import { titleCase } from '@/core/format/textCase';
import { isInActiveClass } from '@/core/format/activeClass';
import type { AssignmentPayload } from '../api/assignments';
import type { AssignmentQuestion } from '../types';
import { toAssignmentQuestionInput } from './assignments';
import { questionsTotal } from './assignmentQuestions';

/** A subject the teacher takes, with the class levels they take it at. */
export interface TeacherSubjectEntry {
  subject: { id: string; name?: string | null };
  classes: Array<number | string>;
}

/** A class section as `class_sections_with_details` gives it. */
export interface SectionRecord {
  id: string;
  section?: string | null;
  classStatus?: string | null;
  class?: {
    id?: string | null;
    name?: string | null;
    classNum?: number | string | null;
    status?: string | null;
  } | null;
}

export interface ClassOption {
  id: string;
  label: string;
}

/**
 * The sections offered for a subject: those at a level the teacher takes it at that are still
 * active, plus the chosen one whatever it is, so a retired section already chosen stays readable.
 */
export function classOptionsFor(
  subjects: readonly TeacherSubjectEntry[],
  sections: readonly SectionRecord[],
  subjectId: string,
  chosenClassId: string,
): ClassOption[] {
  const entry = subjectId ? subjects.find((s) => s.subject?.id === subjectId) : undefined;
  const levels = new Set((entry?.classes ?? []).map(Number));
  return sections
    .filter((section) => {
      if (section.id === chosenClassId && chosenClassId) return true;
      const level = section.class?.classNum;
      return level !== null && level !== undefined && levels.has(Number(level)) && isInActiveClass(section);
    })
    .map((section) => ({
      id: section.id,
      label: `${section.class?.name ?? ''} - Section ${section.section ?? ''}${isInActiveClass(section) ? '' : ' (graduated)'}`,
    }));
}

/** A subject's name as the form lists it. */
export const subjectLabel = (name: string | null | undefined) => titleCase(name ?? '', true);

/** What the form holds, every field as typed. */
export interface AssignmentFormState {
  title: string;
  assignmentType: string;
  status: 'DRAFT' | 'PUBLISHED';
  subjectId: string;
  classId: string;
  termId: string;
  /** Local date-and-time texts of the date-time inputs. */
  dueDate: string;
  opensAt: string;
  weekNumber: string;
  instructions: string;
  description: string;
  totalPoints: string;
  allowResponses: boolean;
  allowLateSubmissions: boolean;
  resources: Array<{ name: string; url: string }>;
  questions: AssignmentQuestion[];
}

export const EMPTY_FORM: AssignmentFormState = {
  title: '',
  assignmentType: 'HOMEWORK',
  status: 'DRAFT',
  subjectId: '',
  classId: '',
  termId: '',
  dueDate: '',
  opensAt: '',
  weekNumber: '',
  instructions: '',
  description: '',
  totalPoints: '',
  allowResponses: true,
  allowLateSubmissions: false,
  resources: [],
  questions: [],
};

/** A local date-and-time text as ISO-8601 UTC text; null when empty or not a date. */
function localToIso(value: string): string | null {
  if (!value) return null;
  const ms = new Date(value).getTime();
  return Number.isNaN(ms) ? null : new Date(ms).toISOString();
}

/**
 * The payload of a filled form: empty subject, class, term, due date, description and total are
 * left out; an empty opening time and no week are sent as null; instruction lines are trimmed and
 * empty ones dropped; with questions the total is theirs.
 */
export function assignmentPayloadOf(form: AssignmentFormState): AssignmentPayload {
  const due = localToIso(form.dueDate);
  const description = form.description.trim();
  const points = form.questions.length
    ? questionsTotal(form.questions)
    : form.totalPoints.trim()
      ? Number(form.totalPoints)
      : null;
  return {
    title: form.title.trim(),
    assignmentType: form.assignmentType,
    status: form.status,
    ...(form.subjectId ? { subject: form.subjectId } : {}),
    ...(form.classId ? { class: form.classId } : {}),
    ...(form.termId ? { term: form.termId } : {}),
    ...(due ? { dueDate: due } : {}),
    opensAt: localToIso(form.opensAt),
    weekNumber: form.weekNumber ? Number(form.weekNumber) : null,
    instructions: form.instructions
      .split('\n')
      .map((line) => line.trim())
      .filter(Boolean),
    ...(description ? { description } : {}),
    allowLateSubmissions: form.allowLateSubmissions,
    allowResponses: form.allowResponses,
    ...(points !== null && Number.isFinite(points) ? { totalPoints: points } : {}),
    resources: form.resources,
    ...(form.questions.length ? { questions: form.questions.map((q) => toAssignmentQuestionInput(q)) } : {}),
  };
}

/** The resource the "+ Add" button appends, or null for a blank address. */
export function resourceOf(name: string, url: string): { name: string; url: string } | null {
  if (!url.trim()) return null;
  return { name: name.trim() || url, url: url.trim() };
}
