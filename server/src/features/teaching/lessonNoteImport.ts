/**
 * Importing an uploaded lesson-note file: a note per ticked class section and week (or one for the
 * whole term), and from each week's practice questions one draft assignment per section, open from
 * that week's Monday to its Friday in the school's time zone. The drafts carry the note they came
 * from and wait for the note's approval before students see them.
 */
import { DAY_MS, utcDayKey } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, coded } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { localInstant, schoolNow, schoolTimeZone } from '../../shared/schoolDay.js';
import { withFigures } from './assignmentFigures.js';
import { questionsOf } from './assignmentInput.js';
import { ASSIGNMENTS } from './assignmentRecords.js';
import { attachmentOf, contentOf, LESSON_NOTES, MAX_WEEK, noteAnswer } from './lessonNoteRecords.js';
import { teachingPlaceProblem } from './teachingPlace.js';
import { liveRecord, liveRecords, refOf } from './teachingRecords.js';

/** Marks a question of an imported assignment is worth. */
export const MARKS_PER_QUESTION = 5;
/** The most sections one import writes for, and the most weeks. */
const MAX_SECTIONS = 20;
/** Weeks an assignment may name. */
const MAX_ASSIGNMENT_WEEK = 20;

export const lessonNoteImportTypeDefs = `
input ImportNoteAttachmentInput { url: String!, fileName: String, kind: String }
input ImportQuestionInput { question: String, questionType: String, options: [String] }
input ImportAssignmentInput { title: String, questions: [ImportQuestionInput!] }
input ImportWeekInput { weekNumber: Int!, content: String, assignment: ImportAssignmentInput }
input ImportLessonNotesInput {
  classSections: [ID!]!
  subject: ID!
  term: ID!
  attachment: ImportNoteAttachmentInput
  weeks: [ImportWeekInput!]
  termContent: String
  overwrite: Boolean
}
type ImportLessonNotesResult {
  saved: [LessonNote!]!
  skipped: Int!
  assignmentsCreated: Int!
  assignmentsSkipped: Int!
  assignmentNote: String
}
extend type Mutation {
  importLessonNotes(input: ImportLessonNotesInput!): ImportLessonNotesResult!
}
`;

interface ImportQuestion {
  question?: string | null;
  questionType?: string | null;
  options?: Array<string | null> | null;
}
interface ImportWeek {
  weekNumber: number;
  content?: string | null;
  assignment?: { title?: string | null; questions?: ImportQuestion[] | null } | null;
}
export interface ImportInput {
  classSections: string[];
  subject: string;
  term: string;
  attachment?: { url: string; fileName?: string | null; kind?: string | null } | null;
  weeks?: ImportWeek[] | null;
  termContent?: string | null;
  overwrite?: boolean | null;
}

const keyMs = (key: string) => Date.parse(`${key}T00:00:00.000Z`);

/**
 * The days a week's assignment is open, as day keys: from the Monday of the term's first week (a
 * term starting on a Saturday or Sunday begins the next Monday) plus a week a week, due that
 * Friday or at the term's last day when sooner; null when the term has no dates or the week
 * starts after its end.
 */
export function assignmentDays(
  term: { start?: unknown; end?: unknown },
  weekNumber: number,
): { opens: string; due: string } | null {
  const start = typeof term.start === 'string' ? term.start.slice(0, 10) : '';
  const end = typeof term.end === 'string' ? term.end.slice(0, 10) : '';
  if (!/^\d{4}-\d{2}-\d{2}$/.test(start) || !/^\d{4}-\d{2}-\d{2}$/.test(end)) return null;
  const first = keyMs(start);
  const weekday = new Date(first).getUTCDay();
  const shift = weekday === 6 ? 2 : weekday === 0 ? 1 : 1 - weekday;
  const opens = first + (shift + 7 * (weekNumber - 1)) * DAY_MS;
  if (utcDayKey(opens) > end) return null;
  const due = utcDayKey(opens + 4 * DAY_MS);
  return { opens: utcDayKey(opens), due: due > end ? end : due };
}

/** The week's assignment questions as kept: multiple choice with its options, or a short answer. */
function assignmentQuestions(questions: ImportQuestion[]): unknown[] {
  return questionsOf(
    questions.map((q) => {
      const options = (q.options ?? []).filter((o): o is string => typeof o === 'string' && o.trim() !== '');
      const mcq = q.questionType === 'MCQ' && options.length >= 2;
      return {
        question: q.question ?? '',
        questionType: mcq ? 'MCQ' : 'SHORT_ANSWER',
        options: mcq ? options.map((option) => ({ option })) : [],
        points: MARKS_PER_QUESTION,
      };
    }),
  );
}

/** The live assignment made from this week's note for the section, if any. */
function importedAssignment(storage: Storage, identity: Identity, sectionId: string, input: ImportInput, week: number) {
  return liveRecords(storage, ASSIGNMENTS, identity.schoolId, 'class', sectionId).some(
    (a) =>
      refOf(a.data, 'teacher') === identity.userId &&
      refOf(a.data, 'subject') === input.subject &&
      refOf(a.data, 'term') === input.term &&
      a.data.weekNumber === week &&
      typeof a.data.lessonNoteId === 'string' &&
      a.data.status !== 'ARCHIVED',
  );
}

function checkedInput(storage: Storage, identity: Identity, input: ImportInput) {
  const sections = [...new Set(input.classSections ?? [])];
  if (!sections.length) throw badInput('Choose at least one class to save for.');
  if (sections.length > MAX_SECTIONS) throw badInput(`Save for at most ${MAX_SECTIONS} classes at once.`);
  for (const sectionId of sections) {
    const problem = teachingPlaceProblem(storage, identity, {
      sectionId,
      subjectId: input.subject,
      termId: input.term,
      weekNumber: null,
    });
    if (problem) throw badInput(problem);
  }
  const weeks = input.weeks ?? [];
  const seen = new Set<number>();
  for (const week of weeks) {
    const n = week.weekNumber;
    if (!Number.isInteger(n) || n < 1 || n > MAX_WEEK) {
      throw badInput(`The week must be a whole number from 1 to ${MAX_WEEK}.`);
    }
    if (seen.has(n)) throw badInput(`Week ${n} is sent twice.`);
    seen.add(n);
  }
  return { sections, weeks, attachment: attachmentOf(input.attachment ?? null) };
}

/**
 * Writes the notes of an uploaded file. A note already written at a place is kept (and counted in
 * `skipped`) unless `overwrite`, which replaces its content and sends it for review again.
 */
function importLessonNotes(_: unknown, { input }: { input: ImportInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher']);
  const { storage } = ctx.services;
  const { sections, weeks, attachment } = checkedInput(storage, identity, input);
  const perWeek = weeks.length > 0 && input.termContent == null;
  const places: Array<{ week: number | null; content: string; attachment: unknown; source: ImportWeek | null }> =
    perWeek
      ? weeks.map((w) => ({ week: w.weekNumber, content: contentOf(w.content), attachment: null, source: w }))
      : [{ week: null, content: contentOf(input.termContent), attachment, source: null }];
  const term = liveRecord(storage, 'terms', identity.schoolId, input.term)!;
  const now = schoolNow(ctx.services);
  const zone = schoolTimeZone(storage, identity.schoolId);
  const wanted = places.filter((p) => p.week !== null && (p.source?.assignment?.questions?.length ?? 0) > 0);
  const dated = assignmentDays(term.data, 1) !== null;

  const saved: StoredRecord[] = [];
  let skipped = 0;
  let assignmentsCreated = 0;
  let assignmentsSkipped = 0;
  const outOfTerm = new Set<number>();
  const ended = new Set<number>();

  storage.transaction(() => {
    for (const sectionId of sections) {
      for (const place of places) {
        const existing = liveRecords(storage, LESSON_NOTES, identity.schoolId, 'classSection', sectionId).find(
          (n) =>
            refOf(n.data, 'subject') === input.subject &&
            refOf(n.data, 'term') === input.term &&
            (n.data.weekNumber ?? null) === place.week,
        );
        let note: StoredRecord | null = null;
        if (existing && (!input.overwrite || refOf(existing.data, 'teacher') !== identity.userId)) {
          skipped += 1;
          note = existing;
        } else {
          const at = iso(storage.stamp());
          note = saveDocument(ctx.services, {
            collection: LESSON_NOTES,
            schoolId: identity.schoolId,
            id: existing?.id,
            data: {
              ...(existing?.data ?? { flags: [], hasOpenFlag: false, reviewNote: null, reviewedAt: null }),
              schoolId: identity.schoolId,
              teacherId: identity.userId,
              classSectionId: sectionId,
              subjectId: input.subject,
              termId: input.term,
              schemeOfWorkWeekId: existing?.data.schemeOfWorkWeekId ?? null,
              weekNumber: place.week,
              content: place.content,
              attachment: place.attachment ?? (place.week === null ? null : (existing?.data.attachment ?? null)),
              reviewStatus: 'PENDING',
              submittedAt: at,
            },
          });
          saved.push(note);
        }
        if (!dated || place.week === null || !wanted.includes(place)) continue;
        const days = place.week <= MAX_ASSIGNMENT_WEEK ? assignmentDays(term.data, place.week) : null;
        if (!days) {
          outOfTerm.add(place.week);
          continue;
        }
        const opensAt = localInstant(days.opens, 0, zone);
        const dueAt = localInstant(days.due, 23 * 60 + 59, zone);
        if (dueAt <= now) {
          ended.add(place.week);
          continue;
        }
        if (importedAssignment(storage, identity, sectionId, input, place.week)) {
          assignmentsSkipped += 1;
          continue;
        }
        const spec = place.source!.assignment!;
        const title = (spec.title ?? '').trim().slice(0, 200) || `Week ${place.week} assignment`;
        const data = {
          schoolId: identity.schoolId,
          teacherId: identity.userId,
          classId: sectionId,
          subjectId: input.subject,
          termId: input.term,
          lessonNoteId: note.id,
          title,
          assignmentType: 'HOMEWORK',
          status: 'DRAFT',
          weekNumber: place.week,
          description: null,
          instructions: [],
          opensAt: new Date(opensAt).toISOString(),
          dueDate: new Date(dueAt).toISOString(),
          allowLateSubmissions: false,
          allowResponses: true,
          questions: assignmentQuestions(spec.questions ?? []),
          resources: [],
          isGraded: false,
          submissions: [],
          gradeEntries: [],
          createdAt: new Date(now).toISOString(),
        };
        saveDocument(ctx.services, {
          collection: ASSIGNMENTS,
          schoolId: identity.schoolId,
          data: withFigures(storage, identity.schoolId, data, now),
        });
        assignmentsCreated += 1;
      }
    }
  });

  const notes: string[] = [];
  const termName = typeof term.data.name === 'string' && term.data.name ? term.data.name : 'This term';
  if (wanted.length && !dated) {
    notes.push(
      `${termName} has no start and end dates yet, so no assignments were made. Ask the admin to set the term's dates, then upload again.`,
    );
  }
  const listed = (weeksOf: Set<number>) => [...weeksOf].sort((a, b) => a - b).join(', ');
  if (ended.size) notes.push(`No assignment was made for week ${listed(ended)}: the week has ended.`);
  if (outOfTerm.size) notes.push(`No assignment was made for week ${listed(outOfTerm)}: it falls after the term ends.`);
  return {
    saved: saved.map((note) => noteAnswer(storage, note)),
    skipped,
    assignmentsCreated,
    assignmentsSkipped,
    assignmentNote: notes.length ? notes.join(' ') : null,
  };
}

/** Test mode can make imports fail, so the dialog's handling of a refused import can be seen. */
export function importLessonNotesResolver(parent: unknown, args: { input: ImportInput }, ctx: Context) {
  if (ctx.services.testControls?.faults.lessonNoteSavesFail) {
    throw coded('INTERNAL_SERVER_ERROR', 'The notes could not be saved. Try again.');
  }
  return importLessonNotes(parent, args, ctx);
}

export const lessonNoteImportResolvers = { Mutation: { importLessonNotes: importLessonNotesResolver } };
