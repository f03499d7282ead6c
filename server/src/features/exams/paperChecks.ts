/**
 * The checks of one question paper: what would mark students wrongly (BLOCKING), what deserves a
 * look (WARNING) and what is only advice (ADVICE), and, once scripts are marked, how each question
 * worked. Pure: the caller reads the paper, its grade records and the marks of what was checked.
 */

export type Severity = 'BLOCKING' | 'WARNING' | 'ADVICE';

export interface Finding {
  key: string;
  code: string;
  severity: Severity;
  title: string;
  detail: string | null;
  questionId: string | null;
  studentId: string | null;
  subjectId: string | null;
  checked: boolean;
  checkedByName: string | null;
  checkedAt: string | null;
  checkNote: string | null;
}

export interface CheckMark {
  checked: boolean;
  checkedByName: string | null;
  checkedAt: string | null;
  checkNote: string | null;
}

export interface ItemMeasure {
  questionId: string;
  number: number;
  type: string;
  text: string;
  points: number;
  answered: number;
  facility: number | null;
  discrimination: number | null;
  options: Array<{ text: string; count: number; isKey: boolean }>;
}

export interface PaperQuality {
  paperId: string;
  label: string;
  status: string;
  blocking: number;
  warnings: number;
  advice: number;
  findings: Finding[];
  candidates: number;
  items: ItemMeasure[];
  topics: Array<{ topicId: string; title: string; planned: boolean; marks: number; questions: number[] }>;
  hasScheme: boolean;
  note: string;
  overrideNote: string | null;
}

interface PaperQuestion {
  id: string;
  sectionId: string;
  number: number;
  type: string;
  question: string;
  options: string[];
  answer: string;
  points: number | null;
  topic: string;
  hasRubric: boolean;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');
const plain = (value: unknown) =>
  text(value)
    .replace(/<[^>]*>/g, ' ')
    .replace(/&nbsp;/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
/** Two stems read the same when they agree once markup, case, punctuation and spacing are set aside. */
const stemKey = (value: unknown) =>
  plain(value)
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, ' ')
    .trim();

function rubricGiven(rubric: unknown): boolean {
  if (!rubric || typeof rubric !== 'object') return false;
  return Object.values(rubric as Record<string, { criteria?: unknown }>).some(
    (level) => level && typeof level === 'object' && plain(level.criteria) !== '',
  );
}

function pointsOf(value: unknown): number | null {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() ? Number(value) : NaN;
  return Number.isFinite(n) ? n : null;
}

/** The paper's questions in paper order, numbered from 1. */
export function paperQuestions(sections: unknown): PaperQuestion[] {
  const out: PaperQuestion[] = [];
  for (const section of Array.isArray(sections) ? sections : []) {
    if (!section || typeof section !== 'object') continue;
    const s = section as { id?: unknown; questions?: unknown };
    for (const item of Array.isArray(s.questions) ? s.questions : []) {
      if (!item || typeof item !== 'object') continue;
      const q = item as Record<string, unknown>;
      out.push({
        id: text(q.id) || `#${out.length + 1}`,
        sectionId: text(s.id),
        number: out.length + 1,
        type: text(q.questionType),
        question: text(q.question),
        options: Array.isArray(q.options) ? q.options.map(text) : [],
        answer: text(q.answer),
        points: pointsOf(q.points),
        topic: plain(q.topic),
        hasRubric: rubricGiven(q.rubric),
      });
    }
  }
  return out;
}

function hasNoAnswer(q: PaperQuestion): boolean {
  const answered = plain(q.answer) !== '';
  if (q.type === 'ESSAY' || q.type === 'SHORT_ANSWER') return !answered && !q.hasRubric;
  return !answered;
}

interface Script {
  studentId: string | null;
  answers: Array<{ id?: unknown; sectionId?: unknown; answer?: unknown; score?: unknown }>;
}

function scoreOf(q: PaperQuestion, given: { answer?: unknown; score?: unknown } | undefined): number {
  if (!given) return 0;
  const score = pointsOf(given.score);
  if (score !== null) return score;
  // An objective question's script may carry only the choice: it scores the question's marks when right.
  if (q.type === 'MCQ') return text(given.answer) === q.answer ? (q.points ?? 0) : 0;
  if (q.type === 'TRUE_FALSE') return text(given.answer).toLowerCase() === q.answer.toLowerCase() ? (q.points ?? 0) : 0;
  return 0;
}

function correlation(xs: number[], ys: number[]): number | null {
  const n = xs.length;
  if (n < 3) return null;
  const mean = (v: number[]) => v.reduce((a, b) => a + b, 0) / n;
  const [mx, my] = [mean(xs), mean(ys)];
  let sxy = 0;
  let sxx = 0;
  let syy = 0;
  for (let i = 0; i < n; i += 1) {
    sxy += (xs[i] - mx) * (ys[i] - my);
    sxx += (xs[i] - mx) ** 2;
    syy += (ys[i] - my) ** 2;
  }
  if (sxx === 0 || syy === 0) return null;
  return sxy / Math.sqrt(sxx * syy);
}

/** Facility, discrimination and choice counts of each question over the marked scripts. */
export function itemMeasures(questions: PaperQuestion[], scripts: Script[]): ItemMeasure[] {
  if (scripts.length === 0) return [];
  const answerOf = (script: Script, q: PaperQuestion) =>
    script.answers.find((a) => text(a.id) === q.id && (!q.sectionId || text(a.sectionId) === q.sectionId));
  const scores = scripts.map((script) => questions.map((q) => scoreOf(q, answerOf(script, q))));
  const totals = scores.map((row) => row.reduce((a, b) => a + b, 0));
  return questions.map((q, i) => {
    const given = scripts.map((script) => answerOf(script, q));
    const itemScores = scores.map((row) => row[i]);
    const points = q.points ?? 0;
    return {
      questionId: q.id,
      number: q.number,
      type: q.type,
      text: plain(q.question).slice(0, 160),
      points,
      answered: given.filter((a) => a && plain(a.answer) !== '').length,
      facility: points > 0 ? itemScores.reduce((a, b) => a + b, 0) / scripts.length / points : null,
      discrimination: correlation(
        itemScores,
        totals.map((total, s) => total - itemScores[s]),
      ),
      options:
        q.type === 'MCQ' || q.type === 'TRUE_FALSE'
          ? (q.type === 'TRUE_FALSE' && q.options.length === 0 ? ['True', 'False'] : q.options).map((option) => ({
              text: plain(option),
              count: given.filter((a) => a && text(a.answer) === option).length,
              isKey: option === q.answer,
            }))
          : [],
    };
  });
}

export interface PaperInput {
  paperId: string;
  label: string;
  status: string;
  sections: unknown;
  subjectId: string | null;
  /** The paper's marked scripts: the live grade records of the set. */
  scripts: Script[];
  /** Marks of findings somebody checked, by finding key. */
  marks: ReadonlyMap<string, CheckMark>;
}

/** The finding key: stable while the question keeps its id, whatever its number becomes. */
export const findingKey = (paperId: string, code: string, subject: string) => `${paperId}:${code}:${subject}`;

/** The findings and measures of one paper. */
export function checkPaper(input: PaperInput): PaperQuality {
  const questions = paperQuestions(input.sections);
  const findings: Finding[] = [];
  const add = (
    code: string,
    severity: Severity,
    subject: string,
    title: string,
    detail: string | null,
    q?: PaperQuestion,
  ) => {
    const key = findingKey(input.paperId, code, subject);
    const mark = input.marks.get(key);
    findings.push({
      key,
      code,
      severity,
      title,
      detail,
      questionId: q?.id ?? null,
      studentId: null,
      subjectId: input.subjectId,
      checked: mark?.checked ?? false,
      checkedByName: mark?.checked ? mark.checkedByName : null,
      checkedAt: mark?.checked ? mark.checkedAt : null,
      checkNote: mark?.checked ? mark.checkNote : null,
    });
  };

  for (const q of questions) {
    if (q.type === 'MCQ' && plain(q.answer) !== '' && !q.options.includes(q.answer)) {
      add(
        'KEY_NOT_AN_OPTION',
        'BLOCKING',
        q.id,
        `Question ${q.number}: the answer is not one of its options`,
        'Students who choose the right option would be marked wrong.',
        q,
      );
    }
    if (hasNoAnswer(q)) {
      add('NO_ANSWER', 'BLOCKING', q.id, `Question ${q.number} has no answer`, 'It cannot be marked.', q);
    }
    if (q.points === null || q.points <= 0) {
      add('NO_MARKS', 'BLOCKING', q.id, `Question ${q.number} carries no marks`, 'It adds nothing to any score.', q);
    }
  }

  const byStem = new Map<string, PaperQuestion[]>();
  for (const q of questions) {
    const key = stemKey(q.question);
    if (key) byStem.set(key, [...(byStem.get(key) ?? []), q]);
  }
  for (const same of byStem.values()) {
    if (same.length < 2) continue;
    const numbers = same.map((q) => q.number);
    add(
      'SAME_STEM',
      'WARNING',
      same.map((q) => q.id).join('+'),
      `Questions ${numbers.slice(0, -1).join(', ')} and ${numbers[numbers.length - 1]} read the same`,
      'A student may be asked the same thing twice.',
      same[0],
    );
  }

  for (const q of questions) {
    if (!q.topic) add('NO_TOPIC', 'ADVICE', q.id, `Question ${q.number} has no topic`, null, q);
  }

  const open = (severity: Severity) => findings.filter((f) => f.severity === severity && !f.checked).length;
  const blocking = open('BLOCKING');
  const candidates = input.scripts.length;
  return {
    paperId: input.paperId,
    label: input.label,
    status: input.status,
    blocking,
    warnings: open('WARNING'),
    advice: open('ADVICE'),
    findings,
    candidates,
    items: itemMeasures(questions, input.scripts),
    // The topics of the term's scheme of work are compared once the school keeps a scheme.
    topics: [],
    hasScheme: false,
    note:
      candidates === 0
        ? 'No marked scripts yet: how each question worked shows once scripts are marked.'
        : `Measured over ${candidates} marked script${candidates === 1 ? '' : 's'}.`,
    overrideNote:
      blocking > 0
        ? 'Approving this paper needs a reason while these problems stand; the reason is kept in the Ledger with the change.'
        : null,
  };
}

/** The titles of the problems that refuse an approval: the blocking findings nobody checked. */
export const blockingTitles = (quality: PaperQuality) =>
  quality.findings.filter((f) => f.severity === 'BLOCKING' && !f.checked).map((f) => f.title);
