/**
 * The rules of the scheme-of-work screens: which weeks may be edited, what a week shows, the
 * header's figures, what the week editor sends and keeps locally, and what the change queue says
 * of each week.
 */
import { readDateMs, toIsoDateTime } from '@/core/format/serverTime';

export interface PersonRef {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
}

export interface NamedRef {
  id: string;
  name?: string | null;
}

export interface WeekTopicObject {
  id: string;
  title?: string | null;
  objective?: string | null;
  status?: string | null;
}

export interface WeekTopicEntry {
  strand?: string | null;
  topic?: WeekTopicObject | null;
}

export interface SchemeRevisionNote {
  id: string;
  week: number;
  comment?: string | null;
  resolved?: boolean | null;
}

export interface SchemeCoAuthor {
  id: string;
  signedOff?: boolean | null;
  signedOffAt?: string | null;
  teacher?: PersonRef | null;
}

/** A scheme as the server answers it. */
export interface SchemeOfWork {
  id: string;
  classGrade: number;
  classGradeName?: string | null;
  displayName?: string | null;
  totalWeeks?: number | null;
  status: string;
  completedWeeks?: number | null;
  openConflictCount?: number | null;
  allSignedOff?: boolean | null;
  school?: NamedRef | null;
  subject?: NamedRef | null;
  term?: NamedRef | null;
  coAuthors?: SchemeCoAuthor[] | null;
  revisionNotes?: SchemeRevisionNote[] | null;
}

/** A week as the server answers it, or as the page shows it (local record plus its first topic). */
export interface SchemeWeek {
  id: string;
  schemeOfWorkId?: string | null;
  schoolId?: string | null;
  weekNumber: number;
  topics?: WeekTopicEntry[] | null;
  topic?: WeekTopicObject | null;
  objective?: string | null;
  activities?: string | null;
  resources?: string[] | null;
  status?: string | null;
  syncStatus?: string | null;
  lockedBy?: PersonRef | null;
  lockedAt?: string | null;
  lastEditedBy?: PersonRef | null;
  lastEditedAt?: string | null;
  version?: number | null;
  createdAt?: string | null;
  updatedAt?: string | null;
}

export const SCHEME_STATUS_LABELS: Readonly<Record<string, string>> = {
  DRAFT: 'Draft',
  PENDING_ADMIN_APPROVAL: 'Awaiting Admin Approval',
  REVISION_REQUESTED: 'Revision Requested',
  APPROVED: 'Approved',
};

export const schemeStatusLabel = (status: string) => SCHEME_STATUS_LABELS[status] ?? status;

export const WEEK_STATUSES = ['EMPTY', 'DRAFT', 'COMPLETE'] as const;

/** The dot a week's status shows; an unknown status shows the empty one. */
export const weekDot = (status: string | null | undefined) =>
  (WEEK_STATUSES as readonly string[]).includes(status ?? '') ? (status as string) : 'EMPTY';

/** How long another teacher's lock is worth a warning, and how often an editor with changes renews its own. */
export const LOCK_WARNING_MS = 300_000;
export const LOCK_RENEWAL_MS = 120_000;

export const OFFLINE_UNOPENED_TEXT = "You're offline and haven't opened this scheme of work yet. Connect to create it.";

/** Whether a week may be edited: the scheme is being written (or sent back for that week) and the week is not in conflict. */
export function isWeekEditable(scheme: SchemeOfWork | null, week: SchemeWeek): boolean {
  if (!scheme || week.syncStatus === 'CONFLICT') return false;
  if (scheme.status === 'DRAFT') return true;
  if (scheme.status !== 'REVISION_REQUESTED') return false;
  return (scheme.revisionNotes ?? []).some((n) => !n.resolved && n.week === week.weekNumber);
}

/** A scheme is empty when it has weeks and none has a topic or a status beyond EMPTY. */
export function isSchemeEmpty(weeks: readonly SchemeWeek[]): boolean {
  return (
    weeks.length > 0 &&
    weeks.every((w) => !w.topic && (w.topics ?? []).length === 0 && (w.status ?? 'EMPTY') === 'EMPTY')
  );
}

/** The week's topics as one line: "Strand: Title · Title"; null when it has none. */
export function weekTopicsText(week: SchemeWeek): string | null {
  const entries = (week.topics ?? []).filter((e) => e.topic);
  if (entries.length > 0) {
    return entries.map((e) => (e.strand ? `${e.strand}: ${e.topic?.title ?? ''}` : (e.topic?.title ?? ''))).join(' · ');
  }
  return week.topic?.title ?? null;
}

export interface TopicRow {
  strand: string;
  topic: WeekTopicObject | null;
}

/** The week's topics as editable rows; one empty-strand row of its single topic (or none) when it has no list. */
export function weekTopicRows(week: SchemeWeek): TopicRow[] {
  const topics = week.topics ?? [];
  if (topics.length > 0) return topics.map((e) => ({ strand: e.strand ?? '', topic: e.topic ?? null }));
  return [{ strand: '', topic: week.topic ?? null }];
}

/** The header's progress: the percentage of completed weeks and its label. */
export function schemeProgress(scheme: SchemeOfWork, pendingOfflineCount = 0): { percent: number; label: string } {
  const total = scheme.totalWeeks ?? 0;
  const done = scheme.completedWeeks ?? 0;
  const percent = total > 0 ? Math.round((done / total) * 100) : 0;
  const waiting =
    pendingOfflineCount > 0
      ? ` · ${pendingOfflineCount} ${pendingOfflineCount === 1 ? 'edit' : 'edits'} waiting to sync`
      : '';
  return { percent, label: `${done} of ${total} weeks completed${waiting}` };
}

export interface SignOffButton {
  label: string;
  disabled: boolean;
}

/** The sign-off button, or null when the teacher has none (not a co-author, or the scheme is not being written). */
export function signOffButton(
  scheme: SchemeOfWork,
  mySignOffStatus: boolean | null,
  signingOff: boolean,
  isOnline: boolean,
): SignOffButton | null {
  if (mySignOffStatus === null) return null;
  if (scheme.status !== 'DRAFT' && scheme.status !== 'REVISION_REQUESTED') return null;
  const conflicts = scheme.openConflictCount ?? 0;
  const label = mySignOffStatus
    ? 'Signed off — waiting on co-author'
    : signingOff
      ? 'Signing off…'
      : conflicts > 0
        ? `Resolve ${conflicts} ${conflicts === 1 ? 'conflict' : 'conflicts'} first`
        : 'Mark as Ready';
  return { label, disabled: signingOff || mySignOffStatus || !isOnline || conflicts > 0 };
}

/** The signed-in teacher's sign-off: true or false as their co-author entry says, null when not a co-author. */
export function mySignOff(scheme: SchemeOfWork | null, teacherId: string | null | undefined): boolean | null {
  const entry = scheme?.coAuthors?.find((a) => a.teacher?.id === teacherId);
  return entry && teacherId ? entry.signedOff === true : null;
}

/** What the week editor holds. */
export interface WeekEditorState {
  rows: TopicRow[];
  objective: string;
  activities: string;
  resources: string[];
  status: string;
}

export const editorStateOf = (week: SchemeWeek): WeekEditorState => ({
  rows: weekTopicRows(week),
  objective: week.objective ?? '',
  activities: week.activities ?? '',
  resources: week.resources ?? [],
  status: week.status ?? 'EMPTY',
});

/** Whether the editor's state differs from the week as opened. */
export function hasUnsavedChanges(week: SchemeWeek, state: WeekEditorState): boolean {
  const opened = editorStateOf(week);
  if (opened.rows.length !== state.rows.length) return true;
  const rowChanged = state.rows.some(
    (row, i) =>
      (row.strand ?? '') !== (opened.rows[i].strand ?? '') ||
      (row.topic?.id ?? null) !== (opened.rows[i].topic?.id ?? null),
  );
  return (
    rowChanged ||
    state.objective !== opened.objective ||
    state.activities !== opened.activities ||
    state.status !== opened.status ||
    JSON.stringify(state.resources) !== JSON.stringify(opened.resources)
  );
}

/** Whether another lock on the week as opened is recent enough to warn about. */
export function lockWarningApplies(week: SchemeWeek, now: number): boolean {
  if (!week.lockedBy) return false;
  const at = readDateMs(week.lockedAt);
  return at !== null && now - at < LOCK_WARNING_MS;
}

/** What a save sends, and the whole topic objects the local record keeps. */
export interface WeekSaveInput {
  id: string;
  topic?: string;
  topics: Array<{ strand: string | null; topic: string }>;
  topicsLocal: Array<{ strand: string | null; topic: WeekTopicObject }>;
  objective?: string;
  activities?: string;
  resources: string[];
  status: string;
  baseVersion: number;
}

/** The save the editor makes of its state; a blank strand is sent as null, an empty text left out. */
export function weekSaveInput(weekId: string, state: WeekEditorState, baseVersion: number): WeekSaveInput {
  const chosen = state.rows.filter((row): row is { strand: string; topic: WeekTopicObject } => row.topic !== null);
  const strandOf = (row: TopicRow) => row.strand.trim() || null;
  return {
    id: weekId,
    ...(chosen[0] ? { topic: chosen[0].topic.id } : {}),
    topics: chosen.map((row) => ({ strand: strandOf(row), topic: row.topic.id })),
    topicsLocal: chosen.map((row) => ({ strand: strandOf(row), topic: row.topic })),
    ...(state.objective ? { objective: state.objective } : {}),
    ...(state.activities ? { activities: state.activities } : {}),
    resources: state.resources,
    status: state.status === 'EMPTY' && chosen.length > 0 ? 'DRAFT' : state.status,
    baseVersion,
  };
}

/** The local record of a save: the week at the version it was made on, with what the save sets. */
export function localWeekRecord(input: Partial<WeekSaveInput> & { id: string }): Record<string, unknown> {
  if (typeof input.baseVersion !== 'number') throw new Error('saveWeek: input.baseVersion is required');
  const record: Record<string, unknown> = { id: input.id, version: input.baseVersion };
  if (input.topicsLocal) record.topics = input.topicsLocal;
  for (const field of ['objective', 'activities', 'resources', 'status'] as const) {
    if (field in input && input[field] !== undefined) record[field] = input[field];
  }
  return record;
}

/** The server's week as the local store keeps it, under the open scheme, its times as ISO text. */
export function toLocalSchemeWeek(week: SchemeWeek, scheme: Pick<SchemeOfWork, 'id' | 'school'>) {
  const listed = (week.topics ?? []).map((e) => ({ strand: e.strand ?? null, topic: e.topic ?? null }));
  const topics = listed.length > 0 ? listed : week.topic ? [{ strand: null, topic: week.topic }] : [];
  return {
    id: week.id,
    schoolId: scheme.school?.id ?? null,
    schemeOfWorkId: scheme.id,
    weekNumber: week.weekNumber,
    topics,
    objective: week.objective ?? null,
    activities: week.activities ?? null,
    resources: week.resources ?? [],
    status: week.status,
    syncStatus: week.syncStatus,
    lockedBy: week.lockedBy ?? null,
    lockedAt: toIsoDateTime(week.lockedAt),
    lastEditedBy: week.lastEditedBy ?? null,
    lastEditedAt: toIsoDateTime(week.lastEditedAt),
    version: week.version,
    updatedAt: toIsoDateTime(week.updatedAt) ?? undefined,
    createdAt: toIsoDateTime(week.createdAt) ?? undefined,
  };
}

export interface LockOverride {
  lockedBy: PersonRef | null;
  lockedAt: string | null;
}

/** A JSON column read back as an object: a value stored as malformed text counts as none. */
function objectOf<T>(value: unknown): T | null {
  if (value && typeof value === 'object') return value as T;
  if (typeof value !== 'string' || !value) return null;
  try {
    const parsed = JSON.parse(value) as unknown;
    return parsed && typeof parsed === 'object' ? (parsed as T) : null;
  } catch {
    return null;
  }
}

/** A local week as the page shows it: lists in place, its first topic beside them, and the latest lock answer over its own. */
export function displayWeek(record: Record<string, unknown>, override?: LockOverride): SchemeWeek {
  const topics = objectOf<WeekTopicEntry[]>(record.topics);
  const list = Array.isArray(topics) ? topics : [];
  const resources = objectOf<string[]>(record.resources);
  return {
    ...(record as unknown as SchemeWeek),
    topics: list,
    topic: list[0]?.topic ?? null,
    resources: Array.isArray(resources) ? resources : [],
    lockedBy: override ? override.lockedBy : objectOf<PersonRef>(record.lockedBy),
    lockedAt: override ? override.lockedAt : ((record.lockedAt as string | null | undefined) ?? null),
    lastEditedBy: objectOf<PersonRef>(record.lastEditedBy),
  };
}

export interface QueueEntry {
  changeId: string;
  storeName: string;
  recordId: string;
}

export interface WeekEditStatus {
  pending: number;
  failed: number;
  failedRows: QueueEntry[];
}

export const SCHEME_WEEK_STORE = 'scheme_of_work_weeks';

/** The weeks' queued changes: how many wait in all, and per week how many wait and how many failed. */
export function weekQueueStatus(
  pending: readonly QueueEntry[],
  failed: readonly QueueEntry[],
): { pendingOfflineCount: number; weekEditStatus: Record<string, WeekEditStatus> } {
  const ours = (e: QueueEntry) => e.storeName === SCHEME_WEEK_STORE;
  const status: Record<string, WeekEditStatus> = {};
  const entry = (id: string) => (status[id] ??= { pending: 0, failed: 0, failedRows: [] });
  for (const e of pending.filter(ours)) entry(e.recordId).pending += 1;
  for (const e of failed.filter(ours)) {
    entry(e.recordId).failed += 1;
    entry(e.recordId).failedRows.push(e);
  }
  return { pendingOfflineCount: pending.filter(ours).length, weekEditStatus: status };
}

/** The key of a scheme remembered for a teacher: another teacher signing in on the page does not open it. */
export const schemeKey = (teacherId: string | null, subject: string, classGrade: number, term: string) =>
  `${teacherId}|${subject}|${classGrade}|${term}`;
