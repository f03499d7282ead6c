import { useEffect } from 'react';
import { DB } from '@/core/data/DB';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { isScopePullStale, teacherScopeKey } from './teacherScope';

/** What the refresh needs of the local database; the page's `DB` unless a test hands in another. */
export interface ScopeDatabase {
  getMeta(key: string): Promise<string | null>;
  setMeta(key: string, value: unknown): Promise<void>;
  resetSyncCursors(stores: readonly string[]): Promise<void>;
  readonly TEACHER_SCOPED_STORES: readonly string[];
}

interface ScopeEngine {
  isOnline(): boolean;
  syncOne(store: string): Promise<boolean>;
}

/**
 * One run: when the teacher's classes or subjects changed, or a day has
 * passed, the teacher-scoped stores are pulled again from the start.
 * Offline, the reset cursors make the next full sync do it.
 */
export async function refreshTeacherScope(
  db: ScopeDatabase,
  engine: ScopeEngine,
  scopeKey: string,
  isCancelled: () => boolean,
  now = Date.now(),
): Promise<void> {
  const [storedKey, pulledAt] = await Promise.all([
    db.getMeta('teacherScopeKey'),
    db.getMeta('teacherScopeFullPullAt'),
  ]);
  const changed = storedKey != null && storedKey !== scopeKey;
  const stale = isScopePullStale(pulledAt, now);
  if (isCancelled()) return;
  await db.setMeta('teacherScopeKey', scopeKey);
  if (!changed && !stale) return;
  await db.resetSyncCursors(db.TEACHER_SCOPED_STORES);
  await db.setMeta('teacherScopeFullPullAt', new Date(now).toISOString());
  if (!engine.isOnline()) return;
  for (const store of db.TEACHER_SCOPED_STORES) {
    try {
      await engine.syncOne(store);
    } catch {
      // One store failing leaves the others to pull; its cursor is reset, so the next sync retries it.
    }
  }
}

/** Run by the teacher frame with the loaded teacher record (null before it loads). */
export function useTeacherScopeRefresh(teacher: Record<string, unknown> | null, db: ScopeDatabase = DB): void {
  const engine = useOptionalSyncEngine();
  const teacherId = teacher?.id == null || teacher.id === '' ? null : String(teacher.id);
  const scopeKey = teacher ? teacherScopeKey(teacher) : null;

  useEffect(() => {
    if (!teacherId || !engine || scopeKey == null) return;
    let cancelled = false;
    refreshTeacherScope(db, engine, scopeKey, () => cancelled).catch((error: unknown) => {
      console.warn('[useTeacherScopeRefresh]', error instanceof Error ? error.message : String(error));
    });
    return () => {
      cancelled = true;
    };
  }, [teacherId, scopeKey, engine, db]);
}
