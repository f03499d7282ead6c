/**
 * Filling the scheme of work from lesson notes. A scheme is kept per subject, class level and term
 * (the store the question writer's topic picker reads); the first ask makes it, with one week per
 * teaching week of the term. A teacher of the subject at that level may then fill the topics and
 * objectives its weeks still lack — never overwrite them — while the scheme is being written; once
 * it waits for approval or is approved, nothing is filled and the answer says why.
 */
import { DAY_MS } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { SCHEME_WEEKS, SCHEMES } from '../exams/index.js';
import { newId } from '../../storage/ids.js';
import { findOrCreateTopic, topicRef } from './curriculumTopics.js';
import {
  coAuthor,
  levelTeachers,
  levelsTaught,
  liveRecord,
  liveRecords,
  MAX_OBJECTIVE_CHARS,
  MAX_TOPIC_CHARS,
  personName,
  refOf,
} from './teachingRecords.js';
import { escapeHtml } from './escapeHtml.js';

/** The stem every objective completes; a filled objective is stored as the whole sentence. */
const OBJECTIVE_STEM = 'By the end of this week, the students should be able to';

/** How long a week's edit lock holds another teacher off. */
const LOCK_MS = 300_000;

const LOCKED_STATUSES: Readonly<Record<string, string>> = {
  PENDING_ADMIN_APPROVAL:
    'The scheme of work for this class and term is waiting for the admin’s approval, so it cannot be filled now.',
  APPROVED: 'The scheme of work for this class and term is approved, so it cannot be filled from lesson notes.',
};

export const schemeFillTypeDefs = `
type SchemeFillWeek {
  weekNumber: Int!
  topicTitle: String
  objective: String
  needsTopic: Boolean!
  needsObjective: Boolean!
  editable: Boolean!
}
type SchemeFillStatus {
  schemeId: ID
  status: String
  editable: Boolean!
  note: String
  totalWeeks: Int!
  weeks: [SchemeFillWeek!]!
}
input SchemeFillWeekInput { weekNumber: Int!, topic: String, objective: String }
input FillSchemeWeeksInput { subject: ID!, classGrade: Int!, term: ID!, weeks: [SchemeFillWeekInput!]! }
type SchemeFillSkip { weekNumber: Int!, reason: String! }
type FillSchemeWeeksResult { filled: [Int!]!, skipped: [SchemeFillSkip!]!, status: SchemeFillStatus }
extend type Query {
  schemeWeeksToFill(subject: ID!, classGrade: Int!, term: ID!): SchemeFillStatus
}
extend type Mutation {
  fillSchemeWeeks(input: FillSchemeWeeksInput!): FillSchemeWeeksResult!
}
`;

export { escapeHtml };
export const plainText = (value: unknown) =>
  typeof value === 'string'
    ? value
        .replace(/<[^>]*>/g, ' ')
        .replace(/\s+/g, ' ')
        .trim()
    : '';
const dayOf = (value: unknown): number | null => {
  const ms = typeof value === 'string' ? Date.parse(value.slice(0, 10)) : NaN;
  return Number.isNaN(ms) ? null : ms;
};

/**
 * The teaching weeks of a term: the Monday-to-Friday weeks from its start to its end that keep at
 * least one school day outside its holidays. None when the term has no dates.
 */
export function teachingWeekCount(term: Record<string, unknown>): number {
  const start = dayOf(term.start);
  const end = dayOf(term.end);
  if (start === null || end === null || end < start) return 0;
  const holidays = (Array.isArray(term.holidays) ? term.holidays : [])
    .map((h) => h as Record<string, unknown>)
    .map((h) => [dayOf(h.startDate ?? h.start), dayOf(h.endDate ?? h.end ?? h.startDate ?? h.start)])
    .filter((pair): pair is [number, number] => pair[0] !== null && pair[1] !== null);
  const offDay = (ms: number) => holidays.some(([from, to]) => ms >= from && ms <= to);
  // Back to the Monday of the first week (getUTCDay: 0 is Sunday).
  let monday = start - ((new Date(start).getUTCDay() + 6) % 7) * DAY_MS;
  let weeks = 0;
  for (; monday <= end; monday += 7 * DAY_MS) {
    const schoolDays = [0, 1, 2, 3, 4]
      .map((d) => monday + d * DAY_MS)
      .filter((ms) => ms >= start && ms <= end && !offDay(ms));
    if (schoolDays.length > 0) weeks += 1;
  }
  return weeks;
}

/** Refuses anyone but a teacher who takes the subject at the class level. */
function requireLevelTeacher(ctx: Context, subjectId: string, classGrade: number): Identity {
  const identity = requireIdentity(ctx, ['teacher']);
  if (!levelsTaught(ctx.services.storage, identity.schoolId, identity.userId, subjectId).has(classGrade)) {
    throw forbidden('Only a teacher of this subject and class fills its scheme of work.');
  }
  return identity;
}

/**
 * The scheme of a subject, level and term, made with its weeks when there is none yet (and the term
 * has dates); the teachers who take the subject at that level are its co-authors.
 */
export function schemeFor(
  ctx: Context,
  identity: Identity,
  subjectId: string,
  classGrade: number,
  term: StoredRecord,
): StoredRecord | null {
  const { storage } = ctx.services;
  const found = liveRecords(storage, SCHEMES, identity.schoolId, 'subject', subjectId).find(
    (s) => Number(s.data.classGrade) === classGrade && refOf(s.data, 'term') === term.id,
  );
  if (found) return found;
  const totalWeeks = teachingWeekCount(term.data);
  if (totalWeeks === 0) return null;
  const school = storage.getRecord('schools', identity.schoolId);
  const system = (school?.data.educationSystem ?? {}) as { classes?: unknown };
  const gradeName = Array.isArray(system.classes) ? String(system.classes[classGrade] ?? '') : '';
  const subjectName = String(liveRecord(storage, 'subjects', identity.schoolId, subjectId)?.data.name ?? '');
  const schemeId = newId();
  const scheme = saveDocument(ctx.services, {
    collection: SCHEMES,
    schoolId: identity.schoolId,
    id: schemeId,
    data: {
      schoolId: identity.schoolId,
      subjectId,
      termId: term.id,
      classGrade,
      classGradeName: gradeName || null,
      displayName: [subjectName, gradeName].filter(Boolean).join(' · '),
      status: 'DRAFT',
      totalWeeks,
      coAuthors: levelTeachers(storage, identity.schoolId, subjectId, classGrade).map((id) => coAuthor(schemeId, id)),
      revisionNotes: [],
      publishedToCalendar: false,
      policy: { sharedAssignments: false, sharedLessonNotes: false },
    },
  });
  for (let weekNumber = 1; weekNumber <= totalWeeks; weekNumber += 1) {
    saveDocument(ctx.services, {
      collection: SCHEME_WEEKS,
      schoolId: identity.schoolId,
      data: {
        schoolId: identity.schoolId,
        schemeOfWorkId: scheme.id,
        weekNumber,
        topics: [],
        objective: null,
        activities: null,
        resources: [],
        status: 'EMPTY',
        syncStatus: 'SYNCED',
      },
    });
  }
  return scheme;
}

const weeksOf = (storage: Storage, schoolId: string, scheme: StoredRecord) =>
  liveRecords(storage, SCHEME_WEEKS, schoolId, 'schemeOfWork', scheme.id).sort(
    (a, b) => Number(a.data.weekNumber) - Number(b.data.weekNumber),
  );

const topicTitleOf = (week: StoredRecord): string | null => {
  const topics = Array.isArray(week.data.topics) ? (week.data.topics as Array<Record<string, unknown>>) : [];
  const title = (topics.find((t) => t?.topic)?.topic as { title?: unknown } | undefined)?.title;
  return typeof title === 'string' && title.trim() ? title : null;
};

/** Why a week cannot be filled by this teacher now, or null. */
function weekProblem(storage: Storage, identity: Identity, week: StoredRecord, now: number): string | null {
  const n = week.data.weekNumber;
  if (week.data.syncStatus === 'CONFLICT') return `Week ${n} has two versions waiting for the admin.`;
  const lockedBy = refOf(week.data, 'lockedBy');
  const lockedAt = Date.parse(String(week.data.lockedAt ?? ''));
  if (lockedBy && lockedBy !== identity.userId && !Number.isNaN(lockedAt) && now - lockedAt < LOCK_MS) {
    const name = personName(storage.getRecord('teachers', lockedBy)) || 'another teacher';
    return `Week ${n} is being edited by ${name}.`;
  }
  return null;
}

/** The fill status of a scheme (or of none, when the term has no dates to make one from). */
function statusOf(storage: Storage, identity: Identity, scheme: StoredRecord | null, now: number) {
  if (!scheme) {
    return {
      schemeId: null,
      status: null,
      editable: false,
      note: 'This term has no start and end dates yet, so its scheme of work has no weeks.',
      totalWeeks: 0,
      weeks: [],
    };
  }
  const status = String(scheme.data.status ?? 'DRAFT');
  const note = LOCKED_STATUSES[status] ?? null;
  const weeks = weeksOf(storage, identity.schoolId, scheme).map((week) => ({
    weekNumber: Number(week.data.weekNumber),
    topicTitle: topicTitleOf(week),
    objective: plainText(week.data.objective) ? String(week.data.objective) : null,
    needsTopic: topicTitleOf(week) === null,
    needsObjective: !plainText(week.data.objective),
    editable: note === null && weekProblem(storage, identity, week, now) === null,
  }));
  return {
    schemeId: scheme.id,
    status,
    editable: note === null,
    note,
    totalWeeks: Number(scheme.data.totalWeeks ?? weeks.length),
    weeks,
  };
}

export function termOfSchool(storage: Storage, schoolId: string, termId: string): StoredRecord {
  const term = liveRecord(storage, 'terms', schoolId, termId);
  if (!term) throw notFound('No term of your school has that id.');
  return term;
}

interface FillArgs {
  subject: string;
  classGrade: number;
  term: string;
}

/** The state of a scheme for filling, made on first ask. */
function schemeWeeksToFill(_: unknown, args: FillArgs, ctx: Context) {
  const identity = requireLevelTeacher(ctx, args.subject, args.classGrade);
  const { storage } = ctx.services;
  const term = termOfSchool(storage, identity.schoolId, args.term);
  return statusOf(storage, identity, schemeFor(ctx, identity, args.subject, args.classGrade, term), Date.now());
}

/** The curriculum topic of this title for the subject and level: the library's own, else a new one for review. */
function topicFor(ctx: Context, identity: Identity, subjectId: string, classGrade: number, title: string) {
  return topicRef(
    findOrCreateTopic(ctx.services, identity, {
      subjectId,
      classGrade,
      title,
      status: 'PENDING_REVIEW',
      source: 'LESSON_NOTE',
    }),
  );
}

interface FillInput extends FillArgs {
  weeks: Array<{ weekNumber: number; topic?: string | null; objective?: string | null }>;
}

const trimmed = (value: unknown, max: number, what: string): string => {
  const text = typeof value === 'string' ? value.trim() : '';
  if (text.length > max) throw badInput(`A ${what} may hold at most ${max} characters.`);
  return text;
};

/**
 * Fills the empty topics and objectives of the given weeks; every week left as it was is listed
 * in `skipped` with the reason. Each filled week is saved once, its version raised, so the
 * teachers' copies pull it.
 */
function fillSchemeWeeks(_: unknown, { input }: { input: FillInput }, ctx: Context) {
  const identity = requireLevelTeacher(ctx, input.subject, input.classGrade);
  const { storage } = ctx.services;
  const term = termOfSchool(storage, identity.schoolId, input.term);
  const asked = input.weeks.map((w) => ({
    weekNumber: w.weekNumber,
    topic: trimmed(w.topic, MAX_TOPIC_CHARS, 'topic'),
    objective: trimmed(w.objective, MAX_OBJECTIVE_CHARS, 'objective'),
  }));
  const scheme = schemeFor(ctx, identity, input.subject, input.classGrade, term);
  const now = Date.now();
  const before = statusOf(storage, identity, scheme, now);
  const byNumber = new Map(
    scheme ? weeksOf(storage, identity.schoolId, scheme).map((w) => [w.data.weekNumber, w]) : [],
  );
  const teacher = storage.getRecord('teachers', identity.userId);
  const filled: number[] = [];
  const skipped: Array<{ weekNumber: number; reason: string }> = [];
  const seen = new Set<number>();
  for (const { weekNumber, topic, objective } of asked) {
    if (seen.has(weekNumber) || (!topic && !objective)) continue;
    seen.add(weekNumber);
    const skip = (reason: string) => skipped.push({ weekNumber, reason });
    const week = byNumber.get(weekNumber);
    if (!scheme || before.note) {
      skip(before.note ?? 'There is no scheme of work to fill.');
      continue;
    }
    if (!week) {
      skip(`Week ${weekNumber} is not in this term’s scheme of work.`);
      continue;
    }
    const problem = weekProblem(storage, identity, week, now);
    if (problem) {
      skip(problem);
      continue;
    }
    const fillTopic = topic !== '' && topicTitleOf(week) === null;
    const fillObjective = objective !== '' && !plainText(week.data.objective);
    if (!fillTopic && !fillObjective) {
      skip(
        topic && objective
          ? `Week ${weekNumber} already has a topic and an objective.`
          : `Week ${weekNumber} already has ${topic ? 'a topic' : 'an objective'}.`,
      );
      continue;
    }
    const data = { ...week.data };
    if (fillTopic) {
      data.topics = [{ strand: null, topic: topicFor(ctx, identity, input.subject, input.classGrade, topic) }];
    }
    if (fillObjective) data.objective = `<p>${OBJECTIVE_STEM} ${escapeHtml(objective)}</p>`;
    data.status = topicTitleOf({ ...week, data }) !== null && plainText(data.objective) ? 'COMPLETE' : 'DRAFT';
    data.lastEditedBy = teacher
      ? { id: teacher.id, firstName: teacher.data.firstName ?? null, lastName: teacher.data.lastName ?? null }
      : null;
    data.lastEditedAt = iso(storage.stamp());
    saveDocument(ctx.services, { collection: SCHEME_WEEKS, schoolId: identity.schoolId, id: week.id, data });
    filled.push(weekNumber);
  }
  return {
    filled: filled.sort((a, b) => a - b),
    skipped,
    status: statusOf(storage, identity, scheme, now),
  };
}

export const schemeFillResolvers = {
  Query: { schemeWeeksToFill },
  Mutation: { fillSchemeWeeks },
};
