/**
 * Teaching quality, the results side: for each topic of a class and subject, whether it was
 * taught, which answered questions tested it and how the class scored on them, with a signal
 * saying what the records suggest; the detail of one topic; and the linking of questions that
 * reach no topic by themselves.
 *
 * A question tests a topic when linked to it by hand, when its own topic text is the topic's title
 * (letter case and blanks ignored), or else through its assignment's week of the scheme. Only
 * multiple-choice and true/false answers are marked here, so only they count towards a score.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { markDeleted } from '../../sync/records.js';
import { live } from '../../shared/schoolDay.js';
import { studentOf } from './assignmentFigures.js';
import {
  dayKey,
  isDue,
  lessonNotesOf,
  list,
  markOf,
  nowOf,
  pairOf,
  requireOpen,
  schemeWeeks,
  termOf,
  text,
  weekTopics,
  type Pair,
  type QualityAccess,
} from './qualityRecords.js';
import { CURRICULUM_TOPICS, liveRecord, personName, refOf } from './teachingRecords.js';

type Data = Record<string, unknown>;

export const QUESTION_TOPIC_LINKS = 'question_topic_links';
/** Below this many marked answers a topic's percentage rests on too little to act on. */
export const THIN_MARKS = 10;
/** A class percentage under this sends a topic back for revisiting. */
export const REVISIT_BELOW = 50;

const MARKED_TYPES = new Set(['MCQ', 'TRUE_FALSE']);
const ANSWERED_STATUSES = new Set(['PUBLISHED', 'CLOSED']);

export const topicEvidenceTypeDefs = `
enum QuestionSourceKind { ASSIGNMENT }
type TopicEvidence {
  topicId: ID!
  title: String!
  weeks: [Int!]!
  due: Boolean!
  taught: String!
  taughtOn: String
  hasLessonNote: Boolean!
  questions: Int!
  marks: Int!
  studentsAssessed: Int!
  classPercent: Float
  studentsBelow: Int!
  thin: Boolean!
  signal: String!
  signalLabel: String!
  signalText: String!
  reading: String!
}
type TopicEvidenceList {
  termName: String
  classLabel: String!
  subjectName: String!
  students: Int!
  schemeStatus: String
  topics: [TopicEvidence!]!
  unlinkedQuestions: Int!
  pendingReview: Int!
  howWorkedOut: String!
  dataNotes: [String!]!
}
type TopicQuestion {
  sourceKind: QuestionSourceKind!
  sourceId: ID!
  sourceLabel: String!
  questionId: String!
  text: String
  type: String
  points: Float
  answered: Int!
  percent: Float
  linkedHow: String!
}
type TopicStudent { id: ID!, name: String!, scored: Float!, possible: Float!, percent: Float, belowHalf: Boolean! }
type TopicEvidenceDetail {
  topic: TopicEvidence!
  questions: [TopicQuestion!]!
  students: [TopicStudent!]!
  notAssessed: [String!]!
  dataNotes: [String!]!
}
type LinkableTopic { id: ID!, title: String! }
type UnlinkedQuestion {
  sourceKind: QuestionSourceKind!
  sourceId: ID!
  sourceLabel: String!
  questionId: String!
  text: String
  type: String
  topicText: String
}
type QuestionsWithoutTopic { topics: [LinkableTopic!]!, questions: [UnlinkedQuestion!]! }
extend type Query {
  topicEvidence(termId: ID, classSectionId: ID!, subjectId: ID!): TopicEvidenceList!
  topicEvidenceDetail(termId: ID, classSectionId: ID!, subjectId: ID!, topicId: ID!): TopicEvidenceDetail!
  questionsWithoutTopic(termId: ID, classSectionId: ID!, subjectId: ID!): QuestionsWithoutTopic!
}
extend type Mutation {
  linkQuestionTopic(sourceKind: QuestionSourceKind!, sourceId: ID!, questionId: String!, topicId: ID): Boolean!
}
`;

// ---- Rules -----------------------------------------------------------------------------------

export type Taught = 'TAUGHT' | 'PARTLY' | 'NOT_TAUGHT' | 'NOT_MARKED' | 'NOT_PLANNED';
export type Signal = 'REVISIT' | 'TESTED_NOT_TAUGHT' | 'DUE_NOT_MARKED' | 'SKIPPED' | 'OK';

export const SIGNALS: Record<Signal, { label: string; text: string }> = {
  REVISIT: { label: 'Revisit', text: 'The class scored under half on the questions that tested this topic.' },
  TESTED_NOT_TAUGHT: {
    label: 'Tested, not taught',
    text: 'Questions tested this topic, but no week of it is marked as taught.',
  },
  DUE_NOT_MARKED: { label: 'Due, not marked', text: 'The week planned for this topic has passed and is not marked.' },
  SKIPPED: { label: 'Skipped', text: 'A week planned for this topic is marked as not taught.' },
  OK: { label: 'On track', text: 'Nothing in the records needs a look.' },
};

export interface SignalFacts {
  taught: Taught;
  due: boolean;
  questions: number;
  classPercent: number | null;
  thin: boolean;
}

/**
 * What the records suggest about one topic, the first rule that holds: a class score under half
 * on enough marks (REVISIT); questions on a topic no week of which is marked taught or partly
 * taught (TESTED_NOT_TAUGHT); a planned week marked not taught (SKIPPED); a due week not marked
 * (DUE_NOT_MARKED); else OK.
 */
export function signalOf(f: SignalFacts): Signal {
  if (f.classPercent !== null && !f.thin && f.classPercent < REVISIT_BELOW) return 'REVISIT';
  if (f.questions > 0 && f.taught !== 'TAUGHT' && f.taught !== 'PARTLY') return 'TESTED_NOT_TAUGHT';
  if (f.taught === 'NOT_TAUGHT') return 'SKIPPED';
  if (f.due && f.taught === 'NOT_MARKED') return 'DUE_NOT_MARKED';
  return 'OK';
}

/** The strongest mark among a topic's weeks: taught, then partly, then not taught. */
export function taughtOf(statuses: ReadonlyArray<string | null | undefined>, planned: boolean): Taught {
  if (!planned) return 'NOT_PLANNED';
  for (const status of ['TAUGHT', 'PARTLY', 'NOT_TAUGHT'] as const) if (statuses.includes(status)) return status;
  return 'NOT_MARKED';
}

const sameTitle = (a: unknown, b: unknown) =>
  typeof a === 'string' &&
  typeof b === 'string' &&
  a.trim() !== '' &&
  a.trim().toLowerCase() === b.trim().toLowerCase();

// ---- Reading the records ---------------------------------------------------------------------

interface PlannedTopic {
  id: string;
  title: string;
  weeks: number[];
  weekIds: string[];
}

/** The topics the pair's scheme plans, each once, with the weeks that plan it. */
function plannedTopics(storage: Storage, schoolId: string, pair: Pair): Map<string, PlannedTopic> {
  const topics = new Map<string, PlannedTopic>();
  for (const week of schemeWeeks(storage, schoolId, pair.scheme)) {
    for (const t of weekTopics(week)) {
      const entry = topics.get(t.id) ?? { id: t.id, title: t.title, weeks: [], weekIds: [] };
      entry.weeks.push(Number(week.data.weekNumber));
      entry.weekIds.push(week.id);
      topics.set(t.id, entry);
    }
  }
  return topics;
}

/** The topics a question of the pair may be linked to: the scheme's, then the library's of that subject and level. */
function linkableTopics(storage: Storage, schoolId: string, pair: Pair): Array<{ id: string; title: string }> {
  const out = [...plannedTopics(storage, schoolId, pair).values()].map(({ id, title }) => ({ id, title }));
  for (const topic of live(storage, CURRICULUM_TOPICS, schoolId)) {
    const d = topic.data;
    if (refOf(d, 'subject') !== pair.subjectId || Number(d.classGrade) !== pair.level) continue;
    if (d.status === 'REJECTED' || out.some((t) => t.id === topic.id || sameTitle(t.title, d.title))) continue;
    out.push({ id: topic.id, title: String(d.title ?? '') });
  }
  return out;
}

interface QuestionOf {
  assignment: StoredRecord;
  question: Data;
  questionId: string;
}

/** The pair's answered assignments of the term and their questions. */
function answeredQuestions(storage: Storage, schoolId: string, pair: Pair, termId: string): QuestionOf[] {
  return live(storage, 'assignments', schoolId)
    .filter(
      (a) =>
        refOf(a.data, 'class') === pair.classSectionId &&
        refOf(a.data, 'subject') === pair.subjectId &&
        refOf(a.data, 'term') === termId &&
        ANSWERED_STATUSES.has(String(a.data.status)) &&
        list(a.data.submissions).length > 0,
    )
    .flatMap((assignment) =>
      list(assignment.data.questions)
        .filter((q) => typeof q.id === 'string')
        .map((question) => ({ assignment, question, questionId: String(question.id) })),
    );
}

const linkId = (sourceId: string, questionId: string) => `${sourceId}:${questionId}`;

type LinkedHow = 'LINKED' | 'NAME' | 'WEEK';

/** The topics one question tests and how it came to them; none when nothing links it. */
function topicsOfQuestion(
  storage: Storage,
  schoolId: string,
  q: QuestionOf,
  linkable: Array<{ id: string; title: string }>,
  planned: Map<string, PlannedTopic>,
): { how: LinkedHow; topicIds: string[] } | null {
  const link = liveRecord(storage, QUESTION_TOPIC_LINKS, schoolId, linkId(q.assignment.id, q.questionId));
  const linked = text(link?.data.topicId);
  if (linked && linkable.some((t) => t.id === linked)) return { how: 'LINKED', topicIds: [linked] };
  const named = linkable.find((t) => sameTitle(t.title, q.question.topic));
  if (named) return { how: 'NAME', topicIds: [named.id] };
  const week = Number(q.assignment.data.weekNumber);
  if (Number.isInteger(week) && week > 0) {
    const ids = [...planned.values()].filter((t) => t.weeks.includes(week)).map((t) => t.id);
    if (ids.length) return { how: 'WEEK', topicIds: ids };
  }
  return null;
}

const answerOf = (submission: Data, questionId: string) => ((submission.answers ?? {}) as Data)[questionId] as unknown;
const isAnswered = (value: unknown) => typeof value === 'string' && value.trim() !== '';
const pointsOf = (q: Data) => Math.max(0, Number(q.points ?? 1) || 0);
const correct = (q: Data, given: unknown) =>
  typeof given === 'string' && typeof q.answer === 'string' && sameTitle(given, q.answer);

interface Tally {
  scored: number;
  possible: number;
}

/** Every figure of a pair's topics, worked out once for the list and the detail. */
function evidenceOf(storage: Storage, identity: Identity, access: QualityAccess, args: PairArgs, now: number) {
  const { schoolId } = identity;
  const term = termOf(storage, schoolId, args.termId);
  if (!term) throw notFound('No term of your school has that id.');
  const pair = pairOf(storage, identity, access, term.id, args.classSectionId, args.subjectId);
  const planned = plannedTopics(storage, schoolId, pair);
  const linkable = linkableTopics(storage, schoolId, pair);
  const questions = answeredQuestions(storage, schoolId, pair, term.id);
  const byTopic = new Map<string, Array<QuestionOf & { how: LinkedHow }>>();
  const unlinked: QuestionOf[] = [];
  for (const q of questions) {
    const found = topicsOfQuestion(storage, schoolId, q, linkable, planned);
    if (!found) {
      unlinked.push(q);
      continue;
    }
    for (const id of found.topicIds) byTopic.set(id, [...(byTopic.get(id) ?? []), { ...q, how: found.how }]);
  }
  const notes = lessonNotesOf(storage, schoolId, pair, term.id);
  const roster = live(storage, 'students', schoolId).filter(
    (s) => refOf(s.data, 'class') === pair.classSectionId && s.data.status !== 'INACTIVE',
  );
  const topicIds = [...planned.keys(), ...[...byTopic.keys()].filter((id) => !planned.has(id))];
  const topics = topicIds.map((id) => {
    const plan = planned.get(id);
    const title = plan?.title ?? linkable.find((t) => t.id === id)?.title ?? '';
    const tested = byTopic.get(id) ?? [];
    const perStudent = new Map<string, Tally>();
    let marks = 0;
    for (const q of tested) {
      if (!MARKED_TYPES.has(String(q.question.questionType))) continue;
      for (const s of list(q.assignment.data.submissions)) {
        const student = studentOf(s);
        if (!student) continue;
        const tally = perStudent.get(student) ?? { scored: 0, possible: 0 };
        const given = answerOf(s, q.questionId);
        tally.possible += pointsOf(q.question);
        if (correct(q.question, given)) tally.scored += pointsOf(q.question);
        perStudent.set(student, tally);
        marks += 1;
      }
    }
    const tallies = [...perStudent.values()];
    const scored = tallies.reduce((sum, t) => sum + t.scored, 0);
    const possible = tallies.reduce((sum, t) => sum + t.possible, 0);
    const classPercent = possible > 0 ? (scored / possible) * 100 : null;
    const marksOfWeeks = (plan?.weekIds ?? []).map((w) => markOf(storage, schoolId, w, pair.classSectionId));
    const taught = taughtOf(
      marksOfWeeks.map((m) => text(m?.status)),
      plan !== undefined,
    );
    const taughtOn =
      marksOfWeeks
        .map((m) => text(m?.taughtOn))
        .filter((d): d is string => d !== null)
        .sort()
        .pop() ?? null;
    const due = (plan?.weeks ?? []).some((w) => isDue(w, term, now));
    const thin = marks > 0 && marks < THIN_MARKS;
    const signal = signalOf({ taught, due, questions: tested.length, classPercent, thin });
    const evidence = {
      topicId: id,
      title,
      weeks: plan?.weeks ?? [],
      due,
      taught,
      taughtOn,
      hasLessonNote: notes.term || (plan?.weeks ?? []).some((w) => notes.weeks.has(w)),
      questions: tested.length,
      marks,
      studentsAssessed: perStudent.size,
      classPercent,
      studentsBelow: tallies.filter((t) => t.possible > 0 && t.scored / t.possible < 0.5).length,
      thin,
      signal,
      signalLabel: SIGNALS[signal].label,
      signalText: SIGNALS[signal].text,
      reading: topicReading(taught, taughtOn, tested.length, classPercent, thin),
    };
    return { evidence, tested, perStudent };
  });
  return { term, pair, topics, unlinked, linkable, roster };
}

/** The topic's line: when it was taught, how many questions tested it, and what the class scored. */
function topicReading(
  taught: Taught,
  taughtOn: string | null,
  questions: number,
  percent: number | null,
  thin: boolean,
) {
  const when =
    taught === 'TAUGHT' || taught === 'PARTLY'
      ? `${taught === 'TAUGHT' ? 'Taught' : 'Partly taught'}${taughtOn ? ` on ${dayKey(taughtOn)}` : ''}`
      : taught === 'NOT_PLANNED'
        ? 'Not in the scheme'
        : taught === 'NOT_TAUGHT'
          ? 'Marked not taught'
          : 'Not marked yet';
  if (questions === 0) return `${when}; not tested yet.`;
  const score = percent === null ? 'no marked answers' : `the class scored ${Math.round(percent)}%`;
  return `${when}; ${questions} ${questions === 1 ? 'question' : 'questions'}, ${score}${thin ? ' on few marks' : ''}.`;
}

interface PairArgs {
  termId?: string | null;
  classSectionId: string;
  subjectId: string;
}

const HOW_WORKED_OUT =
  'A question counts for a topic when it is linked by hand, when its topic box names the topic, or through its ' +
  "assignment's week of the scheme. The class score adds up the marks of multiple-choice and true/false answers; " +
  `a topic with fewer than ${THIN_MARKS} marked answers shows "Few marks".`;

function topicEvidence(_: unknown, args: PairArgs, ctx: Context) {
  const { identity, access } = requireOpen(ctx);
  const { storage } = ctx.services;
  const { term, pair, topics, unlinked, roster } = evidenceOf(storage, identity, access, args, nowOf(ctx));
  const pendingReview = schemeWeeks(storage, identity.schoolId, pair.scheme)
    .flatMap((w) => list(w.data.topics))
    .filter((entry) => (entry.topic as Data | undefined)?.status === 'PENDING_REVIEW').length;
  const dataNotes = pair.scheme ? [] : ['This class and subject has no scheme of work this term.'];
  if (unlinked.length) dataNotes.push('Questions without a topic are left out of every score.');
  return {
    termName: text(term.data.name),
    classLabel: pair.classLabel,
    subjectName: pair.subjectName,
    students: roster.length,
    schemeStatus: pair.scheme ? String(pair.scheme.data.status ?? 'DRAFT') : null,
    topics: topics.map((t) => t.evidence),
    unlinkedQuestions: unlinked.length,
    pendingReview,
    howWorkedOut: HOW_WORKED_OUT,
    dataNotes,
  };
}

const sourceLabel = (assignment: StoredRecord) => `Assignment: ${text(assignment.data.title) ?? 'Untitled'}`;

function topicEvidenceDetail(_: unknown, args: PairArgs & { topicId: string }, ctx: Context) {
  const { identity, access } = requireOpen(ctx);
  const { storage } = ctx.services;
  const { topics, roster } = evidenceOf(storage, identity, access, args, nowOf(ctx));
  const found = topics.find((t) => t.evidence.topicId === args.topicId);
  if (!found) throw notFound('This topic is not planned or tested for this class and subject.');
  const questions = found.tested.map((q) => {
    const submissions = list(q.assignment.data.submissions);
    const answered = submissions.filter((s) => isAnswered(answerOf(s, q.questionId))).length;
    const marked = MARKED_TYPES.has(String(q.question.questionType));
    const right = submissions.filter((s) => correct(q.question, answerOf(s, q.questionId))).length;
    return {
      sourceKind: 'ASSIGNMENT',
      sourceId: q.assignment.id,
      sourceLabel: sourceLabel(q.assignment),
      questionId: q.questionId,
      text: text(q.question.question),
      type: text(q.question.questionType),
      points: pointsOf(q.question),
      answered,
      percent: marked && submissions.length ? (right / submissions.length) * 100 : null,
      linkedHow: q.how,
    };
  });
  const students = roster
    .filter((s) => found.perStudent.has(s.id))
    .map((s) => {
      const t = found.perStudent.get(s.id)!;
      const percent = t.possible > 0 ? (t.scored / t.possible) * 100 : null;
      return {
        id: s.id,
        name: personName(s),
        scored: t.scored,
        possible: t.possible,
        percent,
        belowHalf: percent !== null && percent < 50,
      };
    })
    .sort((a, b) => (a.percent ?? 0) - (b.percent ?? 0) || a.name.localeCompare(b.name));
  const notAssessed = roster.filter((s) => !found.perStudent.has(s.id)).map(personName);
  const dataNotes = found.evidence.thin ? ['Few marked answers: read the percentage with care.'] : [];
  return { topic: found.evidence, questions, students, notAssessed, dataNotes };
}

function questionsWithoutTopic(_: unknown, args: PairArgs, ctx: Context) {
  const { identity, access } = requireOpen(ctx);
  const { storage } = ctx.services;
  const { unlinked, linkable } = evidenceOf(storage, identity, access, args, nowOf(ctx));
  return {
    topics: linkable,
    questions: unlinked.map((q) => ({
      sourceKind: 'ASSIGNMENT',
      sourceId: q.assignment.id,
      sourceLabel: sourceLabel(q.assignment),
      questionId: q.questionId,
      text: text(q.question.question),
      type: text(q.question.questionType),
      topicText: text(q.question.topic),
    })),
  };
}

/**
 * Links one question of an assignment to a topic of its own class and subject (or with no topic
 * removes the link). A topic of another class or subject is refused.
 */
function linkQuestionTopic(
  _: unknown,
  args: { sourceKind: string; sourceId: string; questionId: string; topicId?: string | null },
  ctx: Context,
) {
  const { identity, access } = requireOpen(ctx);
  const { storage } = ctx.services;
  const assignment = liveRecord(storage, 'assignments', identity.schoolId, args.sourceId);
  if (!assignment) throw notFound('No assignment of your school has that id.');
  if (!list(assignment.data.questions).some((q) => q.id === args.questionId)) {
    throw notFound('The assignment has no question with that id.');
  }
  const term = termOf(storage, identity.schoolId, refOf(assignment.data, 'term'));
  if (!term) throw notFound('The term of this assignment is gone.');
  const pair = pairOf(
    storage,
    identity,
    access,
    term.id,
    refOf(assignment.data, 'class') ?? '',
    refOf(assignment.data, 'subject') ?? '',
  );
  const id = linkId(assignment.id, args.questionId);
  if (!args.topicId) {
    const stored = liveRecord(storage, QUESTION_TOPIC_LINKS, identity.schoolId, id);
    if (stored) markDeleted(storage, stored);
    return true;
  }
  if (!linkableTopics(storage, identity.schoolId, pair).some((t) => t.id === args.topicId)) {
    throw badInput("That topic is not one of this class and subject's topics.");
  }
  saveDocument(ctx.services, {
    collection: QUESTION_TOPIC_LINKS,
    schoolId: identity.schoolId,
    id,
    data: { sourceKind: 'ASSIGNMENT', sourceId: assignment.id, questionId: args.questionId, topicId: args.topicId },
  });
  return true;
}

export const topicEvidenceResolvers = {
  Query: { topicEvidence, topicEvidenceDetail, questionsWithoutTopic },
  Mutation: { linkQuestionTopic },
};
