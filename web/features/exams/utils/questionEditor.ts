/**
 * The question-set editor's rules, apart from any screen: new sections and questions, placing a
 * saved question in its section, the elective count, the details' readiness and save checks, the
 * inputs sent to the server. The per-user draft of a new set is `questionDraft`'s, the merge of
 * AI-generated sections `generatedSections`'.
 */
import { normaliseEnumText, questionSetTotals, type QuestionItem, type QuestionSection } from './questionSet';

/** "S" or "Q", a number, "a", a number: each number drawn from 0 to 999,999. */
function editorId(letter: 'S' | 'Q', random: () => number = Math.random): string {
  return `${letter}${Math.floor(random() * 1_000_000)}a${Math.floor(random() * 1_000_000)}`;
}

export const newSectionId = (random?: () => number) => editorId('S', random);
export const newQuestionId = (random?: () => number) => editorId('Q', random);

export const SECTION_TYPES = ['MCQ', 'ESSAY', 'SHORT_ANSWER', 'TRUE_FALSE', 'ANY'] as const;
export const PAPER_CHOICES = ['general paper', 'paper 1', 'paper 2', 'paper 3'] as const;

/** An empty section; the first one of a new set also carries an empty passage. */
export function newSection(withPassage = false): QuestionSection {
  return {
    id: newSectionId(),
    name: '',
    instructions: '',
    type: 'MCQ',
    questions: [],
    ...(withPassage ? { passage: '' } : {}),
  };
}

/** An empty question of the section's type (MCQ for a section that takes any type). */
export function newQuestion(section: Pick<QuestionSection, 'id' | 'type'>): QuestionItem {
  return {
    id: newQuestionId(),
    section: section.id,
    questionType: !section.type || section.type === 'ANY' ? 'MCQ' : section.type,
    question: '',
    options: ['', '', '', ''],
    answer: '',
    points: 1,
    topic: '',
    difficulty: 'EASY',
    explanation: '',
    image: '',
    video: '',
  };
}

/** "Section 2" for a section without a name. */
export const sectionTitle = (section: Pick<QuestionSection, 'name'>, position: number) =>
  section.name?.trim() ? section.name : `Section ${position}`;

export const INVALID_TYPE_HEADER = 'Invalid question type';
export const INVALID_TYPE_TEXT =
  "The question type must match the section's question-type setting, unless the section is configured to accept any type. To proceed, either adjust the section's question-type or ensure the new question aligns with it.";

/**
 * The sections with the question placed in the section it names (replacing the question with the
 * same id there, or appended) and gone from every other section; `refused` when the section takes
 * only another type, and then the sections are unchanged.
 */
export function placeQuestion(
  sections: readonly QuestionSection[],
  question: QuestionItem,
): { sections: QuestionSection[]; refused: boolean } {
  const target = sections.find((s) => s.id === question.section);
  if (!target) return { sections: [...sections], refused: true };
  const type = target.type || 'ANY';
  if (type !== 'ANY' && type !== question.questionType) return { sections: [...sections], refused: true };
  return {
    refused: false,
    sections: sections.map((section) => {
      const questions = section.questions ?? [];
      if (section.id !== target.id) {
        return questions.some((q) => q.id === question.id)
          ? { ...section, questions: questions.filter((q) => q.id !== question.id) }
          : section;
      }
      const at = questions.findIndex((q) => q.id === question.id);
      const next = at < 0 ? [...questions, question] : questions.map((q, i) => (i === at ? question : q));
      return { ...section, questions: next };
    }),
  };
}

/** The sections without the question. */
export function removeQuestion(sections: readonly QuestionSection[], id: string): QuestionSection[] {
  return sections.map((section) =>
    (section.questions ?? []).some((q) => q.id === id)
      ? { ...section, questions: (section.questions ?? []).filter((q) => q.id !== id) }
      : section,
  );
}

/** The number of elective questions of a section (those whose compulsory is false). */
export const electiveQuestionCount = (section: Pick<QuestionSection, 'questions'>) =>
  (section.questions ?? []).filter((q) => q.compulsory === false).length;

/** A typed elective count as a whole number held between 0 and the number of electives. */
export function clampElectiveCount(value: unknown, electives: number): number {
  const n = Math.trunc(Number(value));
  if (!Number.isFinite(n) || n < 0) return 0;
  return Math.min(n, Math.max(0, electives));
}

/** The sections after "Delete Section": the section gone, or one new section when it was the last. */
export function deleteSection(sections: readonly QuestionSection[], id: string): QuestionSection[] {
  if (sections.length <= 1) return [newSection()];
  return sections.filter((s) => s.id !== id);
}

/** The number shown on each question: its position in the whole set, counted from 1. */
export function questionNumber(sections: readonly QuestionSection[], id: string): number {
  let n = 0;
  for (const section of sections) {
    for (const question of section.questions ?? []) {
      n += 1;
      if (question.id === id) return n;
    }
  }
  return n + 1;
}

// ---------------------------------------------------------------------------------------------
// Details and saving

/** A subject the author may write for, with the class levels they may choose. */
export interface SubjectEntry {
  subject: { id: string; name?: string | null };
  classes: number[];
}

/** Entries of the same subject become one, their class levels joined in first-seen order. */
export function mergeSubjectEntries(entries: readonly (SubjectEntry | null | undefined)[]): SubjectEntry[] {
  const out: SubjectEntry[] = [];
  for (const entry of entries) {
    const id = entry?.subject?.id;
    if (!entry || !id) continue;
    const classes = (Array.isArray(entry.classes) ? entry.classes : []).map(Number).filter(Number.isInteger);
    const known = out.find((e) => e.subject.id === id);
    if (!known) out.push({ subject: entry.subject, classes: [...new Set(classes)] });
    else for (const level of classes) if (!known.classes.includes(level)) known.classes.push(level);
  }
  return out;
}

export interface EditorExam {
  id: string;
  name?: string | null;
  sessionId?: string | null;
  termId?: string | null;
  types?: Array<{ id: string; type?: string | null }> | null;
}

export interface EditorDetails {
  exam: EditorExam | null;
  type: { id: string; type?: string | null } | null;
  paper: string;
  subject: SubjectEntry | null;
  /** The class level's index; null for "— None —". */
  examClass: number | null;
  instructions: string;
  status: 'DRAFT' | 'SUBMITTED' | string;
}

export const emptyDetails = (subject: SubjectEntry | null = null): EditorDetails => ({
  exam: null,
  type: null,
  paper: 'general paper',
  subject,
  examClass: null,
  instructions: '',
  status: 'DRAFT',
});

const hasClass = (level: number | null | undefined) =>
  typeof level === 'number' && Number.isInteger(level) && level >= 0;

/** A draft may be saved at any time; anything else once exam, exam type, subject and class are chosen. */
export function detailsReady(details: EditorDetails): boolean {
  if (details.status === 'DRAFT') return true;
  return Boolean(details.exam?.id && details.type?.id && details.subject?.subject.id && hasClass(details.examClass));
}

/** The first thing missing before a save, in the order the author fills them; null when none. */
export function saveProblem(details: EditorDetails, { skipForDraft }: { skipForDraft: boolean }): string | null {
  if (skipForDraft && details.status === 'DRAFT') return null;
  if (!details.exam?.id) return 'Select exam.';
  if (!details.type?.id) return 'Select exam type.';
  if (!details.subject?.subject.id) return 'Select subject.';
  if (!hasClass(details.examClass)) return 'Select class.';
  if (!details.paper?.trim()) return 'Select paper.';
  return null;
}

/** Every section's type and every question's type and difficulty in the form the server keeps. */
export function normaliseSections(sections: readonly QuestionSection[]): QuestionSection[] {
  return sections.map((section) => ({
    ...section,
    type: normaliseEnumText(section.type) || 'ANY',
    questions: (section.questions ?? []).map((q) => ({
      ...q,
      questionType: normaliseEnumText(q.questionType),
      difficulty: normaliseEnumText(q.difficulty) || 'EASY',
    })),
  }));
}

export interface QuestionSetInput {
  id?: string;
  class: number | null;
  exam: string | null;
  examType: string | null;
  instructions: string;
  paper: string;
  school: string | null;
  sections: QuestionSection[];
  status: string;
  subject: string | null;
  teacher?: string | null;
  totalPoints: number;
  totalQuestions: number;
}

/** What `createQuestion` (no id) or `modifyQuestion` (with the set's id) is sent. */
export function questionSetInput(
  details: EditorDetails,
  sections: readonly QuestionSection[],
  { id, school, teacher }: { id?: string; school: string | null; teacher?: string | null },
): QuestionSetInput {
  const totals = questionSetTotals(sections);
  return {
    ...(id ? { id } : {}),
    class: hasClass(details.examClass) ? details.examClass : null,
    exam: details.exam?.id ?? null,
    examType: details.type?.id ?? null,
    instructions: details.instructions,
    paper: details.paper,
    school,
    sections: id ? [...sections] : normaliseSections(sections),
    status: details.status,
    subject: details.subject?.subject.id ?? null,
    ...(teacher ? { teacher } : {}),
    ...totals,
  };
}
