/**
 * The test control's item: any kind and target, opened as the server's own check would, so that a
 * journey can drive an item's life without waiting for a real problem.
 */
import type { Storage } from '../../storage/db.js';
import { localMoment, schoolTimeZone } from '../../shared/schoolDay.js';
import { openItem } from './opsItems.js';

const ID = /^[A-Za-z0-9_-]{1,64}$/;
const KIND = /^[A-Z][A-Z_]{0,39}$/;

/** Opens the item a test asks for; answers its id, or an error text for a body it cannot use. */
export function openTestItem(storage: Storage, body: unknown, nowMs: number): { id: string } | { error: string } {
  const b = (body ?? {}) as Record<string, unknown>;
  const target = (b.target ?? {}) as Record<string, unknown>;
  const schoolId = typeof b.schoolId === 'string' && ID.test(b.schoolId) ? b.schoolId : null;
  if (!schoolId || !storage.getRecord('schools', schoolId)) return { error: 'Name a school by schoolId.' };
  if (typeof b.kind !== 'string' || !KIND.test(b.kind)) return { error: 'kind must be an upper-case key.' };
  const targetKind = typeof target.kind === 'string' && KIND.test(target.kind) ? target.kind : b.kind;
  const targetId = typeof target.id === 'string' && ID.test(target.id) ? target.id : null;
  const ownerId = typeof b.ownerId === 'string' && ID.test(b.ownerId) ? b.ownerId : null;
  const dueMs = typeof b.dueAt === 'string' ? Date.parse(b.dueAt) : nowMs + 3_600_000;
  if (Number.isNaN(dueMs)) return { error: 'dueAt must be a date and time.' };
  const day = localMoment(nowMs, schoolTimeZone(storage, schoolId)).dateKey;
  const title = typeof b.title === 'string' && b.title.trim() ? b.title.trim().slice(0, 200) : `${b.kind} item`;
  const record = openItem(
    storage,
    schoolId,
    {
      kind: b.kind,
      target: { kind: targetKind, id: targetId },
      title,
      detail: typeof b.detail === 'string' ? b.detail.slice(0, 500) : null,
      ownerId,
      dueAt: new Date(dueMs).toISOString(),
      day,
      key: `TEST:${String(nowMs)}:${title}`,
    },
    nowMs,
  );
  return { id: record.id };
}
