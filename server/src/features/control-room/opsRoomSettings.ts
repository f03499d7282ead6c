/**
 * The administrator's Control Room settings: on or off, and per item kind whether it is checked
 * and how long each wait lasts (within the kind's bounds; a fixed deadline stays fixed).
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import { effectiveKind, OPS_KINDS, settingsOf, SETTINGS } from './opsKinds.js';

function settingsAnswer(ctx: Context, schoolId: string) {
  const settings = settingsOf(ctx.services.storage, schoolId);
  return {
    enabled: settings.enabled,
    lastRunAt: settings.lastRunAt,
    kinds: OPS_KINDS.map((k) => effectiveKind(settings, k.kind)),
  };
}

export function opsRoomSettings(_: unknown, __: unknown, ctx: Context) {
  return settingsAnswer(ctx, requireIdentity(ctx, ['admin']).schoolId);
}

interface KindInput {
  kind: string;
  enabled?: boolean | null;
  dueAfter?: number | null;
  escalateAfter?: number | null;
  adminAfter?: number | null;
}

export function updateOpsRoomSettings(
  _: unknown,
  args: { enabled?: boolean | null; kinds?: KindInput[] | null },
  ctx: Context,
) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const stored = storage.getRecord(SETTINGS, schoolId)?.data ?? {};
  const kinds = { ...settingsOf(storage, schoolId).kinds };
  for (const input of args.kinds ?? []) {
    const kind = OPS_KINDS.find((k) => k.kind === input.kind);
    if (!kind) throw badInput(`There is no item kind ${String(input.kind).slice(0, 40)}.`);
    const own = { ...kinds[kind.kind] };
    if (input.enabled != null) own.enabled = input.enabled;
    for (const field of ['dueAfter', 'escalateAfter', 'adminAfter'] as const) {
      const value = input[field];
      if (value == null) continue;
      if (field === 'dueAfter' && kind.dueFixed) throw badInput(`${kind.label}: the deadline is fixed.`);
      if (!Number.isInteger(value) || value < 0 || value > kind.maxValue) {
        throw badInput(`${kind.label}: waits are whole numbers from 0 to ${kind.maxValue}.`);
      }
      own[field] = value;
    }
    kinds[kind.kind] = own;
  }
  const enabled = args.enabled ?? stored.enabled === true;
  storage.saveDocument(SETTINGS, schoolId, schoolId, { ...stored, enabled, kinds });
  return settingsAnswer(ctx, schoolId);
}
