/**
 * The changes people make to a Control Room item by hand. An owner may add notes, start and (where
 * the kind allows) finish their own items; only the administrator gives an item to someone else,
 * moves its deadline, closes it unfixed or reopens it. Each change leaves a history line.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { liveRecord, schoolNow, schoolTimeZone } from '../../shared/schoolDay.js';
import { settleItems } from './detection.js';
import { effectiveKind, settingsOf } from './opsKinds.js';
import {
  ADMIN_LABEL,
  closeItem,
  iso,
  isOpen,
  isStaffMember,
  itemAnswer,
  levelAt,
  OPS_ITEMS,
  ownerOf,
  saveItem,
  withHistory,
} from './opsItems.js';

type Data = Record<string, unknown>;

const MAX_NOTE = 1000;

/** Who the caller is, as a name for history lines. */
function callerName(ctx: Context, identity: Identity): string {
  if (identity.role === 'admin') return ADMIN_LABEL;
  return ownerOf(ctx.services.storage, identity.schoolId, { ownerId: identity.userId }).name;
}

/** The item, brought up to date with the clock; NOT_FOUND for none of the caller's school. */
function loadItem(ctx: Context, identity: Identity, id: string): StoredRecord {
  const { storage } = ctx.services;
  settleItems(storage, identity.schoolId, schoolNow(ctx.services));
  const record = liveRecord(storage, OPS_ITEMS, identity.schoolId, id);
  if (!record) throw notFound('There is no such Control Room item.');
  return record;
}

/** The item for a change by its owner or the administrator; closed items take no change. */
function changeable(ctx: Context, id: string): { identity: Identity; record: StoredRecord } {
  const identity = requireIdentity(ctx);
  const record = loadItem(ctx, identity, id);
  const mine = identity.role !== 'admin' && record.data.ownerId === identity.userId;
  if (identity.role !== 'admin' && !mine)
    throw forbidden('Only the owner of this item or the administrator may change it.');
  if (!isOpen(record.data)) throw badInput('This item is closed.');
  return { identity, record };
}

function answer(ctx: Context, record: StoredRecord) {
  return itemAnswer(ctx.services.storage, record, schoolNow(ctx.services));
}

const trimmed = (text: unknown) => (typeof text === 'string' ? text.trim().slice(0, MAX_NOTE) : '');

interface UpdateInput {
  ownerId?: string | null;
  toAdmin?: boolean | null;
  dueAt?: string | null;
  inProgress?: boolean | null;
}

/** An owner's or deadline's change also moves the item back to the level its new path reaches now. */
function relevel(ctx: Context, schoolId: string, data: Data): Data {
  const { storage } = ctx.services;
  const nowMs = schoolNow(ctx.services);
  const level = levelAt(storage, schoolId, settingsOf(storage, schoolId), data, nowMs);
  return { ...data, escalationLevel: level, overdueNoted: Date.parse(String(data.dueAt)) < nowMs };
}

function statusChange(data: Data, inProgress: boolean, byName: string, nowMs: number): Data {
  return withHistory(
    { ...data, status: inProgress ? 'IN_PROGRESS' : 'OPEN' },
    { at: iso(nowMs), action: 'STARTED', byName, text: inProgress ? 'In progress' : 'Not started' },
  );
}

export function updateOpsItem(_: unknown, args: { id: string; input: UpdateInput }, ctx: Context) {
  const { identity, record } = changeable(ctx, args.id);
  const { storage } = ctx.services;
  const input = args.input ?? {};
  const given = (['ownerId', 'toAdmin', 'dueAt', 'inProgress'] as const).filter((k) => input[k] != null);
  if (given.length !== 1) throw badInput('Change one thing at a time: the owner, the deadline or the status.');
  const nowMs = schoolNow(ctx.services);
  const byName = callerName(ctx, identity);
  const at = iso(nowMs);
  let data = record.data;
  if (given[0] === 'inProgress') {
    data = statusChange(data, input.inProgress === true, byName, nowMs);
  } else {
    if (identity.role !== 'admin') throw forbidden('Only the administrator gives items to others or moves deadlines.');
    if (given[0] === 'ownerId' || given[0] === 'toAdmin') {
      const ownerId = given[0] === 'toAdmin' ? null : String(input.ownerId);
      if (given[0] === 'toAdmin' && input.toAdmin !== true) throw badInput('toAdmin can only be true.');
      if (ownerId && !isStaffMember(storage, identity.schoolId, ownerId))
        throw notFound('There is no such staff member.');
      const name = ownerOf(storage, identity.schoolId, { ownerId }).name;
      data = withHistory(relevel(ctx, identity.schoolId, { ...data, ownerId, ownerSetByHand: true }), {
        at,
        action: 'OWNER',
        byName,
        text: ownerId ? `Given to ${name}.` : 'Given back to the administrator.',
      });
    } else {
      const due = Date.parse(String(input.dueAt));
      if (Number.isNaN(due)) throw badInput('Give the deadline as a date and time.');
      const zone = schoolTimeZone(storage, identity.schoolId);
      const shown = new Intl.DateTimeFormat('en-GB', { dateStyle: 'medium', timeStyle: 'short', timeZone: zone });
      data = withHistory(relevel(ctx, identity.schoolId, { ...data, dueAt: iso(due), dueSetByHand: true }), {
        at,
        action: 'DEADLINE',
        byName,
        text: `Now due ${shown.format(due)}.`,
      });
    }
  }
  return answer(ctx, saveItem(storage, identity.schoolId, data, record.id));
}

export function addOpsItemNote(
  _: unknown,
  args: { id: string; text: string; inProgress?: boolean | null },
  ctx: Context,
) {
  const { identity, record } = changeable(ctx, args.id);
  const text = trimmed(args.text);
  if (text.length < 2) throw badInput('Write a note of at least 2 letters.');
  const nowMs = schoolNow(ctx.services);
  const byName = callerName(ctx, identity);
  let data = withHistory(record.data, { at: iso(nowMs), action: 'NOTE', byName, text });
  if (args.inProgress != null) data = statusChange(data, args.inProgress, byName, nowMs);
  return answer(ctx, saveItem(ctx.services.storage, identity.schoolId, data, record.id));
}

export function resolveOpsItem(_: unknown, args: { id: string; note?: string | null }, ctx: Context) {
  const { identity, record } = changeable(ctx, args.id);
  const kind = effectiveKind(settingsOf(ctx.services.storage, identity.schoolId), String(record.data.kind));
  if (!kind.canMarkDone) throw badInput(`This item cannot be marked done by hand. ${kind.fixedWhen}`);
  const byName = callerName(ctx, identity);
  const data = closeItem(record.data, {
    status: 'RESOLVED',
    how: 'BY_HAND',
    byName,
    action: 'RESOLVED',
    text: trimmed(args.note) || 'Marked done.',
    nowMs: schoolNow(ctx.services),
  });
  return answer(ctx, saveItem(ctx.services.storage, identity.schoolId, data, record.id));
}

export function dismissOpsItem(_: unknown, args: { id: string; note: string }, ctx: Context) {
  requireIdentity(ctx, ['admin']);
  const { identity, record } = changeable(ctx, args.id);
  const note = trimmed(args.note);
  if (note.length < 3) throw badInput('Give the reason for closing it unfixed (at least 3 letters).');
  const data = closeItem(record.data, {
    status: 'DISMISSED',
    how: 'BY_HAND',
    byName: ADMIN_LABEL,
    action: 'DISMISSED',
    text: note,
    nowMs: schoolNow(ctx.services),
  });
  return answer(ctx, saveItem(ctx.services.storage, identity.schoolId, data, record.id));
}

export function reopenOpsItem(_: unknown, args: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const record = loadItem(ctx, identity, args.id);
  const d = record.data;
  const byHand = d.status === 'DISMISSED' || (d.status === 'RESOLVED' && d.resolvedHow === 'BY_HAND');
  if (!byHand) throw badInput('Only an item closed by hand can be reopened.');
  const nowMs = schoolNow(ctx.services);
  const reopened = withHistory(
    relevel(ctx, identity.schoolId, {
      ...d,
      status: 'OPEN',
      resolvedAt: null,
      resolvedHow: null,
      closedByName: null,
    }),
    { at: iso(nowMs), action: 'REOPENED', byName: ADMIN_LABEL, text: null },
  );
  return answer(ctx, saveItem(ctx.services.storage, identity.schoolId, reopened, record.id));
}
