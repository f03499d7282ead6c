/**
 * AI-generated sections brought into the editor: the server's answer cleaned into sections and
 * questions of known types with fresh ids, and merged either into one section (only the questions
 * that fit its type) or after the set's sections, with the untouched ones dropped.
 */
import { QUESTION_TYPES, normaliseEnumText, stripMarkup, type QuestionItem, type QuestionSection } from './questionSet';
import { SECTION_TYPES, newQuestionId, newSectionId } from './questionEditor';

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
