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
import type { Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { markDeleted } from '../../sync/records.js';
import { list, nowOf, pairOf, requireOpen, schemeWeeks, termOf, text } from './qualityRecords.js';
import { liveRecord, personName, refOf } from './teachingRecords.js';
import {
  MARKED_TYPES,
  QUESTION_TOPIC_LINKS,
  answerOf,
  correct,
  evidenceOf,
  isAnswered,
  linkId,
  linkableTopics,
  pointsOf,
  type PairArgs,
} from './topicFigures.js';
import { THIN_MARKS } from './topicSignals.js';

type Data = Record<string, unknown>;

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
