/** A class timetable's records: the section, class and category it belongs to, and who may work on it. */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { STORES } from '../../sync/stores.js';
import { refOf } from '../../shared/records.js';
import { type WeekDay } from '../../shared/constraintWeek.js';

export type Data = Record<string, unknown>;

const collectionOf = (store: string) => STORES.get(store)?.collection ?? store;
export const TIMETABLES = collectionOf('timetables');
export const CONSTRAINTS = collectionOf('timetable_constraints');
export const SECTIONS = 'class_sections';

export const NOT_YOURS = "Only this class's teacher or the school administrator may do that.";

export function live(storage: Storage, collection: string, schoolId: string): StoredRecord[] {
  return storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 }).items;
}

export function liveRecord(storage: Storage, collection: string, schoolId: string, id: string | null) {
  const record = id ? storage.getRecord(collection, id) : null;
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

export const sameText = (a: unknown, b: unknown) =>
  typeof a === 'string' && typeof b === 'string' && a.trim().toLowerCase() === b.trim().toLowerCase();

/** The section a teacher leads, from either side of the link. */
export function leadsSection(storage: Storage, identity: Identity, section: StoredRecord): boolean {
  if (identity.role !== 'teacher') return false;
  if (refOf(section.data, 'classTeacher') === identity.userId) return true;
  const teacher = liveRecord(storage, 'teachers', identity.schoolId, identity.userId);
  return !!teacher && refOf(teacher.data, 'classSection') === section.id;
}

/** Whether the caller may work on this section's timetable (the check of every operation here). */
function mayWorkOn(storage: Storage, identity: Identity, section: StoredRecord): boolean {
  return (
    section.schoolId === identity.schoolId && (identity.role === 'admin' || leadsSection(storage, identity, section))
  );
}

export function sectionFor(ctx: Context, sectionId: string) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  const section = storage.getRecord(SECTIONS, sectionId);
  if (!section || section.deleted) throw notFound('Class section not found.');
  if (!mayWorkOn(storage, identity, section)) throw forbidden(NOT_YOURS);
  return { identity, section };
}

export function timetableFor(ctx: Context, id: string) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  const timetable = storage.getRecord(TIMETABLES, id);
  if (!timetable || timetable.deleted) throw notFound('Timetable not found.');
  if (timetable.schoolId !== identity.schoolId) throw forbidden('This timetable belongs to another school.');
  const section = liveRecord(storage, SECTIONS, identity.schoolId, refOf(timetable.data, 'class'));
  if (!section || !mayWorkOn(storage, identity, section)) throw forbidden(NOT_YOURS);
  return { identity, section, timetable };
}

export function classOf(storage: Storage, schoolId: string, section: StoredRecord) {
  return liveRecord(storage, 'classes', schoolId, refOf(section.data, 'class'));
}

const educationSystemOf = (storage: Storage, schoolId: string) =>
  (storage.getRecord('schools', schoolId)?.data.educationSystem ?? {}) as { categories?: unknown; classes?: unknown };

/** The category whose class list holds the class's level name, else the class's own category. */
export function categoryOfClass(storage: Storage, schoolId: string, klass: StoredRecord | null): string | null {
  if (!klass) return null;
  const { categories } = educationSystemOf(storage, schoolId);
  if (Array.isArray(categories)) {
    const found = (categories as Array<{ name?: unknown; classes?: unknown }>).find(
      (c) => Array.isArray(c?.classes) && c.classes.some((name) => sameText(name, klass.data.name)),
    );
    if (typeof found?.name === 'string') return found.name;
  }
  return typeof klass.data.category === 'string' ? klass.data.category : null;
}

/** The class's level index, as subject assignments name classes: its number, else its place among the levels. */
export function levelIndexOf(storage: Storage, schoolId: string, klass: StoredRecord | null): number | null {
  if (!klass) return null;
  if (typeof klass.data.classNum === 'number') return klass.data.classNum;
  const { classes } = educationSystemOf(storage, schoolId);
  const index = Array.isArray(classes) ? classes.findIndex((name) => sameText(name, klass.data.name)) : -1;
  return index >= 0 ? index : null;
}

export const classLabelOf = (storage: Storage, schoolId: string, section: StoredRecord | null) => {
  if (!section) return null;
  const name = classOf(storage, schoolId, section)?.data.name;
  return [name, section.data.section].filter((part) => typeof part === 'string' && part).join(' ') || null;
};

export function constraintOf(storage: Storage, schoolId: string, category: string | null) {
  if (!category) return null;
  return live(storage, CONSTRAINTS, schoolId).find((record) => sameText(record.data.category, category)) ?? null;
}

export const weekOf = (value: unknown): WeekDay[] =>
  Array.isArray(value) ? (value as WeekDay[]).filter((d) => d && typeof d.day === 'string') : [];

export const hasPeriods = (week: readonly WeekDay[]) => week.some((day) => (day.periods ?? []).length > 0);

export function timetableOfSection(storage: Storage, schoolId: string, sectionId: string): StoredRecord | null {
  return live(storage, TIMETABLES, schoolId).find((record) => refOf(record.data, 'class') === sectionId) ?? null;
}
