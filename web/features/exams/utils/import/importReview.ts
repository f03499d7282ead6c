/**
 * The review of an imported document before its questions join the set: what the header says,
 * corrections and deletions, what the editor receives, and the review kept between openings of
 * the panel. The kept review carries the signed-in user's id in its key, so one teacher's parsed
 * paper never opens for another on the same computer; sign-out empties the storage as well.
 */
import { validateQuestion, type QuestionItem, type QuestionSection } from '../questionSet';
import type { ImportedQuestion, ImportedSection, QuestionImportResult } from './importModel';

export const IMPORT_DRAFT_KEY = 'questionImportDraft';

export const importDraftKey = (userId: string) => `${IMPORT_DRAFT_KEY}:${userId}`;

export interface ImportDraft {
  parsed: QuestionImportResult;
  fileName: string;
}

type DraftStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

const isSection = (value: unknown): value is ImportedSection =>
  typeof value === 'object' &&
  value !== null &&
  Array.isArray((value as ImportedSection).questions) &&
  (value as ImportedSection).questions.every((q) => typeof q === 'object' && q !== null);

/** The kept review of `userId`, or null; a value that is not a review is dropped. */
export function readImportDraft(storage: DraftStorage, userId: string): ImportDraft | null {
  const text = storage.getItem(importDraftKey(userId));
  if (text === null) return null;
  try {
    const draft = JSON.parse(text) as Partial<ImportDraft> | null;
    const sections: unknown = draft?.parsed?.sections;
    if (!Array.isArray(sections) || !sections.every(isSection)) throw new Error('not a review');
    if (sections.length === 0) return null;
    return { parsed: draft!.parsed!, fileName: typeof draft!.fileName === 'string' ? draft!.fileName : '' };
  } catch {
    storage.removeItem(importDraftKey(userId));
    return null;
  }
}

export function writeImportDraft(storage: DraftStorage, userId: string, draft: ImportDraft): void {
  storage.setItem(importDraftKey(userId), JSON.stringify(draft));
}

export function removeImportDraft(storage: DraftStorage, userId: string): void {
  storage.removeItem(importDraftKey(userId));
}

/** The sections the review shows: those with at least one question. */
export const shownSections = (result: QuestionImportResult) => result.sections.filter((s) => s.questions.length > 0);

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

/** "3 questions found across 2 sections." and how many questions need attention. */
export function reviewSummary(result: QuestionImportResult): { found: string; attention: string; count: number } {
  const sections = shownSections(result);
  const questions = sections.flatMap((s) => s.questions);
  const needing = questions.filter((q) => (q.__importIssues ?? []).length > 0).length;
  return {
    found: `${plural(questions.length, 'question')} found across ${plural(sections.length, 'section')}.`,
    attention:
      needing === 0
        ? 'All items look valid.'
        : `${needing} ${needing === 1 ? 'needs' : 'need'} attention before import.`,
    count: questions.length,
  };
}

const withQuestions = (result: QuestionImportResult, sections: ImportedSection[]): QuestionImportResult => {
  const questions = sections.flatMap((s) => s.questions);
  const invalidQuestions = questions.filter((q) => q.__importIssues.length > 0).length;
  return { ...result, sections, totalQuestions: questions.length, invalidQuestions, issueCount: invalidQuestions };
};

/** The review without question `id`. */
export function deleteReviewedQuestion(result: QuestionImportResult, id: string): QuestionImportResult {
  return withQuestions(
    result,
    result.sections.map((s) => ({ ...s, questions: s.questions.filter((q) => q.id !== id) })),
  );
}

/** The review with a corrected question, checked again; it keeps its source tier and guess mark. */
export function replaceReviewedQuestion(result: QuestionImportResult, edited: QuestionItem): QuestionImportResult {
  const sections = result.sections.map((s) => ({
    ...s,
    questions: s.questions.map((q): ImportedQuestion => {
      if (q.id !== edited.id) return q;
      const { errors } = validateQuestion({
        question: edited.question,
        questionType: edited.questionType,
        points: edited.points,
        options: edited.options,
        answer: edited.answer,
        rubric: edited.rubric,
      });
      return {
        ...(edited as ImportedQuestion),
        __importIssues: errors,
        __sourceTier: q.__sourceTier,
        __lowConfidence: q.__lowConfidence,
      };
    }),
  }));
  return withQuestions(result, sections);
}

/** The shown sections as the editor takes them: the review's marks removed, questions with issues kept. */
export function sectionsForImport(result: QuestionImportResult): QuestionSection[] {
  return shownSections(result).map((section) => ({
    ...section,
    questions: section.questions.map((question) => {
      const copy: Partial<ImportedQuestion> = { ...question };
      delete copy.__importIssues;
      delete copy.__sourceTier;
      delete copy.__lowConfidence;
      return copy as QuestionItem;
    }),
  }));
}

/** A question as the question list shows it in the review: with its issues and the guess mark. */
export const previewedQuestion = (q: ImportedQuestion) => ({
  ...q,
  issues: q.__importIssues,
  lowConfidence: q.__lowConfidence,
});
