import {
  ADMIN_SYNC_ROWS,
  STORE_DESCRIPTIONS,
  TEACHER_SYNC_ROWS,
  collectionOfStore,
  type StoreDescription,
} from '@qen/contract';
import type { Role } from '../shared/identity.js';

/**
 * The store table: every store the page syncs, the collection its records live in, the GraphQL
 * type of its items, and which operation of which role pulls or pushes it, read off the contract's
 * store descriptions. The generic pull and
 * push handlers serve every row; nothing else needs to know a store by name.
 */
export interface StoreDef {
  /** The page's store name as sent in `storeName`. */
  store: string;
  /** Where the records live; the administrator's "school" and the teacher's "schools" share one. */
  collection: string;
  /** GraphQL type of the typed items. */
  typeName: string;
  /** Fields a record must carry (a reference may be `xId` or `x {id}`). */
  required: string[];
  /** Stores whose records carry a `version` that every accepted write raises. */
  versioned: boolean;
}

/** One sync operation: the root field, the role that may call it and the store it serves. */
export interface SyncOp {
  field: string;
  role: Role;
  store: string;
  /** Pull operations whose `items` is one JSON value of whole records. */
  whole: boolean;
}

/** The fields a push must carry: the described ones, else those a pull must carry but the id and the school. */
const requiredOf = (d: StoreDescription): string[] => [
  ...(d.pushRequired ?? (d.pullRequired ?? []).filter((field) => field !== 'id' && field !== 'schoolId')),
];

/** Read off the store descriptions, in the administrator's sync order with the teacher's own stores after. */
export const STORES: Map<string, StoreDef> = new Map(
  [...STORE_DESCRIPTIONS]
    .sort((a, b) => (a.admin?.place ?? Number.MAX_SAFE_INTEGER) - (b.admin?.place ?? Number.MAX_SAFE_INTEGER))
    .map((d) => [
      d.name,
      {
        store: d.name,
        collection: collectionOfStore(d.name),
        typeName: d.type,
        required: requiredOf(d),
        versioned: d.versioned === true,
      },
    ]),
);

/**
 * [store, pull entity (or [entity, root field] for a pull not answered on get<entity>Changes) or
 * null, push entity or null, whole-record pull].
 */
type OpRow = readonly [
  store: string,
  pull: string | readonly [entity: string, rootField: string] | null,
  push: string | null,
  whole?: 'whole',
];

function buildOps(role: Role, rows: readonly OpRow[]): { pulls: SyncOp[]; pushes: SyncOp[] } {
  const pulls: SyncOp[] = [];
  const pushes: SyncOp[] = [];
  for (const [store, pull, push, whole] of rows) {
    if (pull) {
      const field = typeof pull === 'string' ? `get${pull}Changes` : pull[1];
      pulls.push({ field, role, store, whole: Boolean(whole) });
    }
    if (push) pushes.push({ field: `sync${push}`, role, store, whole: false });
  }
  return { pulls, pushes };
}

// Both roles' operations come from the page's tables, so the page and the server cannot name
// different ones; the teacher's have "Teacher" after the verb.
const admin = buildOps('admin', ADMIN_SYNC_ROWS);
const teacher = buildOps('teacher', TEACHER_SYNC_ROWS);

/** Every pull root field. */
export const PULL_OPS: SyncOp[] = [...admin.pulls, ...teacher.pulls];
/** Every push root field. */
export const PUSH_OPS: SyncOp[] = [...admin.pushes, ...teacher.pushes];

/** The store names a role pulls, by collection: how a change in a collection is announced to it. */
export function storesOfRoleByCollection(role: Role): Map<string, string[]> {
  const out = new Map<string, string[]>();
  for (const op of PULL_OPS) {
    if (op.role !== role) continue;
    const collection = STORES.get(op.store)!.collection;
    const list = out.get(collection) ?? [];
    if (!list.includes(op.store)) list.push(op.store);
    out.set(collection, list);
  }
  return out;
}

/**
 * The local columns (camelCase) of the stores whose pulls return whole records: a whole record is
 * cut down to these so the page can write it as it comes.
 */
export const WHOLE_RECORD_COLUMNS: Record<string, string[]> = {
  lesson_notes: [
    'id',
    'schoolId',
    'teacherId',
    'classSectionId',
    'subjectId',
    'termId',
    'schemeOfWorkWeekId',
    'weekNumber',
    'content',
    'flags',
    'hasOpenFlag',
    'attachment',
  ],
  lesson_summaries: [
    'id',
    'schoolId',
    'teacherId',
    'classSectionId',
    'subjectId',
    'termId',
    'schemeOfWorkWeekId',
    'weekNumber',
    'content',
    'source',
  ],
  lesson_key_points: [
    'id',
    'schoolId',
    'teacherId',
    'classSectionId',
    'subjectId',
    'termId',
    'schemeOfWorkWeekId',
    'weekNumber',
    'keyPoints',
    'source',
  ],
  scheme_of_work_weeks: [
    'id',
    'schoolId',
    'schemeOfWorkId',
    'weekNumber',
    'topics',
    'objective',
    'activities',
    'resources',
    'status',
    'syncStatus',
    'lockedBy',
    'lockedAt',
    'lastEditedBy',
    'lastEditedAt',
    'version',
  ],
  period_attendance: [
    'id',
    'schoolId',
    'teacherId',
    'termId',
    'classSectionId',
    'subjectId',
    'date',
    'day',
    'period',
    'timeStart',
    'timeEnd',
    'status',
    'late',
    'checkInAt',
    'repAnswer',
    'excuseStatus',
  ],
  staff_duties: [
    'id',
    'schoolId',
    'staffId',
    'staffType',
    'title',
    'dutyType',
    'location',
    'date',
    'startTime',
    'endTime',
    'status',
    'late',
    'reviewVerdict',
  ],
  continuity_incidents: [
    'id',
    'schoolId',
    'kinds',
    'title',
    'status',
    'startedAt',
    'startedByName',
    'recoveringAt',
    'closedAt',
    'closedByName',
    'summary',
    'affected',
    'checklist',
    'log',
    'version',
  ],
};

/** Bookkeeping columns every whole record carries besides its own. */
export const WHOLE_RECORD_BOOKKEEPING = ['createdAt', 'updatedAt', '_deleted', 'deletedAt'];

/**
 * List queries of the on-demand fetch and the staff screens: root field → [store, input type,
 * whether the input is required].
 */
export const LIST_QUERIES: Record<string, [string, string, boolean]> = {
  attendance: ['attendance', 'AttendanceQueryInput', true],
  awards: ['awards', 'AwardQueryInput', true],
  awardAssignments: ['award_assignments', 'AwardAssignmentQueryInput', true],
  casses: ['cass', 'CassQueryInput', false],
  classes: ['classes', 'ClassQueryInput', true],
  classSections: ['class_sections', 'ClassSectionQueryInput', true],
  clubs: ['clubs', 'ClubQueryInput', true],
  disciplinaryRecords: ['disciplinary_records', 'DisciplinaryRecordQueryInput', true],
  equipmentUnits: ['equipment_units', 'EquipmentUnitQueryInput', true],
  events: ['events', 'EventQueryInput', true],
  exams: ['exams', 'ExamQueryInput', true],
  examTypes: ['exam_types', 'ExamTypeQueryInput', false],
  facilities: ['facilities', 'FacilityQueryInput', true],
  questions: ['questions', 'QuestionQueryInput', true],
  sessions: ['sessions', 'SessionQueryInput', false],
  students: ['students', 'StudentQueryInput', true],
  subjects: ['subjects', 'SubjectQueryInput', true],
  teachers: ['teachers', 'TeacherQueryInput', true],
  teacherAvailabilities: ['teacher_availability', 'TeacherQueryInput', true],
  terms: ['terms', 'TermQueryInput', false],
  voteSessions: ['vote_sessions', 'VoteSessionQueryInput', true],
  weeklyReports: ['weekly_reports', 'WeeklyReportQueryInput', true],
  getTeachingStaff: ['teachers', 'TeacherQueryInput', true],
  getNonTeachingStaff: ['non_teaching_staff', 'NonTeachingStaffQueryInput', true],
};

/** Which roles may read a store through the list queries. */
export function mayList(role: Role, store: string): boolean {
  if (role === 'admin') return true;
  if (role === 'teacher') return PULL_OPS.some((op) => op.role === 'teacher' && op.store === store);
  // Non-teaching staff keep no local copy: their history filter asks for the school's sessions and
  // terms, and the fees desk names its class columns and filter from the school's classes.
  return store === 'sessions' || store === 'terms' || store === 'classes';
}
