/**
 * The question-set editor's rules, apart from any screen: new sections and questions, placing a
 * saved question in its section, the elective count, the details' readiness and save checks, the
 * inputs sent to the server, the per-user draft of a new set, and the merge of AI-generated
 * sections.
 */
import {
  QUESTION_TYPES,
  normaliseEnumText,
  questionSetTotals,
  stripMarkup,
  type QuestionItem,
  type QuestionSection,
} from './questionSet';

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

// ---------------------------------------------------------------------------------------------
// The draft of a new set

/** One key per user, so one author's unsent paper never opens in the next user's editor. */
export const draftKey = (userId: string) => `questionDraft:${userId}`;

/** The draft's sections; null when there is none or it cannot be read. */
export function readDraftSections(storage: Pick<Storage, 'getItem'>, userId: string | null): QuestionSection[] | null {
  if (!userId) return null;
  try {
    const parsed: unknown = JSON.parse(storage.getItem(draftKey(userId)) ?? 'null');
    const sections = (parsed as { sections?: unknown } | null)?.sections;
    if (!Array.isArray(sections) || sections.length === 0) return null;
    const usable = sections.filter(
      (s): s is QuestionSection => Boolean(s) && typeof s === 'object' && typeof (s as QuestionSection).id === 'string',
    );
    return usable.length > 0
      ? usable.map((s) => ({ ...s, questions: Array.isArray(s.questions) ? s.questions : [] }))
      : null;
  } catch {
    return null;
  }
}

export function writeDraft(
  storage: Pick<Storage, 'setItem'>,
  userId: string | null,
  sections: readonly QuestionSection[],
  instructions: string,
): void {
  if (!userId) return;
  try {
    storage.setItem(draftKey(userId), JSON.stringify({ sections, instructions, ...questionSetTotals(sections) }));
  } catch {
    // A full browser storage loses only the draft; the editor still holds everything.
  }
}

// ---------------------------------------------------------------------------------------------
// Merging AI-generated sections

const stripTypename = <T extends object>(value: T): T => {
  const { __typename: _ignored, ...rest } = value as T & { __typename?: unknown };
  return rest as T;
};

const text = (value: unknown) => (typeof value === 'string' ? value : '');

const knownSectionType = (value: unknown) => {
  const type = normaliseEnumText(value);
  return (SECTION_TYPES as readonly string[]).includes(type) ? type : 'ANY';
};

/**
 * The server's sections with fresh ids, normalised types and every missing field filled. A
 * question of a type the editor does not know ("matching", "multiple choice") is left out: no
 * section could take it and it could never be saved.
 */
export function cleanGeneratedSections(raw: unknown): QuestionSection[] {
  if (!Array.isArray(raw)) return [];
  return raw
    .filter((s): s is Record<string, unknown> => Boolean(s) && typeof s === 'object')
    .map((given) => {
      const id = newSectionId();
      const section = stripTypename(given) as QuestionSection & Record<string, unknown>;
      const questions = Array.isArray(given.questions) ? given.questions : [];
      return {
        ...section,
        id,
        name: text(section.name),
        instructions: text(section.instructions),
        passage: text(section.passage),
        type: knownSectionType(section.type),
        questions: questions
          .filter((q): q is Record<string, unknown> => Boolean(q) && typeof q === 'object')
          .filter((q) => (QUESTION_TYPES as readonly string[]).includes(normaliseEnumText(q.questionType)))
          .map((q) => {
            const question = stripTypename(q) as unknown as QuestionItem;
            return {
              ...question,
              id: newQuestionId(),
              section: id,
              questionType: normaliseEnumText(question.questionType),
              difficulty: normaliseEnumText(question.difficulty) || 'MEDIUM',
              options: Array.isArray(question.options) ? question.options.map(text) : [],
              answer: text(question.answer),
              explanation: text(question.explanation),
              topic: text(question.topic),
              image: text(question.image),
              video: text(question.video),
            };
          }),
      };
    });
}

const blank = (value: unknown) =>
  stripMarkup(value)
    .replace(/&nbsp;|\u00a0/g, ' ')
    .trim() === '';

/** A section nobody has touched: no questions, no name, instructions, passage or passage image. */
export const isUntouchedSection = (section: QuestionSection) =>
  (section.questions ?? []).length === 0 &&
  blank(section.name) &&
  blank(section.instructions) &&
  blank(section.passage) &&
  !section.passageImage;

export const NOTHING_FITS_TEXT = "None of the generated questions fit this section's question type. Try again.";

export type GenerationMerge =
  { ok: true; sections: QuestionSection[]; message: string } | { ok: false; message: string };

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

/**
 * The sections after a generation: for a section, the generated questions that fit it appended
 * there; for the whole set, the generated sections appended after the untouched ones are dropped.
 */
export function mergeGenerated(
  sections: readonly QuestionSection[],
  generated: readonly QuestionSection[],
  sectionId?: string | null,
): GenerationMerge {
  const target = sectionId ? sections.find((s) => s.id === sectionId) : undefined;
  if (target) {
    const type = target.type || 'ANY';
    const all = generated.flatMap((s) => s.questions ?? []);
    const fitting = all.filter((q) => type === 'ANY' || q.questionType === type);
    if (fitting.length === 0) return { ok: false, message: NOTHING_FITS_TEXT };
    const skipped = all.length - fitting.length;
    const next = sections.map((s) =>
      s.id === target.id
        ? { ...s, questions: [...(s.questions ?? []), ...fitting.map((q) => ({ ...q, section: s.id }))] }
        : s,
    );
    const left = skipped > 0 ? ` ${skipped} of another type were left out.` : '';
    return { ok: true, sections: next, message: `Added ${plural(fitting.length, 'question')} to the section.${left}` };
  }
  const added = generated.reduce((n, s) => n + (s.questions ?? []).length, 0);
  if (added === 0) return { ok: false, message: NOTHING_FITS_TEXT };
  const next = [...sections.filter((s) => !isUntouchedSection(s)), ...generated];
  const where = generated.length === 1 ? 'in new section' : 'in new sections';
  return { ok: true, sections: next, message: `Added ${plural(added, 'question')} ${where}.` };
}
