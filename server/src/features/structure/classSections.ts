import type { Context, Identity } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { adminOnly, isReferred, ownRecord, personRef, referring, refOf } from '../../shared/records.js';

export const classSectionTypeDefs = `
type StructureRef { id: ID! }
type StructurePerson { id: ID!, firstName: String, lastName: String }
type ClassSectionAnswer { id: ID!, section: String, class: StructureRef, classTeacher: StructurePerson }
type DeleteClassSectionResult { success: Boolean!, message: String, id: ID }
input CreateClassSectionInput { class: ID!, section: String! }
input UpdateClassSectionInput { id: ID!, section: String! }
extend type Mutation {
  createClassSection(input: CreateClassSectionInput!): ClassSectionAnswer
  updateClassSection(input: UpdateClassSectionInput!): ClassSectionAnswer
  deleteClassSection(id: ID!): DeleteClassSectionResult
  "A null teacher leaves the section without a class teacher."
  setClassTeacher(classSection: ID!, teacher: ID): ClassSectionAnswer
}
`;

export const MAX_SECTION_NAME = 20;

const SECTIONS = 'class_sections';

/** What keeps a section from being removed: records of these collections that name it as their class. */
const SECTION_USES: ReadonlyArray<[collection: string, what: string]> = [
  ['students', 'students'],
  ['attendance', 'attendance records'],
  ['weekly_reports', 'reports'],
  ['mid_term_reports', 'reports'],
  ['terminal_reports', 'reports'],
  ['daily_reports', 'reports'],
  ['assignments', 'assignments'],
];

/** A section name as stored: trimmed, 1 to 20 characters, not taken by another section of the class. */
function sectionName(storage: Storage, identity: Identity, classId: string, name: unknown, ownId: string | null) {
  const section = typeof name === 'string' ? name.trim() : '';
  if (!section) throw badInput('A section needs a name.');
  if (section.length > MAX_SECTION_NAME) {
    throw badInput(`A section name has at most ${MAX_SECTION_NAME} characters.`);
  }
  const taken = referring(storage, SECTIONS, identity.schoolId, 'class', classId).some(
    (other) =>
      other.id !== ownId &&
      String(other.data.section ?? '')
        .trim()
        .toLowerCase() === section.toLowerCase(),
  );
  if (taken) throw badInput(`This class already has a section ${section}.`);
  return section;
}

/** The class of a section, which must be one of the school's classes still taught. */
function activeClass(storage: Storage, identity: Identity, classId: unknown): StoredRecord {
  const level = ownRecord(storage, identity, 'classes', classId, 'Class');
  if (level.data.status === 'RETIRED') {
    throw badInput("This class's students have graduated; its sections can no longer change.");
  }
  return level;
}

/** A section as the mutations answer it. */
function answer(storage: Storage, section: StoredRecord) {
  const classId = refOf(section.data, 'class');
  return {
    id: section.id,
    section: section.data.section ?? null,
    class: classId ? { id: classId } : null,
    classTeacher: personRef(storage, 'teachers', refOf(section.data, 'classTeacher')),
  };
}

function save(
  ctx: Context,
  identity: Identity,
  collection: string,
  record: StoredRecord,
  data: Record<string, unknown>,
) {
  return saveDocument(ctx.services, { collection, schoolId: identity.schoolId, id: record.id, data });
}

/** Keeps the class's own list of its sections in step with the sections. */
function listSection(ctx: Context, identity: Identity, level: StoredRecord, sectionId: string, present: boolean) {
  const ids = Array.isArray(level.data.sectionIds) ? level.data.sectionIds.map(String) : [];
  const next = present ? [...new Set([...ids, sectionId])] : ids.filter((id) => id !== sectionId);
  if (next.length !== ids.length) save(ctx, identity, 'classes', level, { ...level.data, sectionIds: next });
}

function createClassSection(ctx: Context, input: { class: string; section: string }) {
  const identity = adminOnly(ctx);
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const level = activeClass(storage, identity, input.class);
    const section = sectionName(storage, identity, level.id, input.section, null);
    const saved = saveDocument(ctx.services, {
      collection: SECTIONS,
      schoolId: identity.schoolId,
      data: { schoolId: identity.schoolId, classId: level.id, section, department: null, classTeacherId: null },
    });
    listSection(ctx, identity, level, saved.id, true);
    return answer(storage, saved);
  });
}

function updateClassSection(ctx: Context, input: { id: string; section: string }) {
  const identity = adminOnly(ctx);
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const stored = ownRecord(storage, identity, SECTIONS, input.id, 'Class section');
    const level = activeClass(storage, identity, refOf(stored.data, 'class'));
    const section = sectionName(storage, identity, level.id, input.section, stored.id);
    return answer(storage, save(ctx, identity, SECTIONS, stored, { ...stored.data, section }));
  });
}

/** A section's data led by `teacherId` (none for null); the reference keeps one name from now on. */
function ledBy(data: Record<string, unknown>, teacherId: string | null): Record<string, unknown> {
  const led: Record<string, unknown> = { ...data, classTeacherId: teacherId };
  delete led.classTeacher;
  return led;
}

/** Leaves a teacher record without the section it led. */
function releaseTeacher(ctx: Context, identity: Identity, teacher: StoredRecord) {
  save(ctx, identity, 'teachers', teacher, { ...teacher.data, classSectionId: null, classTeacher: false });
}

/**
 * Removes a section with its timetables and its class-teacher link. Refused, with the reason, while
 * students, attendance, reports or assignments name it: those records would lose their class.
 */
function deleteClassSection(ctx: Context, id: string) {
  const identity = adminOnly(ctx);
  const { storage, bus } = ctx.services;
  const name = storage.transaction(() => {
    const stored = ownRecord(storage, identity, SECTIONS, id, 'Class section');
    const label = String(stored.data.section ?? '');
    const uses = [
      ...new Set(
        SECTION_USES.filter(([collection]) => isReferred(storage, collection, identity.schoolId, 'class', id)).map(
          ([, what]) => what,
        ),
      ),
    ];
    if (uses.length) {
      throw badInput(
        `Section ${label} still has ${uses.join(', ')}. Move or remove them first; only an empty section can be removed.`,
      );
    }
    for (const timetable of referring(storage, 'timetables', identity.schoolId, 'class', id)) {
      markDeleted(storage, timetable);
    }
    for (const teacher of referring(storage, 'teachers', identity.schoolId, 'classSection', id)) {
      releaseTeacher(ctx, identity, teacher);
    }
    const level = storage.getRecord('classes', refOf(stored.data, 'class') ?? '');
    if (level && !level.deleted) listSection(ctx, identity, level, id, false);
    markDeleted(storage, stored);
    return label;
  });
  bus.publish({ schoolId: identity.schoolId, collections: [SECTIONS, 'timetables', 'teachers', 'classes'] });
  return { success: true, message: `Section ${name} removed`, id };
}

/**
 * Makes a teacher the class teacher of a section. A teacher leads at most one section: one who
 * led another leaves it without a class teacher. The teacher records follow (`classSectionId`);
 * a null teacher only removes the section's class teacher.
 */
export function setClassTeacher(ctx: Context, sectionId: string, teacherId: string | null | undefined) {
  const identity = adminOnly(ctx);
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const section = ownRecord(storage, identity, SECTIONS, sectionId, 'Class section');
    const teacher = teacherId ? ownRecord(storage, identity, 'teachers', teacherId, 'Teacher') : null;
    if (teacher) {
      for (const other of referring(storage, SECTIONS, identity.schoolId, 'classTeacher', teacher.id)) {
        if (other.id !== section.id) save(ctx, identity, SECTIONS, other, ledBy(other.data, null));
      }
    }
    for (const former of referring(storage, 'teachers', identity.schoolId, 'classSection', section.id)) {
      if (former.id !== teacher?.id) releaseTeacher(ctx, identity, former);
    }
    const previous = refOf(section.data, 'classTeacher');
    const previousTeacher = previous && previous !== teacher?.id ? storage.getRecord('teachers', previous) : null;
    if (previousTeacher && !previousTeacher.deleted && refOf(previousTeacher.data, 'classSection') === section.id) {
      releaseTeacher(ctx, identity, previousTeacher);
    }
    if (teacher) {
      save(ctx, identity, 'teachers', teacher, { ...teacher.data, classSectionId: section.id, classTeacher: true });
    }
    const saved = save(ctx, identity, SECTIONS, section, ledBy(section.data, teacher?.id ?? null));
    return answer(storage, saved);
  });
}

export const classSectionResolvers = {
  createClassSection: (_: unknown, a: { input: { class: string; section: string } }, ctx: Context) =>
    createClassSection(ctx, a.input),
  updateClassSection: (_: unknown, a: { input: { id: string; section: string } }, ctx: Context) =>
    updateClassSection(ctx, a.input),
  deleteClassSection: (_: unknown, a: { id: string }, ctx: Context) => deleteClassSection(ctx, a.id),
  setClassTeacher: (_: unknown, a: { classSection: string; teacher?: string | null }, ctx: Context) =>
    setClassTeacher(ctx, a.classSection, a.teacher),
};
