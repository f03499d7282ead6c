/**
 * The stand-in's marking of a handed-in script, deterministic so tests and the demo school can rely
 * on it: objective questions (MCQ, TRUE_FALSE) by exact match with the key; open answers by how many
 * of the key words of the expected answer (or of the rubric, when the set gives no answer) the
 * student's answer holds. The real school server asks a language model; the fields it fills are the
 * same.
 */
type Data = Record<string, unknown>;

export interface SetQuestion {
  id: string;
  questionType?: string;
  answer?: unknown;
  points?: unknown;
  rubric?: unknown;
  section?: unknown;
}

export interface MarkedScript {
  submittedAnswers: Data[];
  aiAnswers: Data[];
  aiUsed: true;
  aiTotalScore: number;
  aiMaxPossibleScore: number;
  aiOverallFeedback: string;
  percentage: number;
  reviewStatus: 'PENDING';
  totalPoints: number;
  totalQuestions: number;
}

const OBJECTIVE = new Set(['MCQ', 'TRUE_FALSE']);
/** Words too common to say anything about an answer. */
const STOP_WORDS = new Set(['that', 'this', 'with', 'from', 'have', 'they', 'their', 'there', 'which', 'what', 'when']);

const pointsOf = (q: SetQuestion) => (typeof q.points === 'number' && q.points > 0 ? q.points : 1);
const plain = (html: unknown) =>
  String(html ?? '')
    .replace(/<[^>]*>/g, ' ')
    .replace(/&nbsp;/g, ' ');
const words = (text: string) =>
  new Set(
    text
      .toLowerCase()
      .split(/[^a-z0-9\u0780-\u07bf]+/)
      .filter((w) => w.length >= 4 && !STOP_WORDS.has(w)),
  );

/** The words an open answer is marked against: the expected answer's, else the rubric's criteria. */
export function keyWordsOf(q: SetQuestion): Set<string> {
  const expected = plain(q.answer).trim();
  if (expected) return words(expected);
  const rubric = q.rubric && typeof q.rubric === 'object' ? Object.values(q.rubric as Data) : [];
  return words(rubric.map((level) => plain((level as Data | null)?.criteria)).join(' '));
}

const round2 = (n: number) => Math.round(n * 100) / 100;

/** One open answer's marks: the share of the key words it holds, of the question's points. */
function markOpen(q: SetQuestion, answer: string): Data {
  const max = pointsOf(q);
  const keys = keyWordsOf(q);
  const given = words(plain(answer));
  const hits = [...keys].filter((w) => given.has(w)).length;
  const score = keys.size === 0 ? 0 : Math.round((hits / keys.size) * max);
  const feedback =
    given.size === 0 ? 'No answer was given.' : `The answer covers ${hits} of the ${keys.size} key points expected.`;
  return {
    questionId: q.id,
    aiUsed: true,
    aiCriteria: [{ name: 'Content', score, maxScore: max, feedback }],
    aiFeedback:
      score === max
        ? 'A complete answer.'
        : score * 2 >= max
          ? 'A fair answer; some points are missing.'
          : 'Most of the expected points are missing.',
    aiTotalScore: score,
    aiMaxPossibleScore: max,
  };
}

/** One objective answer's marks: all the points for the key, none otherwise. */
function markObjective(q: SetQuestion, answer: string): Data {
  const max = pointsOf(q);
  const right = answer.trim() !== '' && answer.trim() === String(q.answer ?? '').trim();
  return {
    questionId: q.id,
    aiUsed: false,
    aiCriteria: [],
    aiFeedback: right ? 'Correct.' : 'Not the answer.',
    aiTotalScore: right ? max : 0,
    aiMaxPossibleScore: max,
  };
}

/**
 * Marks a script: `questions` are the set's questions in order, `answers` the student's answers by
 * question id (a missing one counts as blank). Every question gets an AI answer; the record waits
 * for a teacher's review.
 */
export function markScript(
  questions: readonly SetQuestion[],
  answers: Readonly<Record<string, unknown>>,
  subjectId: string | null,
): MarkedScript {
  const aiAnswers: Data[] = [];
  const submittedAnswers: Data[] = [];
  for (const q of questions) {
    const raw = answers[q.id];
    const answer = typeof raw === 'string' ? raw : '';
    const marked = OBJECTIVE.has(String(q.questionType)) ? markObjective(q, answer) : markOpen(q, answer);
    aiAnswers.push(marked);
    submittedAnswers.push({
      id: q.id,
      answer,
      score: marked.aiTotalScore,
      feedback: marked.aiFeedback,
      sectionId: typeof q.section === 'string' ? q.section : null,
      subjectId,
    });
  }
  const total = aiAnswers.reduce((sum, a) => sum + Number(a.aiTotalScore), 0);
  const max = aiAnswers.reduce((sum, a) => sum + Number(a.aiMaxPossibleScore), 0);
  const percentage = max > 0 ? round2((total / max) * 100) : 0;
  return {
    submittedAnswers,
    aiAnswers,
    aiUsed: true,
    aiTotalScore: total,
    aiMaxPossibleScore: max,
    aiOverallFeedback: `Scored ${total} of ${max} points. ${percentage >= 50 ? 'A pass; review the open answers.' : 'Below the pass mark; the open answers need attention.'}`,
    percentage,
    reviewStatus: 'PENDING',
    totalPoints: max,
    totalQuestions: questions.length,
  };
}

/** The questions of a stored set, in section order. */
export function questionsOfSet(set: Data): SetQuestion[] {
  const sections = Array.isArray(set.sections) ? (set.sections as Data[]) : [];
  return sections.flatMap((section) =>
    (Array.isArray(section?.questions) ? (section.questions as Data[]) : [])
      .filter((q) => q && typeof q.id === 'string')
      .map((q) => ({ ...q, section: q.section ?? section.id }) as SetQuestion),
  );
}

/**
 * A grade's totals from its AI answers, each counted at the reviewer's score when one was set:
 * the total, the maximum and the percentage (to two places). A grade without AI answers keeps
 * its stored percentage.
 */
export function gradeTotals(grade: Data): { total: number; max: number; percentage: number } {
  const answers = Array.isArray(grade.aiAnswers) ? (grade.aiAnswers as Data[]) : [];
  const num = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
  if (answers.length === 0) {
    const max = num(grade.totalPoints);
    const percentage = num(grade.percentage);
    return { total: round2((percentage / 100) * max), max, percentage };
  }
  const total = answers.reduce(
    (sum, a) => sum + (typeof a.teacherAdjustedScore === 'number' ? a.teacherAdjustedScore : num(a.aiTotalScore)),
    0,
  );
  const max = answers.reduce((sum, a) => sum + num(a.aiMaxPossibleScore), 0) || num(grade.totalPoints);
  return { total: round2(total), max, percentage: max > 0 ? round2((total / max) * 100) : 0 };
}
