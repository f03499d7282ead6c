/** The rules of the administrator's scheme-of-work screens: the review texts, the conflict merge and the frame's tabs. */
import { readDateMs } from '@/core/format/serverTime';
import type { PersonRef, SchemeWeek, WeekTopicEntry, WeekTopicObject } from './schemeOfWork';
import { weekTopicsText } from './schemeOfWork';

/** A scheme as the review queue lists it. */
export interface SchemeSummary {
  id: string;
  classGrade: number;
  classGradeName?: string | null;
  displayName?: string | null;
  status: string;
  totalWeeks?: number | null;
  completedWeeks?: number | null;
  openConflictCount?: number | null;
  allSignedOff?: boolean | null;
  updatedAt?: string | null;
  subject?: { id: string; name?: string | null } | null;
  term?: { id: string; name?: string | null } | null;
}

/** One of the two stored versions of a week in conflict. */
export interface ConflictVersion {
  objective?: string | null;
  activities?: string | null;
  resources?: string[] | null;
  status?: string | null;
  editedAt?: string | null;
  baseVersion?: number | null;
  topic?: WeekTopicObject | null;
  topics?: WeekTopicEntry[] | null;
  editedBy?: PersonRef | null;
}

/** A week as the administrator's screens read it: with its stored versions while in conflict. */
export interface ReviewWeek extends SchemeWeek {
  conflictVersions?: ConflictVersion[] | null;
}

export type Side = 'FIRST' | 'SECOND';
export type FieldKey = 'topic' | 'topics' | 'objective' | 'activities' | 'resources' | 'status';
export type FieldChoices = Partial<Record<FieldKey, Side>>;

export interface ConflictResolutionInput {
  id: string;
  choice: Side;
  fieldChoices?: FieldChoices;
  resolvedById: string;
  resolvedByModel: string;
}

export const SIDE_LETTER: Readonly<Record<Side, 'A' | 'B'>> = { FIRST: 'A', SECOND: 'B' };

const orDash = (text: string | null | undefined) => (text ? text : '—');

/** The merge table's rows: label, the keys a choice sets, and how a version shows the field. */
export const CONFLICT_FIELDS: ReadonlyArray<{
  label: string;
  keys: readonly FieldKey[];
  show: (version: ConflictVersion) => string;
}> = [
  {
    label: 'Topic(s)',
    keys: ['topic', 'topics'],
    show: (v) => orDash(weekTopicsText({ id: '', weekNumber: 0, topics: v.topics, topic: v.topic })),
  },
  { label: 'Objective', keys: ['objective'], show: (v) => orDash(v.objective) },
  { label: 'Activities', keys: ['activities'], show: (v) => orDash(v.activities) },
  { label: 'Resources', keys: ['resources'], show: (v) => orDash((v.resources ?? []).join(' · ')) },
  { label: 'Status', keys: ['status'], show: (v) => orDash(v.status) },
];

/**
 * The field choices after a side was clicked for a field: the base side removes the field's keys,
 * the other side sets them.
 */
export function chooseSide(choices: FieldChoices, keys: readonly FieldKey[], side: Side, base: Side): FieldChoices {
  const next = { ...choices };
  for (const key of keys) {
    if (side === base) delete next[key];
    else next[key] = side;
  }
  return next;
}

/** The side a field shows highlighted: its choice, or the base. */
export const sideOf = (choices: FieldChoices, keys: readonly FieldKey[], base: Side): Side => choices[keys[0]] ?? base;

/** The apply button's text for the dialog's state. */
export function applyLabel(base: Side | null, choices: FieldChoices, applying: boolean): string {
  if (applying) return 'Applying…';
  if (!base) return 'Pick a version';
  return Object.keys(choices).length > 0
    ? `Apply Merged Version (base ${SIDE_LETTER[base]})`
    : `Apply Version ${SIDE_LETTER[base]}`;
}

/** What the dialog hands over: the field choices only when there are any. */
export function resolutionInput(
  weekId: string,
  base: Side,
  choices: FieldChoices,
  resolvedById: string,
  resolvedByModel: string,
): ConflictResolutionInput {
  return {
    id: weekId,
    choice: base,
    ...(Object.keys(choices).length > 0 ? { fieldChoices: choices } : {}),
    resolvedById,
    resolvedByModel,
  };
}

export const MALFORMED_CONFLICT = (count: number) =>
  `Conflict state malformed — expected two stored versions but found ${count}. Refresh or contact support.`;

/** "Musa Ibrahim", or "Unknown". */
export const editorName = (person: PersonRef | null | undefined) =>
  [person?.firstName, person?.lastName].filter(Boolean).join(' ') || 'Unknown';

/** The machine's local date and time of a server time (ISO text or millisecond digits), or "—". */
export function localDateTime(value: string | number | null | undefined): string {
  const ms = readDateMs(value);
  return ms === null ? '—' : new Date(ms).toLocaleString();
}

const plural = (count: number, one: string, many: string) => `${count} ${count === 1 ? one : many}`;

export const SCHEME_REVIEW_LABELS: Readonly<Record<string, string>> = {
  DRAFT: 'Draft',
  PENDING_ADMIN_APPROVAL: 'Awaiting Approval',
  REVISION_REQUESTED: 'Revision Requested',
  APPROVED: 'Approved',
};

export const reviewStatusLabel = (status: string) => SCHEME_REVIEW_LABELS[status] ?? status;

export const conflictTag = (count: number) => plural(count, 'conflict', 'conflicts');

export const conflictHint = (count: number) =>
  `${plural(count, 'unresolved week conflict', 'unresolved week conflicts')} — resolve in the conflicts queue first.`;

export const bulkApproveQuestion = (count: number) =>
  `Approve ${plural(count, 'scheme', 'schemes')} of work? Their new topics join the curriculum library and the teachers are told.`;

export const bulkApprovedToast = (count: number) =>
  `${plural(count, 'scheme', 'schemes')} approved. The teachers have been told.`;

/** One error text for the schemes a bulk approval refused, each with its name from the queue. */
export function bulkFailureText(
  failed: ReadonlyArray<{ id: string; reason: string }>,
  queue: readonly SchemeSummary[],
): string {
  return failed
    .map(({ id, reason }) => `${queue.find((s) => s.id === id)?.displayName || 'A scheme'}: ${reason}`)
    .join(' ');
}

/** The path segments of the curriculum frame's tabs other than the library (the index). */
export const CURRICULUM_TAB_SEGMENTS = [
  'scheme-of-work-review',
  'scheme-of-work-conflicts',
  'scheme-of-work-import',
  'lesson-notes',
  'quality',
  'learning-content',
] as const;

/**
 * Whether a curriculum tab is highlighted: a tab when its segment is in the path; the library,
 * whose segment is in every path of the frame, only when no other tab's is.
 */
export function isCurriculumTabActive(segment: string | null, pathname: string): boolean {
  const segments = pathname.split('/');
  if (segment === null) return !CURRICULUM_TAB_SEGMENTS.some((s) => segments.includes(s));
  return segments.includes(segment);
}
