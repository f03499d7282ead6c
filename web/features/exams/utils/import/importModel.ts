/**
 * What every question importer shares: the shapes the parsers build, the small text readers
 * (section headers, rubric text; options and markers are `optionText`'s), the finishing
 * pass that infers types and fills defaults, the rule that accepts a text parse, the turn of a
 * parse into the import result with each question's problems, and fresh ids for copied questions.
 */
import { newQuestionId, newSectionId } from '../questionEditor';
import {
  RUBRIC_LEVELS,
  normaliseRubric,
  validateQuestion,
  type QuestionItem,
  type QuestionSection,
  type QuestionType,
  type Rubric,
  type SectionType,
} from '../questionSet';
import { plainTextToHtml, tokensToText } from './inlineMathToken';
import { resolveLetterAnswer, splitInlineOptions, stripLeadingMarker } from './optionText';

/** How sure the reading is: 1 a Word document's own structure, 2 tagged text, 3 loose paper text. */
export type SourceTier = 1 | 2 | 3;

/** A question as a parser builds it; the flags starting "__" live only until finalisation. */
export interface ParsedQuestion extends QuestionItem {
  section: string;
  questionType: string;
  options: string[];
  answer: string;
  topic: string;
  explanation: string;
  difficulty: string;
  points: number | null;
  compulsory: boolean;
  rubric: Rubric | null;
  /** The answer as the source wrote it: a letter, the option's text, True/False or a written answer. */
  __rawAnswer?: string;
  /** Sub-parts were appended to the stem, so its "(a)", "(b)" are no options. */
  __mergedSubParts?: boolean;
  /** Options arrived one paragraph at a time. */
  __optionsByLine?: boolean;
}

/** A section as a parser builds it. */
export interface ParsedSection extends QuestionSection {
  name: string;
  type: string;
  instructions: string;
  passage: string;
  electiveAnswerCount: number;
  questions: ParsedQuestion[];
  /** Recognised as a written (essay or theory) section. */
  __written?: boolean;
}

/** A question after normalisation, with what the review of the import shows. */
export interface ImportedQuestion extends ParsedQuestion {
  __importIssues: string[];
  __sourceTier: SourceTier;
  __lowConfidence: boolean;
}

export interface ImportedSection extends ParsedSection {
  questions: ImportedQuestion[];
}

export interface QuestionImportResult {
  sections: ImportedSection[];
  sourceTier: SourceTier;
  totalQuestions: number;
  invalidQuestions: number;
  issueCount: number;
  warnings: string[];
}

export const DEFAULT_QUESTION_POINTS: Readonly<Record<QuestionType, number>> = {
  MCQ: 1,
  TRUE_FALSE: 1,
  SHORT_ANSWER: 1,
  ESSAY: 5,
};

/** The points a question of `type` gets when its source gives none. */
export const defaultPointsOf = (type: string): number =>
  (DEFAULT_QUESTION_POINTS as Readonly<Record<string, number>>)[type] ?? 1;

/** Excellent 4, good 3, fair 2, poor 1, all without criteria. */
export const defaultRubric = (): Rubric => normaliseRubric(null);

const SECTION_TYPES: readonly string[] = ['MCQ', 'ESSAY', 'SHORT_ANSWER', 'TRUE_FALSE', 'ANY'];

/** A new, empty section of `type`. */
export function newParsedSection(name: string, type: SectionType | string = 'ANY', written = false): ParsedSection {
  return {
    id: newSectionId(),
    name,
    type,
    instructions: '',
    passage: '',
    electiveAnswerCount: 0,
    questions: [],
    ...(written ? { __written: true } : {}),
  };
}

/** A new question in `section`, of the section's type at this moment, opened by `text`. */
export function newParsedQuestion(section: Pick<ParsedSection, 'id' | 'type'>, text = ''): ParsedQuestion {
  return {
    id: newQuestionId(),
    section: section.id,
    questionType: section.type,
    question: text,
    options: [],
    answer: '',
    topic: '',
    explanation: '',
    __rawAnswer: '',
    points: null,
    compulsory: true,
    difficulty: 'EASY',
    rubric: null,
  };
}

/** A whole number read from the leading digits ("2 marks" is 2), or null. */
export function leadingWholeNumber(text: string): number | null {
  const digits = /^\d+/.exec(text.trim());
  return digits ? Number(digits[0]) : null;
}

/** The fields a source may give a question by name, as a tag or a bold label. */
export type QuestionField = 'answer' | 'points' | 'topic' | 'difficulty' | 'explanation' | 'rubric';

/** Sets one named field of the question from the source's text for it. */
export function setQuestionField(question: ParsedQuestion, field: QuestionField, value: string): void {
  switch (field) {
    case 'answer':
      question.__rawAnswer = value.trim();
      break;
    case 'points':
      question.points = leadingWholeNumber(value);
      break;
    case 'topic':
      question.topic = value.trim();
      break;
    case 'difficulty':
      question.difficulty = value.trim().toUpperCase();
      break;
    case 'explanation':
      question.explanation = value.trim();
      break;
    case 'rubric':
      question.rubric = parseRubricText(value);
  }
}

/** "Objectives | type: mcq | elective: 2" → name "Objectives", type MCQ, elective count 2. */
export function parseSectionHeader(text: string): { name: string; type: string; electiveAnswerCount: number } {
  const [name = '', ...rest] = text.split('|').map((part) => part.trim());
  let type = 'ANY';
  let electiveAnswerCount = 0;
  for (const part of rest) {
    const typed = /^type:\s*(\w+)/i.exec(part);
    if (typed) type = typed[1].toUpperCase();
    const elective = /^elective:\s*(\d+)/i.exec(part);
    if (elective) electiveAnswerCount = Number(elective[1]);
  }
  return { name, type, electiveAnswerCount };
}

/** "excellent(5)=…; good(3)=…" → the rubric, levels not named keeping their defaults. */
export function parseRubricText(text: string): Rubric {
  const rubric = defaultRubric();
  for (const part of text.split(';').map((p) => p.trim())) {
    const level = /^([A-Za-z]+)\((\d+)\)\s*=\s*([\s\S]*)$/.exec(part);
    if (!level) continue;
    const name = level[1].toLowerCase();
    if (!(RUBRIC_LEVELS as readonly string[]).includes(name)) continue;
    rubric[name as keyof Rubric] = { criteria: level[3].trim(), points: Number(level[2]) };
  }
  return rubric;
}

const NON_BREAKING_HYPHEN = /\u2011/g;

/** The type of a question in a section that takes any type, from what the source gave it. */
function inferredType(hasOptions: boolean, hasRubric: boolean, rawAnswer: string, written: boolean): string {
  if (hasOptions) return 'MCQ';
  if (hasRubric) return 'ESSAY';
  const answer = rawAnswer.trim().toLowerCase();
  if (answer === 'true' || answer === 'false') return 'TRUE_FALSE';
  if (written && answer === '') return 'ESSAY';
  return 'SHORT_ANSWER';
}

function finalizeQuestion(question: ParsedQuestion, sectionType: string, written: boolean): void {
  const rawAnswer = question.__rawAnswer ?? '';
  const merged = question.__mergedSubParts === true;
  delete question.__rawAnswer;
  delete question.__mergedSubParts;
  delete question.__optionsByLine;
  let hasOptions = question.options.some((o) => o.trim() !== '');
  const hasRubric = question.rubric !== null && question.rubric !== undefined;
  if (!hasOptions && !hasRubric && !merged) {
    const split = splitInlineOptions(question.question);
    if (split.options.length > 0) {
      question.question = split.stem;
      question.options = [...split.options];
      while (question.options.length < 4) question.options.push('');
      hasOptions = true;
    }
  }
  question.question = stripLeadingMarker(question.question).replace(NON_BREAKING_HYPHEN, '-');
  question.options = question.options.map((o) => o.replace(NON_BREAKING_HYPHEN, '-'));
  question.questionType = sectionType === 'ANY' ? inferredType(hasOptions, hasRubric, rawAnswer, written) : sectionType;
  if (question.questionType === 'MCQ') {
    question.answer = resolveLetterAnswer(rawAnswer, question.options);
  } else {
    question.options = [];
    question.answer = rawAnswer.trim();
  }
  if (typeof question.points !== 'number' || Number.isNaN(question.points))
    question.points = defaultPointsOf(question.questionType);
  if (question.questionType === 'ESSAY' && !question.rubric) question.rubric = defaultRubric();
}

/**
 * The parsers' sections finished in place: unknown section types become ANY, inline options are
 * split out of stems, types are inferred in ANY sections, letter answers resolved, and missing
 * points and essay rubrics filled.
 */
export function finalizeImportedSections<S extends ParsedSection>(sections: S[]): S[] {
  for (const section of sections) {
    const written = section.__written === true;
    delete section.__written;
    if (!SECTION_TYPES.includes(section.type)) section.type = 'ANY';
    for (const question of section.questions) finalizeQuestion(question, section.type, written);
  }
  return sections;
}

const questionCount = (sections: readonly { questions: readonly unknown[] }[]) =>
  sections.reduce((n, s) => n + s.questions.length, 0);

/** A text parse counts when it found questions and no more malformed markers than questions. */
export function isImportAccepted({
  sections,
  malformedMarkerCount = 0,
}: {
  sections: readonly ParsedSection[];
  malformedMarkerCount?: number;
}): boolean {
  const n = questionCount(sections);
  return n !== 0 && malformedMarkerCount <= n;
}

/** Runs the question check and records its messages on the question. */
function recordIssues(question: ImportedQuestion): void {
  const { errors } = validateQuestion({
    question: question.question,
    questionType: question.questionType,
    points: question.points,
    options: question.options,
    answer: question.answer,
    rubric: question.rubric,
  });
  question.__importIssues = errors;
}

const invalidCount = (sections: readonly ImportedSection[]) =>
  sections.reduce((n, s) => n + s.questions.filter((q) => q.__importIssues.length > 0).length, 0);

/**
 * A parse as an import result: tokens become HTML in rich-text fields and plain text elsewhere,
 * and every question carries its problems, its source tier and whether that tier is a guess.
 */
export function normalizeImport({
  sections,
  sourceTier,
  warnings = [],
}: {
  sections: ParsedSection[];
  sourceTier: SourceTier;
  warnings?: string[];
}): Omit<QuestionImportResult, 'issueCount'> {
  for (const section of sections) {
    section.name = tokensToText(section.name);
    section.instructions = plainTextToHtml(section.instructions);
    section.passage = plainTextToHtml(section.passage);
    for (const parsed of section.questions) {
      const question = parsed as ImportedQuestion;
      const richAnswer = question.questionType === 'MCQ' || question.questionType === 'TRUE_FALSE';
      question.question = plainTextToHtml(question.question);
      question.explanation = plainTextToHtml(question.explanation);
      question.options = question.options.map(plainTextToHtml);
      question.answer = richAnswer ? plainTextToHtml(question.answer) : tokensToText(question.answer);
      question.topic = tokensToText(question.topic);
      if (question.rubric) {
        for (const level of RUBRIC_LEVELS) {
          const criteria = question.rubric[level]?.criteria;
          if (typeof criteria === 'string') question.rubric[level].criteria = plainTextToHtml(criteria);
        }
      }
      recordIssues(question);
      question.__sourceTier = sourceTier;
      question.__lowConfidence = sourceTier === 3;
    }
  }
  const imported = sections as ImportedSection[];
  return {
    sections: imported,
    sourceTier,
    totalQuestions: questionCount(imported),
    invalidQuestions: invalidCount(imported),
    warnings,
  };
}

const isTrueFalsePair = (options: readonly string[]) => {
  if (options.length !== 2) return false;
  const pair = options.map((o) => o.trim().toLowerCase()).sort();
  return pair[0] === 'false' && pair[1] === 'true';
};

/**
 * The last step of every importer: sections without questions dropped, a multiple choice of just
 * "True" and "False" turned into a true/false question, and the counts taken again.
 */
export function finishImport(result: Omit<QuestionImportResult, 'issueCount'>): QuestionImportResult {
  const sections = result.sections.filter((s) => s.questions.length > 0);
  for (const question of sections.flatMap((s) => s.questions)) {
    if (question.questionType !== 'MCQ' || !isTrueFalsePair(question.options)) continue;
    question.questionType = 'TRUE_FALSE';
    question.options = ['True', 'False'];
    const answer = question.answer.trim().toLowerCase();
    if (answer === 'true') question.answer = 'True';
    else if (answer === 'false') question.answer = 'False';
    recordIssues(question);
  }
  const invalidQuestions = invalidCount(sections);
  return {
    ...result,
    sections,
    totalQuestions: questionCount(sections),
    invalidQuestions,
    issueCount: invalidQuestions,
  };
}

/** Deep copies of the questions with new ids, placed in the section `sectionId`. */
export function copyQuestionsToSection<Q extends QuestionItem>(questions: readonly Q[], sectionId: string): Q[] {
  return questions.map((question) => ({ ...structuredClone(question), id: newQuestionId(), section: sectionId }));
}

/** A deep copy of the section with a new id, its questions copied into it with new ids. */
export function copySectionWithNewIds<S extends QuestionSection>(section: S): S {
  const copy = structuredClone(section);
  copy.id = newSectionId();
  copy.questions = copyQuestionsToSection(section.questions ?? [], copy.id);
  return copy;
}
