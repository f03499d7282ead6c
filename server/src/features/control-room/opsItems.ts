/**
 * Control Room items as the server keeps them (a server-only collection: the page reads them through
 * the ops-room operations, never by a pull): opening one, what time does to it (overdue, passed on,
 * expired when its day ends), closing it, and the answer every operation gives for one.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { live, localMoment, schoolTimeZone } from '../../shared/schoolDay.js';
import { effectiveKind, settingsOf, waitMs, type OpsSettings } from './opsKinds.js';

type Data = Record<string, unknown>;

export const OPS_ITEMS = 'ops_items';
export const OPEN_STATUSES = ['OPEN', 'IN_PROGRESS'];
export const ADMIN_LABEL = 'Administrator';

export interface HistoryLine {
  at: string;
  action: string;
  byName: string | null;
  text: string | null;
}

export interface NewItem {
  kind: string;
  target: { kind: string; id: string | null };
  title: string;
  detail?: string | null;
  count?: number;
  subjectLabel?: string | null;
  /** The staff member who owns it; null: the administrator. */
  ownerId?: string | null;
  dueAt: string;
  /** The school day it belongs to, as YYYY-MM-DD. */
  day: string;
  /** Names the record behind it, so a later check finds the item again instead of opening another. */
  key: string;
}

export const isOpen = (data: Data) => OPEN_STATUSES.includes(String(data.status));
export const historyOf = (data: Data): HistoryLine[] =>
  Array.isArray(data.history) ? (data.history as HistoryLine[]) : [];
export const iso = (ms: number) => new Date(ms).toISOString();

/** The school's items; open ones only when asked. */
export function itemsOf(storage: Storage, schoolId: string, onlyOpen = false): StoredRecord[] {
  return live(storage, OPS_ITEMS, schoolId).filter((r) => !onlyOpen || isOpen(r.data));
}

/** The open item with this key, if any. */
export function openItemByKey(storage: Storage, schoolId: string, key: string): StoredRecord | null {
  return itemsOf(storage, schoolId, true).find((r) => r.data.key === key) ?? null;
}

export function saveItem(storage: Storage, schoolId: string, data: Data, id?: string): StoredRecord {
  return storage.saveDocument(OPS_ITEMS, id ?? String(data.id ?? newId()), schoolId, data);
}

export function withHistory(data: Data, line: HistoryLine): Data {
  return { ...data, history: [...historyOf(data), line] };
}

/** Opens an item (OPEN, with its owner, at level 0); answers the stored record. */
export function openItem(storage: Storage, schoolId: string, item: NewItem, nowMs: number): StoredRecord {
  const kind = effectiveKind(settingsOf(storage, schoolId), item.kind);
  const data: Data = {
    kind: item.kind,
    target: item.target,
    group: kind.group,
    title: item.title,
    detail: item.detail ?? null,
    count: item.count ?? 1,
    subjectLabel: item.subjectLabel ?? null,
    day: item.day,
    key: item.key,
    ownerId: item.ownerId ?? null,
    ownerSetByHand: false,
    dueAt: item.dueAt,
    dueSetByHand: false,
    status: 'OPEN',
    escalationLevel: 0,
    overdueNoted: false,
    firstDetectedAt: iso(nowMs),
    resolvedAt: null,
    resolvedHow: null,
    closedByName: null,
    history: [{ at: iso(nowMs), action: 'OPENED', byName: null, text: kind.about }],
  };
  return saveItem(storage, schoolId, data);
}

/** Closes an item; `how` is BY_HAND, FIXED or EXPIRED. */
export function closeItem(
  data: Data,
  close: { status: string; how: string; byName: string | null; action: string; text: string | null; nowMs: number },
): Data {
  return withHistory(
    {
      ...data,
      status: close.status,
      resolvedAt: iso(close.nowMs),
      resolvedHow: close.how,
      closedByName: close.byName,
    },
    { at: iso(close.nowMs), action: close.action, byName: close.byName, text: close.text },
  );
}

export interface Owner {
  id: string;
  name: string;
  isAdmin: boolean;
}

function personName(storage: Storage, schoolId: string, id: string): string | null {
  for (const collection of ['teachers', 'non_teaching_staff']) {
    const record = storage.getRecord(collection, id);
    if (record && !record.deleted && record.schoolId === schoolId) {
      return [record.data.firstName, record.data.lastName].filter((p) => typeof p === 'string' && p).join(' ');
    }
  }
  return null;
}

/** Whether an id names a live staff member of the school. */
export const isStaffMember = (storage: Storage, schoolId: string, id: string) =>
  personName(storage, schoolId, id) !== null;

export function ownerOf(storage: Storage, schoolId: string, data: Data): Owner {
  const id = typeof data.ownerId === 'string' ? data.ownerId : null;
  const name = id ? personName(storage, schoolId, id) : null;
  return id && name !== null ? { id, name, isAdmin: false } : { id: schoolId, name: ADMIN_LABEL, isAdmin: true };
}

/** When the item passes to the next in line and to the administrator, from its deadline. */
function escalationTimes(settings: OpsSettings, data: Data) {
  const kind = effectiveKind(settings, String(data.kind));
  const due = Date.parse(String(data.dueAt));
  const next = due + waitMs(kind, kind.escalateAfter);
  return { kind, next, admin: next + waitMs(kind, kind.adminAfter) };
}

/** The steps an item takes if no one deals with it; the administrator's own items have only the first. */
export function escalationPath(storage: Storage, schoolId: string, settings: OpsSettings, data: Data) {
  const owner = ownerOf(storage, schoolId, data);
  const { kind, next, admin } = escalationTimes(settings, data);
  const level = Number(data.escalationLevel ?? 0);
  const steps = [{ level: 0, label: owner.name, at: String(data.firstDetectedAt), reached: true }];
  if (owner.isAdmin) return steps;
  if (kind.nextInLine) steps.push({ level: 1, label: kind.nextInLine, at: iso(next), reached: level >= 1 });
  steps.push({ level: 2, label: ADMIN_LABEL, at: iso(admin), reached: level >= 2 });
  return steps;
}

/** The level an item has reached by `nowMs`, from its deadline and its kind's waits. */
export function levelAt(storage: Storage, schoolId: string, settings: OpsSettings, data: Data, nowMs: number): number {
  const path = escalationPath(storage, schoolId, settings, data);
  let level = 0;
  for (const step of path) if (step.level > 0 && Date.parse(step.at) <= nowMs) level = step.level;
  return level;
}

/**
 * What time has done to the school's open items by `nowMs`: an item of a day now over expires, one
 * past its deadline is noted overdue once, and one past its waits is passed on. Saves what changed.
 */
export function advanceItems(storage: Storage, schoolId: string, nowMs: number): void {
  const settings = settingsOf(storage, schoolId);
  const today = localMoment(nowMs, schoolTimeZone(storage, schoolId)).dateKey;
  storage.transaction(() => {
    for (const record of itemsOf(storage, schoolId, true)) {
      let data = record.data;
      if (String(data.day) < today) {
        data = closeItem(data, {
          status: 'EXPIRED',
          how: 'EXPIRED',
          byName: null,
          action: 'EXPIRED',
          text: 'Its day ended before it was dealt with.',
          nowMs,
        });
      } else {
        if (Date.parse(String(data.dueAt)) < nowMs && data.overdueNoted !== true) {
          data = withHistory(
            { ...data, overdueNoted: true },
            { at: iso(nowMs), action: 'OVERDUE', byName: null, text: 'The deadline passed.' },
          );
        }
        const level = levelAt(storage, schoolId, settings, data, nowMs);
        if (level > Number(data.escalationLevel ?? 0)) {
          const step = escalationPath(storage, schoolId, settings, data).find((s) => s.level === level);
          data = withHistory(
            { ...data, escalationLevel: level },
            { at: iso(nowMs), action: 'ESCALATED', byName: null, text: `Passed to ${step?.label ?? ADMIN_LABEL}.` },
          );
        }
      }
      if (data !== record.data) saveItem(storage, schoolId, data, record.id);
    }
  });
}

/** One item as every operation answers it. */
export function itemAnswer(storage: Storage, record: StoredRecord, nowMs: number): Data {
  const schoolId = record.schoolId!;
  const d = record.data;
  const settings = settingsOf(storage, schoolId);
  const kind = effectiveKind(settings, String(d.kind));
  const target = (d.target ?? {}) as { kind?: string; id?: string | null };
  return {
    id: record.id,
    kind: d.kind,
    kindLabel: kind.label,
    group: d.group ?? kind.group,
    title: d.title,
    detail: d.detail ?? null,
    count: d.count ?? 1,
    subjectLabel: d.subjectLabel ?? null,
    target: { kind: target.kind ?? String(d.kind), id: target.id ?? null },
    day: d.day,
    owner: ownerOf(storage, schoolId, d),
    ownerSetByHand: d.ownerSetByHand === true,
    dueAt: d.dueAt,
    dueSetByHand: d.dueSetByHand === true,
    overdue: isOpen(d) && Date.parse(String(d.dueAt)) < nowMs,
    status: d.status,
    escalationLevel: Number(d.escalationLevel ?? 0),
    escalationPath: escalationPath(storage, schoolId, settings, d),
    fixedWhen: kind.fixedWhen,
    canMarkDone: kind.canMarkDone,
    firstDetectedAt: d.firstDetectedAt,
    resolvedAt: d.resolvedAt ?? null,
    resolvedHow: d.resolvedHow ?? null,
    closedByName: d.closedByName ?? null,
    history: historyOf(d),
  };
}
