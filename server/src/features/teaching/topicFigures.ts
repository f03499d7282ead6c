/**
 * Reading a class and subject's records into each topic's figures: the topics its scheme plans or
 * may link, the answered questions of the term and the topics each tests, and the class's marks.
 */
import type { Identity } from '../../graphql/context.js';
import { notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { live } from '../../shared/schoolDay.js';
import { studentOf } from './assignmentFigures.js';
import {
  isDue,
  lessonNotesOf,
  list,
  markOf,
  pairOf,
  schemeWeeks,
  termOf,
  text,
  weekTopics,
  type Pair,
  type QualityAccess,
} from './qualityRecords.js';
import { CURRICULUM_TOPICS, liveRecord, refOf } from './teachingRecords.js';
import { SIGNALS, THIN_MARKS, sameTitle, signalOf, taughtOf, topicReading } from './topicSignals.js';

type Data = Record<string, unknown>;

export const QUESTION_TOPIC_LINKS = 'question_topic_links';

export const MARKED_TYPES = new Set(['MCQ', 'TRUE_FALSE']);
const ANSWERED_STATUSES = new Set(['PUBLISHED', 'CLOSED']);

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
export function linkableTopics(storage: Storage, schoolId: string, pair: Pair): Array<{ id: string; title: string }> {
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

export const linkId = (sourceId: string, questionId: string) => `${sourceId}:${questionId}`;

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

export const answerOf = (submission: Data, questionId: string) =>
  ((submission.answers ?? {}) as Data)[questionId] as unknown;
export const isAnswered = (value: unknown) => typeof value === 'string' && value.trim() !== '';
export const pointsOf = (q: Data) => Math.max(0, Number(q.points ?? 1) || 0);
export const correct = (q: Data, given: unknown) =>
  typeof given === 'string' && typeof q.answer === 'string' && sameTitle(given, q.answer);

interface Tally {
  scored: number;
  possible: number;
}

/** Every figure of a pair's topics, worked out once for the list and the detail. */
export function evidenceOf(storage: Storage, identity: Identity, access: QualityAccess, args: PairArgs, now: number) {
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

export interface PairArgs {
  termId?: string | null;
  classSectionId: string;
  subjectId: string;
}
