import { classLevelName } from '@/features/structure';
import type { ConstraintChange } from '../api/classTimetable';

/** How much a side's timetable status counts when suggesting which booking keeps a slot. */
export const TIMETABLE_STATUS_WEIGHT: Readonly<Record<string, number>> = { APPROVED: 3, PENDING: 0, DISAPPROVED: -3 };

const weightOf = (status: string | null | undefined) => (status ? (TIMETABLE_STATUS_WEIGHT[status] ?? 0) : 0);

/** One booking of a double-booked slot, as the conflict list answers it. */
export interface ConflictSide {
  timeStart?: string | null;
  timeEnd?: string | null;
  sourceTimetable?: { id: string; status?: string | null } | null;
  classSection?: {
    id: string;
    section?: string | null;
    class?: { id?: string | null; name?: string | null } | null;
  } | null;
  subject?: { id: string; name?: string | null } | null;
  facility?: { id: string; name?: string | null } | null;
}

export interface ConflictSlot {
  day: string;
  period: number;
  detectedAt?: string | null;
  existing?: ConflictSide | null;
  incoming?: ConflictSide | null;
}

export interface AvailabilityConflict {
  id: string;
  syncStatus?: string | null;
  teacher: { id: string; firstName?: string | null; lastName?: string | null };
  conflictSlots: ConflictSlot[];
}

export type ConflictSideName = 'existing' | 'incoming';

export interface ConflictSuggestion {
  recommended: ConflictSideName | null;
  confidence: 'high' | 'medium' | null;
  reasons: readonly string[];
}

/** Whether some other side at the same day and period names this side's facility for another class. */
function facilityDoubleBooked(side: ConflictSide, slot: ConflictSlot, queue: readonly AvailabilityConflict[]): boolean {
  const facility = side.facility?.id;
  if (!facility) return false;
  return queue.some((conflict) =>
    conflict.conflictSlots.some(
      (other) =>
        other.day === slot.day &&
        other.period === slot.period &&
        [other.existing, other.incoming].some(
          (candidate) =>
            !!candidate &&
            candidate !== side &&
            candidate.facility?.id === facility &&
            candidate.classSection?.id !== side.classSection?.id,
        ),
    ),
  );
}

/**
 * Which booking should keep a double-booked slot: the holder starts one point ahead, an approved
 * timetable counts for it and a disapproved one against it, and a side whose facility is also taken
 * by another class at that time loses three, as keeping it leaves a clash behind.
 */
export function recommendConflictWinner(
  slot: ConflictSlot,
  { queue }: { queue: readonly AvailabilityConflict[] },
): ConflictSuggestion {
  const reasons: string[] = [];
  let existing = 1 + weightOf(slot.existing?.sourceTimetable?.status);
  let incoming = weightOf(slot.incoming?.sourceTimetable?.status);
  for (const [word, side] of [
    ['Existing', slot.existing],
    ['Incoming', slot.incoming],
  ] as const) {
    const status = side?.sourceTimetable?.status;
    if (status === 'APPROVED') reasons.push(`${word} booking is already APPROVED.`);
    if (status === 'DISAPPROVED') reasons.push(`${word} booking was DISAPPROVED — unlikely to be the right claim.`);
  }
  if (slot.existing && facilityDoubleBooked(slot.existing, slot, queue)) {
    existing -= 3;
    const name = slot.existing.facility?.name || 'unknown';
    reasons.push(`Existing booking's facility (${name}) is also double-booked elsewhere at the same time.`);
  }
  if (slot.incoming && facilityDoubleBooked(slot.incoming, slot, queue)) {
    incoming -= 3;
    const name = slot.incoming.facility?.name || 'unknown';
    reasons.push(
      `Incoming booking's facility (${name}) is also double-booked elsewhere at the same time — keeping it would leave a second conflict.`,
    );
  }
  const d = existing - incoming;
  if (d >= 4) return { recommended: 'existing', confidence: 'high', reasons };
  if (d >= 2) return { recommended: 'existing', confidence: 'medium', reasons };
  if (d <= -4) return { recommended: 'incoming', confidence: 'high', reasons };
  if (d <= -2) return { recommended: 'incoming', confidence: 'medium', reasons };
  return { recommended: null, confidence: null, reasons };
}

/** The pill a side carries when it is the suggested one; a suggestion short of high confidence is weak. */
export function suggestionPill(
  side: ConflictSideName,
  suggestion: ConflictSuggestion | null | undefined,
): string | null {
  if (!suggestion || suggestion.recommended !== side) return null;
  return suggestion.confidence === 'high' ? '💡 Suggested' : '💡 Suggested (weak)';
}

/** The key a slot is known by while it is being resolved, and after. */
export const conflictKey = (teacherId: string, day: string, period: number | string) => `${teacherId}:${day}:${period}`;

/** The server's list without the slots resolved since the screen opened, and without conflicts left empty. */
export function openConflicts(
  conflicts: readonly AvailabilityConflict[],
  resolved: ReadonlySet<string>,
): { queue: AvailabilityConflict[]; totalConflicts: number } {
  const queue = conflicts
    .map((conflict) => ({
      ...conflict,
      conflictSlots: conflict.conflictSlots.filter(
        (slot) => !resolved.has(conflictKey(conflict.teacher.id, slot.day, slot.period)),
      ),
    }))
    .filter((conflict) => conflict.conflictSlots.length > 0);
  return { queue, totalConflicts: queue.reduce((sum, conflict) => sum + conflict.conflictSlots.length, 0) };
}

/** The clashes one timetable takes part in, on either side. */
export function conflictsOfTimetable(
  queue: readonly AvailabilityConflict[],
  timetableId: string,
): AvailabilityConflict[] {
  const involves = (side: ConflictSide | null | undefined) => side?.sourceTimetable?.id === timetableId;
  return queue
    .map((conflict) => ({
      ...conflict,
      conflictSlots: conflict.conflictSlots.filter((slot) => involves(slot.existing) || involves(slot.incoming)),
    }))
    .filter((conflict) => conflict.conflictSlots.length > 0);
}

/** "JSS 1 A" of a side, or "Unknown class". */
export function sideClassText(side: ConflictSide | null | undefined): string {
  const text = [side?.classSection?.class?.name, side?.classSection?.section].filter(Boolean).join(' ');
  return text || 'Unknown class';
}

/** "Mathematics · Lab · 08:00 AM–08:40 AM": the subject, its facility, its time. */
export function sideDetailText(side: ConflictSide | null | undefined): string {
  let text = side?.subject?.name || '—';
  if (side?.facility?.name) text += ` · ${side.facility.name}`;
  if (side?.timeStart) text += ` · ${side.timeStart}–${side.timeEnd ?? ''}`;
  return text;
}

/** What marks a period on one side of the comparison: new in the school's periods, or changed. */
export type PeriodMark = 'new' | 'changed';

const ADDED_KINDS = new Set(['PERIOD_ADDED', 'DAY_ADDED']);

/**
 * The marked periods of one grid, by day + "-" + number: the school's grid ("next") is numbered by
 * each change's period, the timetable's own ("previous") by its previousPeriod.
 */
export function periodMarks(
  changes: readonly ConstraintChange[] | null | undefined,
  side: 'previous' | 'next',
): Map<string, PeriodMark> {
  const marks = new Map<string, PeriodMark>();
  for (const change of changes ?? []) {
    const number = side === 'next' ? change.period : change.previousPeriod;
    if (number === null || number === undefined) continue;
    const key = `${change.day}-${number}`;
    if (ADDED_KINDS.has(change.kind)) marks.set(key, 'new');
    else if (marks.get(key) !== 'new') marks.set(key, 'changed');
  }
  return marks;
}

/** The class a review item belongs to, as much of it as is known. */
export interface ReviewClass {
  id?: string | null;
  section?: string | null;
  class?: { name?: string | null; class?: number | null; classNum?: number | null; status?: string | null } | null;
}

/** "JSS 2 — B", with " (graduated)" for a class that has been retired. */
export function reviewClassLabel(klass: ReviewClass | null | undefined, classNames: readonly string[]): string {
  const level = klass?.class?.class ?? klass?.class?.classNum;
  let label = classLevelName(level, classNames);
  if (klass?.section) label += ` — ${klass.section}`;
  if (klass?.class?.status === 'RETIRED') label += ' (graduated)';
  return label;
}

export interface ApproveAllTally {
  approved: number;
  blocked: number;
  failed: number;
}

/** The closing summary of approving a page: a success when every timetable went through. */
export function approveAllSummary({ approved, blocked, failed }: ApproveAllTally): { ok: boolean; text: string } {
  let text = `${approved} approved`;
  if (blocked) text += `, ${blocked} blocked by teacher clashes`;
  if (failed) text += `, ${failed} failed`;
  return { ok: blocked === 0 && failed === 0, text: `${text}.` };
}

export const REVIEW_PAGE_SIZE = 20;

export type StatusFilter = 'ALL' | 'PENDING' | 'APPROVED' | 'DISAPPROVED';
export type SyncFilter = 'ALL' | 'ADMIN_UPDATED' | 'CONFLICT' | 'SYNCED';

/** The list's query input: "ALL" of either filter sends nothing for it. */
export function reviewQueryInput(school: string, status: StatusFilter, syncStatus: SyncFilter, page: number) {
  return {
    school,
    ...(status === 'ALL' ? {} : { status }),
    ...(syncStatus === 'ALL' ? {} : { syncStatus }),
    page,
    limit: REVIEW_PAGE_SIZE,
    sortBy: 'updatedAt',
    sortOrder: 'DESC',
  };
}

/** The strip over the list: the server's total, the rest counted on the page shown. */
export function reviewStats(
  items: ReadonlyArray<{ status?: string | null; syncStatus?: string | null }>,
  total: number,
) {
  const count = (test: (item: (typeof items)[number]) => boolean) => items.filter(test).length;
  return {
    total,
    pending: count((item) => (item.status ?? 'PENDING') === 'PENDING'),
    approved: count((item) => item.status === 'APPROVED'),
    disapproved: count((item) => item.status === 'DISAPPROVED'),
    conflicts: count((item) => item.syncStatus === 'CONFLICT'),
  };
}

/** "12 of 25 timetables", or "Loading…". */
export function countLine(loading: boolean, shown: number, total: number): string {
  if (loading) return 'Loading…';
  return `${shown} of ${total} timetable${total === 1 ? '' : 's'}`;
}

export const pageCount = (total: number) => Math.max(1, Math.ceil(total / REVIEW_PAGE_SIZE));

/** The alert of an approval the server held back because lessons book teachers already taken. */
export const blockedApprovalText = (label: string, count: number) =>
  `${label} timetable can't be approved yet: ${count} lesson(s) book a teacher who is already taking another class at that time. Resolve them in the conflict queue, or ask the class teacher to change those lessons.`;

/** The success toast of a status change. */
export function statusChangedText(label: string, status: string): string {
  if (status === 'APPROVED') return `${label} timetable approved. The lessons are now on each teacher's schedule.`;
  return `${label} timetable ${status.toLowerCase()}.`;
}

const BUSY_WORDS: Readonly<Record<string, string>> = {
  APPROVED: 'Approving…',
  DISAPPROVED: 'Disapproving…',
  PENDING: 'Resetting…',
  APPLY: 'Applying…',
};

export const busyWord = (action: string | null | undefined) => (action && BUSY_WORDS[action]) || 'Saving…';

export function statusBadge(status: string | null | undefined): string {
  if (status === 'APPROVED') return 'Approved';
  if (status === 'DISAPPROVED') return 'Disapproved';
  return 'Pending';
}

export function syncBadge(syncStatus: string | null | undefined): string {
  if (syncStatus === 'ADMIN_UPDATED') return 'Period changes waiting';
  if (syncStatus === 'CONFLICT') return 'Conflict';
  return 'Synced';
}

const UPDATED = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short', year: 'numeric' });

/** "5 Mar 2025"; empty for a missing or unreadable date. */
export function updatedDate(value: string | null | undefined): string {
  if (!value) return '';
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? '' : UPDATED.format(date);
}
