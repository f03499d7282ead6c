/**
 * The constant tables of the record <-> row mapping: which columns hold JSON,
 * which record fields are references, and which fields never reach a row.
 * Tables are keyed by the table or view name that `STORE_MAP` gives; the per-table ones are read
 * off the store definitions.
 */
import { byTable } from '../stores/storeDefinitions';

/** Columns holding JSON text: written as JSON, parsed when read. */
export const JSON_COLUMNS: Readonly<Record<string, ReadonlySet<string>>> = byTable((d) => d.json && new Set(d.json));

/** JSON columns whose lists are stored whole, without reducing their objects to ids. */
export const RAW_JSON_COLUMNS: Readonly<Record<string, ReadonlySet<string>>> = byTable(
  (d) => d.rawJson && new Set(d.rawJson),
);

/** Reference fields, keyed by the field's snake_case form, to their `_id` column. */
export const FOREIGN_KEY_COLUMNS: Readonly<Record<string, string>> = {
  school: 'school_id',
  class: 'class_id',
  class_section: 'class_section_id',
  teacher: 'teacher_id',
  student: 'student_id',
  invoice: 'invoice_id',
  term: 'term_id',
  session: 'session_id',
  subject: 'subject_id',
  parent: 'parent_id',
  exam: 'exam_id',
  exam_type: 'exam_type_id',
  external_exam_type: 'external_exam_type_id',
  award: 'award_id',
  staff: 'staff_id',
  room_facility: 'room_facility_id',
  question: 'question_id',
  cass: 'cass_id',
  terminal_report: 'terminal_report_id',
  vehicle: 'vehicle_id',
  patron: 'patron_id',
  supervisor: 'supervisor_id',
  availability: 'availability_id',
  based_on: 'based_on_id',
  constraint: 'constraint_id',
  location_ref: 'location_id',
  default_timetable: 'default_timetable_id',
  driver: 'driver_id',
  equipment: 'equipment_id',
  facility: 'facility_id',
  club: 'club_id',
  attendance: 'attendance_id',
  scheme_of_work_week: 'scheme_of_work_week_id',
};

/** Per table, camelCase field to column; these win over the reference table and the plain rule. */
export const COLUMN_OVERRIDES: Readonly<Record<string, Readonly<Record<string, string>>>> = byTable((d) => d.columns);

/** Fields removed from the top level of every record before any write. */
export const SERVER_ONLY_FIELDS: ReadonlySet<string> = new Set([
  'password',
  'resetToken',
  'resetTokenExpiry',
  'reset_token',
  'reset_token_expiry',
  '__v',
  '__typename',
  'deletedAt',
  'deleted_at',
  'deleted_At',
  '_deleted',
  'storeName',
]);

/** The own entry of a constant table, never one inherited from `Object.prototype`. */
export function ownEntry<T>(table: Readonly<Record<string, T>>, key: string): T | undefined {
  return Object.hasOwn(table, key) ? table[key] : undefined;
}
