/**
 * What the teaching-quality operations share: who may open them and who leads, the term asked
 * for, the class-and-subject pairs of a term with their scheme and weeks, the marks of taught
 * weeks, and names of people. Figures are the stand-in's own, worked out from its records by the
 * simple rules written down in its tests.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { heldPermissions, requirePermission } from '../permissions/index.js';
import { SCHEME_WEEKS, SCHEMES } from '../exams/index.js';
import { live, schoolNow } from '../../shared/schoolDay.js';
import { levelsTaught, liveRecord, liveRecords, personName, refOf } from './teachingRecords.js';

type Data = Record<string, unknown>;

export const WEEK_MARKS = 'teaching_week_marks';
export const QUALITY_KEY = 'ACADEMIC_QUALITY';
const WEEK_MS = 7 * 86_400_000;

export const MARK_STATUSES = ['TAUGHT', 'PARTLY', 'NOT_TAUGHT'] as const;
export type MarkStatus = (typeof MARK_STATUSES)[number];

export interface QualityAccess {
  isLead: boolean;
  isTeacher: boolean;
  canOpen: boolean;
}

/** What the caller may do here: the administrator and holders of ACADEMIC_QUALITY lead; teachers open. */
export function accessOf(ctx: Context, identity: Identity): QualityAccess {
  const isLead =
    identity.role === 'admin' ||
    heldPermissions(ctx.services.storage, identity, schoolNow(ctx.services)).includes(QUALITY_KEY);
  const isTeacher = identity.role === 'teacher';
  return { isLead, isTeacher, canOpen: isLead || isTeacher };
}

/** The caller and their access; FORBIDDEN for anyone who may not open teaching quality. */
export function requireOpen(ctx: Context): { identity: Identity; access: QualityAccess } {
  const identity = requireIdentity(ctx);
  const access = accessOf(ctx, identity);
  if (!access.canOpen) {
    throw forbidden("Teaching quality is for teachers and for staff your school's admin has asked to look after it.");
  }
  return { identity, access };
}

/** The caller, who must lead: the administrator or a holder of ACADEMIC_QUALITY. */
export function requireLead(ctx: Context): Identity {
  return requirePermission(ctx, [QUALITY_KEY]);
}

export const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);
export const list = (value: unknown): Data[] =>
  Array.isArray(value) ? (value.filter((v) => v && typeof v === 'object') as Data[]) : [];

/** The display name of any person of the school by id: teacher, staff member or the school itself. */
export function nameOfPerson(storage: Storage, schoolId: string, id: string | null): string {
  if (!id) return '';
  if (id === schoolId) return text(storage.getRecord('schools', schoolId)?.data.name) ?? 'The administrator';
  const person =
    liveRecord(storage, 'teachers', schoolId, id) ?? liveRecord(storage, 'non_teaching_staff', schoolId, id);
  return personName(person);
}

// ---- Terms -----------------------------------------------------------------------------------

export interface TermChoice {
  id: string;
  name: string;
  current: boolean;
  sessionId: string;
  sessionLabel: string;
}

/** Every term of the school, newest session first, each session's terms in order. */
export function termChoices(storage: Storage, schoolId: string): TermChoice[] {
  const sessions = live(storage, 'sessions', schoolId).sort((a, b) => Number(b.data.year) - Number(a.data.year));
  return sessions.flatMap((session) => {
    const ids = Array.isArray(session.data.termIds) ? (session.data.termIds as string[]) : [];
    const year = Number(session.data.year);
    const label = text(session.data.description) ?? (Number.isFinite(year) ? `${year}/${year + 1}` : 'Session');
    return ids.flatMap((id, index) => {
      const term = liveRecord(storage, 'terms', schoolId, id);
      if (!term) return [];
      const current = session.data.isActive === true && Number(session.data.currentTerm ?? 0) === index;
      return [{ id, name: text(term.data.name) ?? 'Term', current, sessionId: session.id, sessionLabel: label }];
    });
  });
}

/** The term asked for (of this school), else the current term; null when the school has none. */
export function termOf(storage: Storage, schoolId: string, termId: string | null | undefined): StoredRecord | null {
  if (termId) return liveRecord(storage, 'terms', schoolId, termId);
  const current = termChoices(storage, schoolId).find((t) => t.current);
  return current ? liveRecord(storage, 'terms', schoolId, current.id) : null;
}

/**
 * The week of the term `now` falls in, counted from the term's start (week 1 is its first seven
 * days); null before the term starts or after it ends.
 */
export function currentWeekOf(term: StoredRecord, now: number): number | null {
  const start = Date.parse(String(term.data.start ?? ''));
  const end = Date.parse(String(term.data.end ?? ''));
  if (Number.isNaN(start) || now < start) return null;
  if (!Number.isNaN(end) && now > end + 86_400_000) return null;
  return Math.floor((now - start) / WEEK_MS) + 1;
}

/** Whether a week should have been taught by `now`: every week before the current one, all of them once the term is over. */
export function isDue(weekNumber: number, term: StoredRecord, now: number): boolean {
  const start = Date.parse(String(term.data.start ?? ''));
  if (Number.isNaN(start) || now < start) return false;
  return weekNumber < Math.floor((now - start) / WEEK_MS) + 1;
}

// ---- Class-and-subject pairs -----------------------------------------------------------------

export interface Pair {
  id: string;
  section: StoredRecord;
  classSectionId: string;
  classLabel: string;
  level: number;
  subjectId: string;
  subjectName: string;
  teacherIds: string[];
  scheme: StoredRecord | null;
}

/** "JSS 1 A": the class's name and the section's letter. */
export function classLabelOf(storage: Storage, schoolId: string, section: StoredRecord | null): string {
  if (!section) return '';
  const klass = liveRecord(storage, 'classes', schoolId, refOf(section.data, 'class'));
  return [text(klass?.data.name), text(section.data.section)].filter(Boolean).join(' ');
}

function levelOfSection(storage: Storage, schoolId: string, section: StoredRecord): number | null {
  const klass = liveRecord(storage, 'classes', schoolId, refOf(section.data, 'class'));
  const level = Number(klass?.data.classNum);
  return klass && Number.isInteger(level) ? level : null;
}

/**
 * Every class section and subject of the term with a teacher who takes the subject at the
 * section's level or a scheme of work for that level, in class and subject order. A teacher who
 * does not lead gets only the pairs they teach.
 */
export function pairsOfTerm(storage: Storage, identity: Identity, isLead: boolean, termId: string): Pair[] {
  const { schoolId } = identity;
  const sections = live(storage, 'class_sections', schoolId);
  const subjects = new Map(live(storage, 'subjects', schoolId).map((s) => [s.id, s]));
  const teachersAt = new Map<string, Set<string>>();
  const key = (subjectId: string, level: number) => `${subjectId}@${level}`;
  for (const a of live(storage, 'subject_assignments', schoolId)) {
    const teacherId = refOf(a.data, 'teacher');
    const subjectId = refOf(a.data, 'subject');
    if (!teacherId || !subjectId || !liveRecord(storage, 'teachers', schoolId, teacherId)) continue;
    for (const level of Array.isArray(a.data.classes) ? a.data.classes : []) {
      if (level === null || level === '' || !Number.isInteger(Number(level))) continue;
      const k = key(subjectId, Number(level));
      teachersAt.set(k, (teachersAt.get(k) ?? new Set()).add(teacherId));
    }
  }
  const schemes = new Map<string, StoredRecord>();
  for (const scheme of live(storage, SCHEMES, schoolId)) {
    if (refOf(scheme.data, 'term') !== termId) continue;
    const subjectId = refOf(scheme.data, 'subject');
    if (subjectId) schemes.set(key(subjectId, Number(scheme.data.classGrade)), scheme);
  }
  const pairs: Pair[] = [];
  for (const section of sections) {
    const level = levelOfSection(storage, schoolId, section);
    if (level === null) continue;
    for (const subject of subjects.values()) {
      const k = key(subject.id, level);
      const teacherIds = [...(teachersAt.get(k) ?? [])];
      const scheme = schemes.get(k) ?? null;
      if (teacherIds.length === 0 && !scheme) continue;
      if (!isLead && !teacherIds.includes(identity.userId)) continue;
      pairs.push({
        id: `${section.id}:${subject.id}`,
        section,
        classSectionId: section.id,
        classLabel: classLabelOf(storage, schoolId, section),
        level,
        subjectId: subject.id,
        subjectName: text(subject.data.name) ?? '',
        teacherIds,
        scheme,
      });
    }
  }
  return pairs.sort((a, b) => a.classLabel.localeCompare(b.classLabel) || a.subjectName.localeCompare(b.subjectName));
}

/** One pair of the term; FORBIDDEN for a teacher who does not lead and does not teach it, NOT_FOUND when unknown. */
export function pairOf(
  storage: Storage,
  identity: Identity,
  access: QualityAccess,
  termId: string,
  classSectionId: string,
  subjectId: string,
): Pair {
  const pair = pairsOfTerm(storage, identity, true, termId).find(
    (p) => p.classSectionId === classSectionId && p.subjectId === subjectId,
  );
  if (!pair) {
    if (!liveRecord(storage, 'class_sections', identity.schoolId, classSectionId)) {
      throw notFound('No class of your school has that id.');
    }
    return emptyPair(storage, identity, classSectionId, subjectId);
  }
  if (!access.isLead && !pair.teacherIds.includes(identity.userId)) {
    throw forbidden('Only a teacher of this subject for this class, or a quality lead, sees this.');
  }
  return pair;
}

/** A pair with no teacher and no scheme: nothing to show, but nothing to refuse. */
function emptyPair(storage: Storage, identity: Identity, classSectionId: string, subjectId: string): Pair {
  const section = liveRecord(storage, 'class_sections', identity.schoolId, classSectionId)!;
  const subject = liveRecord(storage, 'subjects', identity.schoolId, subjectId);
  if (!subject) throw notFound('No subject of your school has that id.');
  return {
    id: `${classSectionId}:${subjectId}`,
    section,
    classSectionId,
    classLabel: classLabelOf(storage, identity.schoolId, section),
    level: levelOfSection(storage, identity.schoolId, section) ?? -1,
    subjectId,
    subjectName: text(subject.data.name) ?? '',
    teacherIds: [],
    scheme: null,
  };
}

/** Whether the caller teaches the subject at the section's level: only they mark its weeks. */
export function teachesPair(storage: Storage, identity: Identity, pair: Pair): boolean {
  return (
    identity.role === 'teacher' &&
    levelsTaught(storage, identity.schoolId, identity.userId, pair.subjectId).has(pair.level)
  );
}

/** A scheme's weeks in order. */
export function schemeWeeks(storage: Storage, schoolId: string, scheme: StoredRecord | null): StoredRecord[] {
  if (!scheme) return [];
  return liveRecords(storage, SCHEME_WEEKS, schoolId, 'schemeOfWork', scheme.id).sort(
    (a, b) => Number(a.data.weekNumber) - Number(b.data.weekNumber),
  );
}

export interface WeekTopic {
  id: string;
  title: string;
  strand: string | null;
}

/** The topics a week plans, each with its strand. */
export function weekTopics(week: StoredRecord): WeekTopic[] {
  return list(week.data.topics).flatMap((entry) => {
    const topic = (entry.topic ?? null) as Data | null;
    const id = text(topic?.id);
    const title = text(topic?.title);
    return id && title ? [{ id, title, strand: text(entry.strand) }] : [];
  });
}

/** The id of a week's mark for one class section: one mark per week and arm. */
export const markId = (weekId: string, classSectionId: string) => `${weekId}:${classSectionId}`;

/** The stored mark of a week for a section, or null when none (or cleared). */
export function markOf(storage: Storage, schoolId: string, weekId: string, classSectionId: string): Data | null {
  const mark = liveRecord(storage, WEEK_MARKS, schoolId, markId(weekId, classSectionId));
  return mark && (MARK_STATUSES as readonly unknown[]).includes(mark.data.status) ? mark.data : null;
}

/** The section's lesson notes of a subject and term: weekly ones by week, and whether a whole-term one exists. */
export function lessonNotesOf(storage: Storage, schoolId: string, pair: Pair, termId: string) {
  const weeks = new Set<number>();
  let term = false;
  for (const note of liveRecords(storage, 'lesson_notes', schoolId, 'classSection', pair.classSectionId)) {
    if (refOf(note.data, 'subject') !== pair.subjectId || refOf(note.data, 'term') !== termId) continue;
    const week = note.data.weekNumber;
    if (week === null || week === undefined) term = true;
    else weeks.add(Number(week));
  }
  return { weeks, term };
}

export const nowOf = (ctx: Context) => schoolNow(ctx.services);
