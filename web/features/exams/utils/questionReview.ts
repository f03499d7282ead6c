/**
 * The rules behind reviewing a question set and reading its results: the statistics of its grade
 * records, the labels of the review card and dialog, the students' open flags, and the score sheet.
 */
import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { RUBRIC_LEVELS, normaliseRubric, stripMarkup, type QuestionFlag, type QuestionItem } from './questionSet';
import type { QuestionSection, QuestionSetRow, Rubric, RubricLevel } from './questionSet';

export interface SubmittedAnswer {
  id?: string | null;
  sectionId?: string | null;
  answer?: string | null;
  score?: number | null;
  feedback?: string | null;
  subjectId?: string | null;
}

export interface GradeStudent {
  id?: string;
  firstName?: string | null;
  lastName?: string | null;
  studentId?: string | null;
}

/** A grade record of a set as the view reads it. */
export interface SetGradeRecord {
  id: string;
  createdAt?: string | null;
  attempts?: number | null;
  percentage?: number | null;
  totalPoints?: number | null;
  reviewStatus?: string | null;
  student?: GradeStudent | null;
  subject?: { name?: string | null } | null;
  submittedAnswers?: Array<SubmittedAnswer | null> | null;
}

export interface QuestionResponses {
  questionId: string;
  sectionId: string;
  question: string;
  answer: string;
  options: string[];
  questionType: string;
  responses: SubmittedAnswer[];
  noOfCorrectAnswers: number;
  optionsCount: Array<{ option: string; count: number }>;
}

export interface QuestionSetStats {
  average?: number;
  max?: number;
  min?: number;
  maxScoreStudent: string;
  minScoreStudent: string;
  percentageCount: Array<{ percentage: string; count: number }>;
  responses: QuestionResponses[];
}

const sectionsOf = (set: Pick<QuestionSetRow, 'sections'> | null | undefined): QuestionSection[] =>
  Array.isArray(set?.sections) ? set.sections.filter((s): s is QuestionSection => !!s && typeof s === 'object') : [];

const questionsOf = (section: QuestionSection): QuestionItem[] =>
  Array.isArray(section.questions)
    ? section.questions.filter((q): q is QuestionItem => !!q && typeof q === 'object')
    : [];

const hasPercentage = (record: SetGradeRecord): record is SetGradeRecord & { percentage: number } =>
  typeof record.percentage === 'number' && Number.isFinite(record.percentage);

const studentName = (record: SetGradeRecord | undefined) =>
  record ? `${record.student?.firstName ?? ''} ${record.student?.lastName ?? ''}`.trim() : '';

/** The record that beats every earlier one by `better`; the earlier wins a tie. */
function leader(records: SetGradeRecord[], better: (a: number, b: number) => boolean) {
  let best: (SetGradeRecord & { percentage: number }) | undefined;
  for (const record of records) {
    if (hasPercentage(record) && (!best || better(record.percentage, best.percentage))) best = record;
  }
  return best;
}

/** The statistics of a set's grade records: figures, the score distribution and each question's responses. */
export function computeQuestionStats(
  set: Pick<QuestionSetRow, 'sections'> | null | undefined,
  records: ReadonlyArray<SetGradeRecord | null | undefined>,
): QuestionSetStats {
  const list = records.filter((r): r is SetGradeRecord => !!r && typeof r === 'object');
  const scored = list.filter(hasPercentage).map((r) => r.percentage);
  const stats: QuestionSetStats = {
    maxScoreStudent: studentName(leader(list, (a, b) => a > b)),
    minScoreStudent: studentName(leader(list, (a, b) => a < b)),
    percentageCount: [],
    responses: [],
  };
  if (scored.length > 0) {
    stats.average = Math.round(scored.reduce((sum, p) => sum + p, 0) / scored.length);
    stats.max = Math.round(Math.max(...scored));
    stats.min = Math.round(Math.min(...scored));
  }
  const counts = new Map<string, number>();
  for (const p of scored) counts.set(String(p), (counts.get(String(p)) ?? 0) + 1);
  stats.percentageCount = [...counts].map(([percentage, count]) => ({ percentage, count }));

  const answers = list.flatMap((r) =>
    (Array.isArray(r.submittedAnswers) ? r.submittedAnswers : []).filter(
      (a): a is SubmittedAnswer => !!a && typeof a === 'object',
    ),
  );
  for (const section of sectionsOf(set)) {
    for (const q of questionsOf(section)) {
      const responses = answers.filter((a) => a.id === q.id && a.sectionId === section.id);
      const options = Array.isArray(q.options) ? q.options.map((o) => (typeof o === 'string' ? o : '')) : [];
      const answer = typeof q.answer === 'string' ? q.answer : '';
      stats.responses.push({
        questionId: q.id,
        sectionId: section.id,
        question: typeof q.question === 'string' ? q.question : '',
        answer,
        options,
        questionType: String(q.questionType ?? ''),
        responses,
        noOfCorrectAnswers: responses.filter((r) => r.answer === answer).length,
        optionsCount: options.map((option) => ({ option, count: responses.filter((r) => r.answer === option).length })),
      });
    }
  }
  return stats;
}

/** The questions with the fewest correct responses, fewest first, the earlier first on a tie; with their position. */
export function frequentlyMissed(stats: Pick<QuestionSetStats, 'responses'>, count = 3) {
  return stats.responses
    .map((entry, index) => ({ entry, position: index + 1 }))
    .sort((a, b) => a.entry.noOfCorrectAnswers - b.entry.noOfCorrectAnswers || a.position - b.position)
    .slice(0, count);
}

/** A chart axis that leaves room above the tallest bar; 100 when there are none. */
export const axisMax = (counts: readonly number[]) => (counts.length === 0 ? 100 : Math.max(...counts) + 1);

export const CORRECT_BAR = '#00ff0d';
export const OTHER_BAR = '#838282';
const LABEL_LENGTH = 20;

/** An option as a chart label: its stored text cut to 20 characters (markup counted), then stripped. */
export const optionLabel = (option: string) =>
  stripMarkup(option.length > LABEL_LENGTH ? `${option.slice(0, LABEL_LENGTH)}...` : option);

/** One bar per option: its label, its count, green for the correct option. */
export function optionBars(entry: Pick<QuestionResponses, 'optionsCount' | 'answer'>) {
  return entry.optionsCount.map(({ option, count }) => ({
    label: optionLabel(option),
    count,
    color: option === entry.answer ? CORRECT_BAR : OTHER_BAR,
  }));
}

/** "#" and six hexadecimal digits drawn at random. */
export const randomColour = (random: () => number = Math.random) =>
  `#${Math.floor(random() * 0x1000000)
    .toString(16)
    .padStart(6, '0')}`;

// ---------------------------------------------------------------------------------------------
// The review card and dialog

export const QUESTION_TYPE_LABELS: Readonly<Record<string, string>> = {
  MCQ: 'MCQ',
  ESSAY: 'ESSAY',
  SHORT_ANSWER: 'Short Answer',
  TRUE_FALSE: 'True / False',
};
const DIFFICULTY_LABELS: Readonly<Record<string, string>> = { EASY: 'Easy', MEDIUM: 'Medium', HARD: 'Hard' };

export const questionTypeLabel = (type: string) => QUESTION_TYPE_LABELS[type] ?? type;
export const difficultyLabel = (difficulty: string) => DIFFICULTY_LABELS[difficulty] ?? difficulty;

/** The number of questions over all sections. */
export const countQuestions = (set: Pick<QuestionSetRow, 'sections'>) =>
  sectionsOf(set).reduce((sum, s) => sum + questionsOf(s).length, 0);

/** The most frequent question type of the set (empty types ignored); the one met first wins a tie. */
export function dominantQuestionType(set: Pick<QuestionSetRow, 'sections'>): string {
  const counts = new Map<string, number>();
  for (const section of sectionsOf(set)) {
    for (const q of questionsOf(section)) {
      const type = typeof q.questionType === 'string' ? q.questionType : '';
      if (type) counts.set(type, (counts.get(type) ?? 0) + 1);
    }
  }
  let best = '';
  let most = 0;
  for (const [type, n] of counts) {
    if (n > most) [best, most] = [type, n];
  }
  return best;
}

/** The two choices of a true/false question, each marked when it is the answer (case aside). */
export const trueFalseChoices = (answer: unknown) =>
  (['True', 'False'] as const).map((choice) => ({
    choice,
    correct: String(answer ?? '').toLowerCase() === choice.toLowerCase(),
  }));

/** The rubric levels that carry criteria, in order; none when no level has any. */
export function rubricRows(rubric: Partial<Rubric> | null | undefined): Array<{
  level: RubricLevel;
  points: number | null;
  criteria: string;
}> {
  if (!rubric || typeof rubric !== 'object') return [];
  const levels = normaliseRubric(rubric);
  return RUBRIC_LEVELS.filter((level) => stripMarkup(levels[level].criteria).trim() !== '').map((level) => {
    const raw = rubric[level]?.points;
    return {
      level,
      points: typeof raw === 'number' && Number.isFinite(raw) ? raw : null,
      criteria: levels[level].criteria,
    };
  });
}

/** A date in the review's form: "5 Mar 2026". */
export const reviewDate = (date: string | null | undefined) => {
  const time = date ? Date.parse(date) : NaN;
  return Number.isNaN(time)
    ? ''
    : new Date(time).toLocaleDateString('en-GB', { day: 'numeric', month: 'short', year: 'numeric' });
};

/**
 * The decision a dialog sends: a disapproval with its trimmed reason (refused when blank), an
 * approval with none, since its reason field is hidden once the administrator picks Approve.
 */
export function reviewDecision(questionId: string, status: 'APPROVED' | 'DISAPPROVED', reason: string) {
  const comment = status === 'DISAPPROVED' ? reason.trim() || null : null;
  if (status === 'DISAPPROVED' && !comment) return null;
  return { questionId, status, comment };
}

// ---------------------------------------------------------------------------------------------
// Students' flags

export interface FlagEntry {
  paper: QuestionSetRow;
  subQuestion: QuestionItem;
  flag: QuestionFlag;
  key: string;
}

/** Every open flag of every flagged question, in paper order; keyed by the flag's id, else question and time. */
export function flagEntries(sets: readonly QuestionSetRow[]): FlagEntry[] {
  const entries: FlagEntry[] = [];
  for (const paper of sets) {
    for (const section of sectionsOf(paper)) {
      for (const subQuestion of questionsOf(section)) {
        if (!subQuestion.hasOpenFlag) continue;
        const flags = Array.isArray(subQuestion.flags) ? subQuestion.flags : [];
        for (const flag of flags) {
          if (!flag || typeof flag !== 'object' || flag.resolved) continue;
          entries.push({ paper, subQuestion, flag, key: flag.id || `${subQuestion.id}-${flag.flaggedAt ?? ''}` });
        }
      }
    }
  }
  return entries;
}

const EXCERPT = 120;
/** The first 120 characters of a question as stored, with "…" when cut. */
export const questionExcerpt = (text: string | null | undefined) => {
  const value = text ?? '';
  return value.length > EXCERPT ? `${value.slice(0, EXCERPT)}…` : value;
};

// ---------------------------------------------------------------------------------------------
// The score sheet

export interface ScoreSheetSet {
  subject?: { name?: string | null } | null;
  paper?: string | null;
  exam?: { name?: string | null; session?: { year?: string | number | null } | null } | null;
}

/** One row per record: position, student id, name, attempts, points scored of the total, percentage. */
export function scoreSheetRows(records: readonly SetGradeRecord[]): string[][] {
  return records.map((r, i) => {
    const total = Number(r.totalPoints ?? 0);
    const percentage = typeof r.percentage === 'number' ? r.percentage : 0;
    return [
      String(i + 1),
      titleCase(r.student?.studentId ?? ''),
      formatPersonName(r.student ? { ...r.student } : null),
      String(r.attempts ?? ''),
      `${((percentage / 100) * total).toFixed(0)}/${total}`,
      String(r.percentage ?? ''),
    ];
  });
}

/** The score sheet as a pdfmake document. */
export function scoreSheetDocument(
  set: ScoreSheetSet,
  className: string,
  records: readonly SetGradeRecord[],
): TDocumentDefinitions {
  return {
    content: [
      {
        style: 'header',
        margin: [0, 10, 0, 10],
        stack: [
          `${set.exam?.session?.year ?? ''} ${set.exam?.name ?? ''}`,
          `Subject: ${titleCase(set.subject?.name ?? '', true)}`,
          { text: `Paper: ${titleCase(set.paper ?? '')}`, style: 'subheader' },
          { text: `Class: ${className}`, style: 'subheader' },
        ],
      },
      {
        table: {
          headerRows: 1,
          widths: ['auto', '*', 'auto', '*', '*', '*'],
          body: [['S/N', 'StudentId', 'Name', 'Attempts', 'Total', 'Percentage'], ...scoreSheetRows(records)],
        },
      },
    ],
    styles: { header: { bold: true, fontSize: 14 }, subheader: { fontSize: 12 } },
  };
}

/** "Scoresheet_Mathematics_paper_1_JSS_1__2026_First_Term_Examination". */
export const scoreSheetFileName = (set: ScoreSheetSet, className: string) =>
  `Scoresheet ${set.subject?.name ?? ''} ${set.paper ?? ''} ${className}  ${set.exam?.session?.year ?? ''} ${
    set.exam?.name ?? ''
  }`.replace(/ /g, '_') + '.pdf';

/** The delete prompt's text for a set with n loaded grade records. */
export const deleteSetText = (gradeCount: number) =>
  gradeCount > 0
    ? `This question has ${gradeCount} grade record${gradeCount === 1 ? '' : 's'} that will also be deleted. This cannot be reversed.`
    : 'This question set will be permanently deleted. This cannot be reversed.';
