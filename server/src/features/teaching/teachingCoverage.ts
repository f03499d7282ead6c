/**
 * Teaching quality, the coverage side: who may open it, each class and subject of a term with its
 * scheme's planned, due and marked weeks, the weeks of one pair, and a teacher marking a week as
 * taught for one class arm.
 */
import { utcDayKey } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { SCHEME_WEEKS, SCHEMES, callerName } from '../exams/index.js';
import {
  accessOf,
  currentWeekOf,
  isDue,
  lessonNotesOf,
  MARK_STATUSES,
  markId,
  markOf,
  nowOf,
  pairOf,
  pairsOfTerm,
  requireOpen,
  schemeWeeks,
  teachesPair,
  termChoices,
  termOf,
  text,
  WEEK_MARKS,
  weekTopics,
  type Pair,
  type QualityAccess,
} from './qualityRecords.js';
import { liveRecord, refOf, sectionLevel } from './teachingRecords.js';

type Data = Record<string, unknown>;

/** The longest note on a week's mark. */
export const MAX_MARK_NOTE = 500;

export const coverageTypeDefs = `
type MyTeachingQualityAccess { isLead: Boolean!, isTeacher: Boolean!, canOpen: Boolean! }
type TeachingTermChoice { id: ID!, name: String!, current: Boolean!, sessionId: ID!, sessionLabel: String! }
type TeachingCoverageRow {
  id: ID!
  classSectionId: ID!
  classLabel: String!
  subjectId: ID!
  subjectName: String!
  teacherNames: [String!]!
  schemeId: ID
  schemeStatus: String
  plannedWeeks: Int!
  currentWeek: Int
  dueWeeks: Int!
  taught: Int!
  partly: Int!
  notTaught: Int!
  notMarked: Int!
  lessonNotes: Int!
  termLessonNote: Boolean!
  reading: String!
}
type TeachingCoverage {
  termId: ID
  termName: String
  terms: [TeachingTermChoice!]!
  rows: [TeachingCoverageRow!]!
  dataNotes: [String!]!
}
type TeachingWeekTopic { id: ID!, title: String!, strand: String }
type TeachingWeekMark { status: String!, taughtOn: String, note: String, markedByName: String, markedAt: String }
type TeachingWeek {
  id: ID!
  weekNumber: Int!
  topics: [TeachingWeekTopic!]!
  objective: String
  planned: Boolean!
  due: Boolean!
  hasLessonNote: Boolean!
  lessonNote: String
  mark: TeachingWeekMark
}
type TeachingWeeks {
  termName: String
  classLabel: String!
  subjectName: String!
  schemeId: ID
  schemeStatus: String
  currentWeek: Int
  canMark: Boolean!
  weeks: [TeachingWeek!]!
}
input MarkWeekTaughtInput {
  schemeOfWorkWeekId: ID!
  classSectionId: ID!
  "TAUGHT, PARTLY or NOT_TAUGHT; null clears the mark."
  status: String
  taughtOn: String
  note: String
}
extend type Query {
  myTeachingQualityAccess: MyTeachingQualityAccess!
  teachingCoverage(termId: ID): TeachingCoverage!
  teachingWeeks(termId: ID, classSectionId: ID!, subjectId: ID!): TeachingWeeks!
}
extend type Mutation {
  markWeekTaught(input: MarkWeekTaughtInput!): TeachingWeek!
}
`;

function myTeachingQualityAccess(_: unknown, __: unknown, ctx: Context): QualityAccess {
  return accessOf(ctx, requireIdentity(ctx));
}

/** The planned weeks of a pair and how far they are marked. */
export function weekCounts(storage: Storage, schoolId: string, pair: Pair, term: StoredRecord, now: number) {
  const counts = { plannedWeeks: 0, dueWeeks: 0, taught: 0, partly: 0, notTaught: 0, notMarked: 0 };
  for (const week of schemeWeeks(storage, schoolId, pair.scheme)) {
    if (weekTopics(week).length === 0) continue;
    counts.plannedWeeks += 1;
    const due = isDue(Number(week.data.weekNumber), term, now);
    if (due) counts.dueWeeks += 1;
    const status = markOf(storage, schoolId, week.id, pair.classSectionId)?.status;
    if (status === 'TAUGHT') counts.taught += 1;
    else if (status === 'PARTLY') counts.partly += 1;
    else if (status === 'NOT_TAUGHT') counts.notTaught += 1;
    else if (due) counts.notMarked += 1;
  }
  return counts;
}

const plural = (n: number, one: string, many = `${one}s`) => `${n} ${n === 1 ? one : many}`;

/** The one-line reading of how far teaching has got. */
export function coverageReading(hasScheme: boolean, counts: ReturnType<typeof weekCounts>): string {
  if (!hasScheme) return 'No scheme of work, so there is nothing to mark against.';
  if (counts.plannedWeeks === 0) return 'No week of the scheme has a topic yet.';
  if (counts.dueWeeks === 0 && counts.taught + counts.partly + counts.notTaught === 0) {
    return 'No planned week is due yet.';
  }
  const parts = [`${counts.taught} of ${plural(counts.dueWeeks, 'due week')} taught`];
  if (counts.partly) parts.push(`${counts.partly} partly`);
  if (counts.notTaught) parts.push(`${counts.notTaught} not taught`);
  const tail = counts.notMarked ? `; ${counts.notMarked} not marked yet` : '';
  return `${parts.join(', ')}${tail}.`;
}

function coverageRow(storage: Storage, schoolId: string, pair: Pair, term: StoredRecord, now: number) {
  const counts = weekCounts(storage, schoolId, pair, term, now);
  const notes = lessonNotesOf(storage, schoolId, pair, term.id);
  return {
    id: pair.id,
    classSectionId: pair.classSectionId,
    classLabel: pair.classLabel,
    subjectId: pair.subjectId,
    subjectName: pair.subjectName,
    teacherNames: pair.teacherIds.map((id) => teacherName(storage, schoolId, id)).filter(Boolean),
    schemeId: pair.scheme?.id ?? null,
    schemeStatus: pair.scheme ? String(pair.scheme.data.status ?? 'DRAFT') : null,
    ...counts,
    currentWeek: currentWeekOf(term, now),
    lessonNotes: notes.weeks.size,
    termLessonNote: notes.term,
    reading: coverageReading(pair.scheme !== null, counts),
  };
}

const teacherName = (storage: Storage, schoolId: string, id: string) => {
  const t = liveRecord(storage, 'teachers', schoolId, id);
  return t ? [t.data.title, t.data.firstName, t.data.lastName].filter((p) => typeof p === 'string').join(' ') : '';
};

/** The coverage of a term (the current one when none is asked) for the pairs the caller may see. */
function teachingCoverage(_: unknown, { termId }: { termId?: string | null }, ctx: Context) {
  const { identity, access } = requireOpen(ctx);
  const { storage } = ctx.services;
  const terms = termChoices(storage, identity.schoolId);
  const term = termOf(storage, identity.schoolId, termId);
  if (termId && !term) throw notFound('No term of your school has that id.');
  if (!term) return { termId: null, termName: null, terms, rows: [], dataNotes: ['Your school has no current term.'] };
  const now = nowOf(ctx);
  const rows = pairsOfTerm(storage, identity, access.isLead, term.id).map((pair) =>
    coverageRow(storage, identity.schoolId, pair, term, now),
  );
  const dataNotes = [
    `Weeks count from the term's first day, ${utcDayKey(term.data.start) || 'not set'}; a week is due once it has passed.`,
    'Each arm of a class is marked on its own, by a teacher of the subject for that class.',
  ];
  const without = rows.filter((r) => !r.schemeId).length;
  if (without)
    dataNotes.push(
      `${plural(without, 'class and subject has', 'classes and subjects have')} no scheme of work this term.`,
    );
  return { termId: term.id, termName: text(term.data.name), terms, rows, dataNotes };
}

/** A scheme week as the weeks dialog reads it, for one section. */
function weekOut(
  storage: Storage,
  schoolId: string,
  week: StoredRecord,
  pair: Pair,
  term: StoredRecord | null,
  now: number,
  notes: ReturnType<typeof lessonNotesOf>,
) {
  const topics = weekTopics(week);
  const weekNumber = Number(week.data.weekNumber) || 0;
  const mark = markOf(storage, schoolId, week.id, pair.classSectionId);
  return {
    id: week.id,
    weekNumber,
    topics,
    objective: text(week.data.objective),
    planned: topics.length > 0,
    due: topics.length > 0 && term !== null && isDue(weekNumber, term, now),
    hasLessonNote: notes.weeks.has(weekNumber) || notes.term,
    lessonNote: notes.weeks.has(weekNumber) ? 'WEEK' : notes.term ? 'TERM' : null,
    mark: mark
      ? {
          status: String(mark.status),
          taughtOn: text(mark.taughtOn),
          note: text(mark.note),
          markedByName: text(mark.markedByName),
          markedAt: text(mark.markedAt),
        }
      : null,
  };
}

function teachingWeeks(
  _: unknown,
  args: { termId?: string | null; classSectionId: string; subjectId: string },
  ctx: Context,
) {
  const { identity, access } = requireOpen(ctx);
  const { storage } = ctx.services;
  const term = termOf(storage, identity.schoolId, args.termId);
  if (!term) throw notFound('No term of your school has that id.');
  const pair = pairOf(storage, identity, access, term.id, args.classSectionId, args.subjectId);
  const now = nowOf(ctx);
  const notes = lessonNotesOf(storage, identity.schoolId, pair, term.id);
  return {
    termName: text(term.data.name),
    classLabel: pair.classLabel,
    subjectName: pair.subjectName,
    schemeId: pair.scheme?.id ?? null,
    schemeStatus: pair.scheme ? String(pair.scheme.data.status ?? 'DRAFT') : null,
    currentWeek: currentWeekOf(term, now),
    canMark: teachesPair(storage, identity, pair),
    weeks: schemeWeeks(storage, identity.schoolId, pair.scheme).map((w) =>
      weekOut(storage, identity.schoolId, w, pair, term, now, notes),
    ),
  };
}

interface MarkInput {
  schemeOfWorkWeekId: string;
  classSectionId: string;
  status?: string | null;
  taughtOn?: string | null;
  note?: string | null;
}

/** The pair a week of a scheme belongs to for one section; refused when the scheme is for another class level. */
function pairOfWeek(storage: Storage, identity: Identity, input: MarkInput) {
  const week = liveRecord(storage, SCHEME_WEEKS, identity.schoolId, input.schemeOfWorkWeekId);
  if (!week) throw notFound('No scheme-of-work week of your school has that id.');
  const scheme = liveRecord(storage, SCHEMES, identity.schoolId, refOf(week.data, 'schemeOfWork'));
  if (!scheme) throw notFound('The scheme of work of this week is gone.');
  const section = liveRecord(storage, 'class_sections', identity.schoolId, input.classSectionId);
  if (!section) throw notFound('No class of your school has that id.');
  if (sectionLevel(storage, identity.schoolId, section.id) !== Number(scheme.data.classGrade)) {
    throw badInput('This week belongs to the scheme of another class.');
  }
  const term = liveRecord(storage, 'terms', identity.schoolId, refOf(scheme.data, 'term'));
  return { week, scheme, term, section };
}

/** The day a week was taught as stored (noon UTC of that day), refused when after today. */
function taughtOnOf(value: unknown, now: number): string {
  const day = utcDayKey(value ?? now);
  if (!day) throw badInput('The day it was taught is not a date.');
  if (day > utcDayKey(now)) throw badInput('The day it was taught cannot be after today.');
  return `${day}T12:00:00.000Z`;
}

/**
 * Marks (or with a null status clears) one planned week as taught to one class arm. Only a
 * teacher of the subject for that class marks; "Not taught" keeps no date.
 */
function markWeekTaught(_: unknown, { input }: { input: MarkInput }, ctx: Context) {
  const { identity } = requireOpen(ctx);
  const { storage } = ctx.services;
  const { week, scheme, term, section } = pairOfWeek(storage, identity, input);
  const subjectId = refOf(scheme.data, 'subject') ?? '';
  const level = Number(scheme.data.classGrade);
  const pair: Pair = {
    id: `${section.id}:${subjectId}`,
    section,
    classSectionId: section.id,
    classLabel: '',
    level,
    subjectId,
    subjectName: '',
    teacherIds: [],
    scheme,
  };
  if (!teachesPair(storage, identity, pair)) {
    throw forbidden('Only a teacher of this subject for this class marks its weeks.');
  }
  if (weekTopics(week).length === 0) throw badInput('Nothing is planned for this week, so it cannot be marked.');
  const status = input.status ?? null;
  if (status !== null && !(MARK_STATUSES as readonly string[]).includes(status)) {
    throw badInput('A week is marked TAUGHT, PARTLY or NOT_TAUGHT.');
  }
  const note = (input.note ?? '').trim();
  if (note.length > MAX_MARK_NOTE) throw badInput(`Keep the note to ${MAX_MARK_NOTE} characters.`);
  const now = nowOf(ctx);
  const data: Data =
    status === null
      ? { status: null }
      : {
          status,
          taughtOn: status === 'NOT_TAUGHT' ? null : taughtOnOf(input.taughtOn, now),
          note: note || null,
          markedById: identity.userId,
          markedByName: callerName(storage, identity),
          markedAt: iso(now),
        };
  saveDocument(ctx.services, {
    collection: WEEK_MARKS,
    schoolId: identity.schoolId,
    id: markId(week.id, section.id),
    data: {
      schemeOfWorkWeekId: week.id,
      schemeOfWorkId: scheme.id,
      classSectionId: section.id,
      subjectId,
      ...data,
    },
  });
  const notes = lessonNotesOf(storage, identity.schoolId, pair, term?.id ?? '');
  return weekOut(storage, identity.schoolId, week, pair, term, now, notes);
}

export const coverageResolvers = {
  Query: { myTeachingQualityAccess, teachingCoverage, teachingWeeks },
  Mutation: { markWeekTaught },
};
