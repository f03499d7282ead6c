/**
 * The administrator's pushed incidents. The page saves the whole record, often written offline,
 * while staff may change the same incident online meanwhile; taking the pushed lists whole would
 * drop a staff member's note or tick. So a pushed incident is merged field by field: log entries
 * by id (a union: no entry is ever dropped), checklist items by key (the later `changedAt` wins),
 * and the other fields by version: a push made on the stored version sets them; a push made on an
 * older one keeps the stored title and affected lists, adds its kinds, and moves the status only
 * forward. Names and received times are the server's.
 */
import {
  CONTINUITY_LOG_TEXT_MAX,
  CONTINUITY_ITEM_LABEL_MAX,
  CONTINUITY_SUMMARY_MAX,
  CONTINUITY_TITLE_MAX,
  continuityWrittenOffline,
  isContinuityLogKind,
  isContinuityPhase,
  isContinuityStatus,
} from '@qen/contract';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import {
  ADMIN_NAME,
  affectedOf,
  listOf,
  type ChecklistItem,
  type IncidentData,
  type LogEntry,
} from './continuityRecords.js';

const STATUS_RANK: Record<string, number> = { ACTIVE: 0, RECOVERING: 1, CLOSED: 2 };

/** The fields an incident keeps; anything else a push carries (words, counts) is not stored. */
const KEPT = [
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
  'createdAt',
  'updatedAt',
];

const text = (value: unknown) => (typeof value === 'string' ? value : null);
const timeOf = (value: unknown) => {
  const ms = typeof value === 'string' ? Date.parse(value) : NaN;
  return Number.isNaN(ms) ? -Infinity : ms;
};

/** Why a pushed incident cannot be kept, or null. */
function problemOf(data: Record<string, unknown>, creating: boolean): string | null {
  if ('kinds' in data || creating) {
    const kinds = listOf<unknown>(data.kinds);
    if (kinds.length === 0) return 'An incident needs at least one kind.';
  }
  if ('status' in data && !isContinuityStatus(data.status)) return 'Unknown incident status.';
  if (typeof data.title === 'string' && data.title.length > CONTINUITY_TITLE_MAX)
    return `A title is at most ${CONTINUITY_TITLE_MAX} characters.`;
  if (typeof data.summary === 'string' && data.summary.length > CONTINUITY_SUMMARY_MAX)
    return `A summary is at most ${CONTINUITY_SUMMARY_MAX.toLocaleString('en-GB')} characters.`;
  for (const entry of listOf<Record<string, unknown>>(data.log)) {
    if (!entry || typeof entry.id !== 'string' || typeof entry.text !== 'string') return 'A log entry is malformed.';
    if (entry.text.length > CONTINUITY_LOG_TEXT_MAX)
      return `A log entry is at most ${CONTINUITY_LOG_TEXT_MAX.toLocaleString('en-GB')} characters.`;
    if (!isContinuityLogKind(entry.kind)) return 'Unknown log entry kind.';
  }
  for (const item of listOf<Record<string, unknown>>(data.checklist)) {
    if (!item || typeof item.key !== 'string' || typeof item.label !== 'string')
      return 'A checklist item is malformed.';
    if (item.label.length > CONTINUITY_ITEM_LABEL_MAX)
      return `A checklist item is at most ${CONTINUITY_ITEM_LABEL_MAX} characters.`;
    if (!isContinuityPhase(item.phase)) return 'Unknown checklist phase.';
  }
  return null;
}

/** A pushed log entry as kept: received now unless the server already had it, flagged when written offline. */
function receivedEntry(entry: Record<string, unknown>, receivedAt: string): LogEntry {
  const deviceAt = text(entry.deviceAt) ?? receivedAt;
  const kept: LogEntry = {
    id: String(entry.id),
    kind: String(entry.kind),
    text: String(entry.text),
    byName: ADMIN_NAME,
    deviceAt,
    receivedAt: text(entry.receivedAt) ?? receivedAt,
    writtenOffline: false,
  };
  kept.writtenOffline =
    typeof entry.writtenOffline === 'boolean' ? entry.writtenOffline : continuityWrittenOffline(kept, false);
  return kept;
}

/** Log entries by id: every stored one as stored, then the pushed ones the server did not have, by device time. */
export function mergeLog(stored: LogEntry[], pushed: Record<string, unknown>[], receivedAt: string): LogEntry[] {
  const known = new Set(stored.map((e) => e.id));
  const added = pushed.filter((e) => !known.has(String(e.id))).map((e) => receivedEntry(e, receivedAt));
  return [...stored, ...added].sort((a, b) => timeOf(a.deviceAt) - timeOf(b.deviceAt));
}

/** Checklist items by key: the later change of each item wins; items only one side has are kept. */
export function mergeChecklist(stored: ChecklistItem[], pushed: ChecklistItem[]): ChecklistItem[] {
  const byKey = new Map(pushed.map((item) => [item.key, item]));
  const merged = stored.map((item) => {
    const other = byKey.get(item.key);
    byKey.delete(item.key);
    return other && timeOf(other.changedAt) > timeOf(item.changedAt) ? other : item;
  });
  return [...merged, ...byKey.values()];
}

const cleanItem = (item: Record<string, unknown>): ChecklistItem => ({
  key: String(item.key),
  label: String(item.label),
  phase: item.phase as ChecklistItem['phase'],
  kind: text(item.kind),
  link: text(item.link),
  done: item.done === true,
  doneAt: item.done === true ? text(item.doneAt) : null,
  doneByName: item.done === true ? (text(item.doneByName) ?? ADMIN_NAME) : null,
  note: text(item.note),
  changedAt: text(item.changedAt),
});

/**
 * Puts the incident the push would store into the shape it is kept in, merged with the stored
 * one. Mutates `change.record` (the object the push stores) and answers it.
 */
export function mergePushedIncident(change: RuleChange): Record<string, unknown> {
  const { data, stored, record } = change;
  const now = new Date().toISOString();
  const before = (stored?.data ?? null) as IncidentData | null;
  const pushedLog = listOf<Record<string, unknown>>(data.log);
  const pushedChecklist = listOf<Record<string, unknown>>(data.checklist).map(cleanItem);
  let merged: Record<string, unknown>;
  if (!before) {
    const kinds = [...new Set(listOf<string>(data.kinds))];
    const closing = data.status === 'CLOSED';
    merged = {
      ...record,
      kinds,
      title: text(data.title)?.trim() || kinds.join(', '),
      status: data.status ?? 'ACTIVE',
      startedAt: text(data.startedAt) ?? now,
      startedByName: ADMIN_NAME,
      closedByName: closing ? ADMIN_NAME : null,
      closedAt: closing ? (text(data.closedAt) ?? now) : null,
      affected: affectedOf(data.affected),
      checklist: pushedChecklist,
      log: mergeLog([], pushedLog, now),
    };
  } else {
    const current = change.baseVersion == null || change.baseVersion === (stored?.version ?? 0);
    const storedStatus = String(before.status);
    const pushedStatus = isContinuityStatus(data.status) ? data.status : storedStatus;
    const statusMoves = current ? pushedStatus !== storedStatus : STATUS_RANK[pushedStatus] > STATUS_RANK[storedStatus];
    const status = statusMoves ? pushedStatus : storedStatus;
    const closing = statusMoves && status === 'CLOSED';
    merged = {
      ...before,
      kinds: current
        ? listOf<string>(data.kinds ?? before.kinds)
        : [...new Set([...listOf<string>(before.kinds), ...listOf<string>(data.kinds)])],
      title: current ? text(data.title)?.trim() || before.title : before.title,
      affected: current && 'affected' in data ? affectedOf(data.affected) : affectedOf(before.affected),
      summary:
        (current || closing) && typeof data.summary === 'string' && data.summary.trim()
          ? data.summary.trim()
          : (before.summary ?? null),
      status,
      recoveringAt: statusMoves
        ? (before.recoveringAt ?? text(data.recoveringAt) ?? now)
        : (before.recoveringAt ?? null),
      closedAt: status === 'CLOSED' ? (closing ? (text(data.closedAt) ?? now) : before.closedAt) : null,
      closedByName: status === 'CLOSED' ? (closing ? ADMIN_NAME : before.closedByName) : null,
      startedAt: before.startedAt,
      startedByName: before.startedByName,
      checklist: mergeChecklist(listOf<ChecklistItem>(before.checklist), pushedChecklist),
      log: mergeLog(listOf<LogEntry>(before.log), pushedLog, now),
    };
  }
  for (const key of Object.keys(record)) delete record[key];
  for (const key of KEPT) if (key in merged) record[key] = merged[key];
  record.schoolId = change.identity.schoolId;
  if (record.summary === undefined) record.summary = null;
  if (record.recoveringAt === undefined) record.recoveringAt = null;
  return record;
}

/** What a closed incident may not change, as one text to compare. */
const sameContent = (data: Record<string, unknown>) =>
  JSON.stringify(
    ['kinds', 'title', 'status', 'summary', 'affected', 'checklist', 'log'].map((key) => data[key] ?? null),
  );

export const continuityPushRule: PushRule = {
  schoolFromToken: true,
  validate: (change) => {
    if (change.operation === 'delete') return 'An incident is closed, never deleted.';
    const problem = problemOf(change.data, !change.stored);
    if (problem) return problem;
    const closedBefore = change.stored?.data.status === 'CLOSED' ? sameContent(change.stored.data) : null;
    mergePushedIncident(change);
    // A resend of what the server already holds is taken; anything new is not.
    if (closedBefore !== null && closedBefore !== sameContent(change.record))
      return 'This incident is closed; it takes no more changes.';
    return null;
  },
  // The merge above already took what the older copy adds; nothing it carries is lost.
  keepStale: (change) => change.record,
};
