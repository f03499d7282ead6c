import type { Identity } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import type { PushRule } from '../../sync/pushRules.js';
import { heldPermissions } from '../permissions/index.js';
import { refOf, refPaths } from './reportRecords.js';

/** The permission that lets a teacher or staff member read any class's terminal reports. */
export const VIEW_REPORTS = 'VIEW_REPORTS';

/** The fields of a terminal report a teacher enters; everything else is the server's or the administrator's. */
export const TEACHER_REPORT_FIELDS: readonly string[] = [
  'remarks',
  'affectiveAreas',
  'psychomotorSkills',
  'cognitiveSkills',
  'extracurricularActivities',
  'attendance',
];

/** The class section a teacher leads, from their own record; null when they lead none. */
export function ownClassSection(storage: Storage, identity: Identity): string | null {
  if (identity.role !== 'teacher') return null;
  const teacher = storage.getRecord('teachers', identity.userId);
  if (!teacher || teacher.deleted || teacher.schoolId !== identity.schoolId) return null;
  return refOf(teacher.data, 'classSection');
}

/** A teacher pulls only the reports of the class they lead (none when they lead none); others pull them all. */
export const ownClassPullScope: NonNullable<PushRule['pullScope']> = (identity, storage) => {
  if (identity.role !== 'teacher') return null;
  const section = ownClassSection(storage, identity);
  return section ? { where: [{ paths: refPaths('class'), value: section }] } : { ids: [], where: [] };
};

/**
 * Whether the caller may read a report: the administrator of its school; a teacher for the class
 * they lead; anyone of the school holding the permission to read every class's reports.
 */
export function maySeeReport(storage: Storage, identity: Identity, report: StoredRecord): boolean {
  if (report.schoolId !== identity.schoolId) return false;
  if (identity.role === 'admin') return true;
  const section = ownClassSection(storage, identity);
  if (section && refOf(report.data, 'class') === section) return true;
  return heldPermissions(storage, identity).includes(VIEW_REPORTS);
}

const OWN_CLASS_ONLY = "Teachers may change only their own class's terminal reports.";

/**
 * The sync of `terminal_reports`: a teacher pulls only the reports of the class they lead and may
 * change of them only the remarks, trait ratings and attendance; reports are made and removed by
 * the server's generation, and their status and figures move only through its operations.
 */
export const TERMINAL_REPORT_SYNC_RULE: PushRule = {
  fields: { teacher: { writable: TEACHER_REPORT_FIELDS }, 'non-teaching-staff': { writable: [] } },
  validate: ({ identity, storage, operation, stored }) => {
    if (identity.role === 'admin') return null;
    if (identity.role !== 'teacher') return 'Terminal reports are kept by the school administrator.';
    if (operation !== 'update' || !stored) return 'Terminal reports are made and removed by the school’s generation.';
    const section = ownClassSection(storage, identity);
    return section && refOf(stored.data, 'class') === section ? null : OWN_CLASS_ONLY;
  },
  pullScope: ownClassPullScope,
};
