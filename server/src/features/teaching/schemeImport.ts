/**
 * The administrator's import of a scheme of work read from a document on their computer: the
 * reviewed weeks fill a still-empty scheme, each title becoming the curriculum topic of that
 * subject and level (an existing one whatever its letter case, else a new approved one).
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { SCHEME_WEEKS } from '../exams/index.js';
import { findOrCreateTopic, topicRef } from './curriculumTopics.js';
import { isEmptyWeek, MAX_STRANDS, schemeOfSchool, weekOut, weeksOfScheme } from './schemeRecords.js';
import { MAX_OBJECTIVE_CHARS, MAX_TOPIC_CHARS, refOf } from './teachingRecords.js';

export const schemeImportTypeDefs = `
input SchemeImportTopicInput { strand: String, title: String!, objective: String }
input SchemeImportWeekInput { weekNumber: Int!, topics: [SchemeImportTopicInput!]! }
input ApplySchemeOfWorkImportInput { schemeOfWorkId: ID!, weeks: [SchemeImportWeekInput!]! }
extend type Mutation {
  "Fills an empty scheme's weeks from a document's reviewed weeks; answers the weeks written, none when the scheme has content."
  applySchemeOfWorkImport(input: ApplySchemeOfWorkImportInput!): [SchemeOfWorkWeek!]!
}
`;

interface ImportTopicInput {
  strand?: string | null;
  title: string;
  objective?: string | null;
}

interface ImportInput {
  schemeOfWorkId: string;
  weeks: Array<{ weekNumber: number; topics: ImportTopicInput[] }>;
}

/** A week of the import checked: its strands and titles within bounds, blank titles left out. */
function checkedTopics(weekNumber: number, topics: ImportTopicInput[]) {
  const kept = topics
    .map((t) => ({
      strand: t.strand?.trim() || null,
      title: t.title.trim(),
      objective: t.objective?.trim() || null,
    }))
    .filter((t) => t.title !== '');
  if (kept.length > MAX_STRANDS) throw badInput(`Week ${weekNumber} has more than ${MAX_STRANDS} topics.`);
  for (const t of kept) {
    if (t.title.length > MAX_TOPIC_CHARS || (t.strand?.length ?? 0) > MAX_TOPIC_CHARS) {
      throw badInput(`A title or strand of week ${weekNumber} is longer than ${MAX_TOPIC_CHARS} characters.`);
    }
    if ((t.objective?.length ?? 0) > MAX_OBJECTIVE_CHARS) {
      throw badInput(`An objective of week ${weekNumber} is longer than ${MAX_OBJECTIVE_CHARS} characters.`);
    }
  }
  return kept;
}

/** The week's own objective: its topics' objectives, one a line. */
const weekObjective = (topics: Array<{ objective: string | null }>) =>
  topics
    .map((t) => t.objective)
    .filter(Boolean)
    .join('\n') || null;

/**
 * Writes the weeks of an empty scheme from the import: topics, strands and objectives only (the
 * week's status follows its topics; version and school stay the server's). Two entries of one week
 * number are written together; numbers the scheme has no week for are passed over.
 */
function applyImport(ctx: Context, identity: Identity, input: ImportInput) {
  const { storage } = ctx.services;
  const scheme = schemeOfSchool(storage, identity, input.schemeOfWorkId);
  const weeks = weeksOfScheme(storage, identity.schoolId, scheme.id);
  if (weeks.length === 0 || !weeks.every((w) => isEmptyWeek(w.data))) return [];
  const byNumber = new Map<number, ReturnType<typeof checkedTopics>>();
  for (const week of input.weeks) {
    const topics = [...(byNumber.get(week.weekNumber) ?? []), ...checkedTopics(week.weekNumber, week.topics)];
    byNumber.set(week.weekNumber, checkedTopics(week.weekNumber, topics));
  }
  const subjectId = refOf(scheme.data, 'subject')!;
  const classGrade = Number(scheme.data.classGrade);
  return storage.transaction(() =>
    weeks.flatMap((week) => {
      const topics = byNumber.get(Number(week.data.weekNumber)) ?? [];
      if (topics.length === 0) return [];
      const entries = topics.map((t) => ({
        strand: t.strand,
        topic: topicRef(
          findOrCreateTopic(ctx.services, identity, {
            subjectId,
            classGrade,
            title: t.title,
            objective: t.objective,
            status: 'APPROVED',
            source: 'SCHEME_IMPORT',
          }),
        ),
      }));
      const saved = saveDocument(ctx.services, {
        collection: SCHEME_WEEKS,
        schoolId: identity.schoolId,
        id: week.id,
        data: { ...week.data, topics: entries, objective: weekObjective(topics), status: 'DRAFT' },
      });
      return [weekOut(saved)];
    }),
  );
}

export const schemeImportResolvers = {
  Mutation: {
    applySchemeOfWorkImport: (_: unknown, { input }: { input: ImportInput }, ctx: Context) =>
      applyImport(ctx, requireIdentity(ctx, ['admin']), input),
  },
};
