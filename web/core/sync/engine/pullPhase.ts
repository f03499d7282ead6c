/**
 * Second half of a store step: pull the server's changes page by page from the store's mark,
 * write what the merge rule accepts, remove stale records, and save the new mark.
 *
 * Only a pull that reached its last page saves the mark and cleans up: a pull cut short has not
 * seen every record, so "not seen" would not mean "gone". At the page cap the cursor is kept and
 * the next run resumes from it.
 *
 * The next page is asked for as soon as the page before has come, before that one is mapped,
 * sealed and written: the server works out its answer while the local side works, instead of the
 * two taking turns. Writes still land one page after the other, in order, and a pull that stops
 * waits for the page in hand to be written first; an answer asked for ahead is then dropped.
 */
import { isLockError } from '@/core/data/errors';
import type { SyncStepFacts } from '@/core/data/syncReadFacts';
import { hasServerOnlyFields, stripServerOnlyFields, type DataRecord } from '@/core/data/mapping/rowMapping';
import type { SyncChangesPage, SyncConfig, SyncInput, SyncItem } from '../wire';
import { PULL_CREATION_FIELD } from '../documents/documentBuilders';
import { isRecentlySaved, mergeStrategyOf, missingRequiredFields, shouldAcceptServerItem } from './mergeRules';
import type { AskedPage } from './pullBundle';
import { pullPageLimit } from './pullPageSize';
import { readMetaMany, writeMeta, type StoreStepContext } from './storeStepContext';
import { adopt, createdHere, hasId, ownTemporaryIds } from './pullAdoption';
import { removeStaleRecords, writePage } from './pullWrites';

/** Pages one pull run takes before it saves a resume point: 400,000 items at the default page size. */
export const MAX_PULL_PAGES = 2000;

export const pullMarkKey = (store: string) => `lastSync_${store}`;
export const pullResumeKey = (store: string) => `pullResume_${store}`;

interface ResumePoint {
  cursor: string;
  since: string | null;
  lastSync: string | null;
}

export interface PullOutcome {
  pulled: number;
  pages: number;
  wentOffline: boolean;
  /** Stores whose rows or queued changes referred to a record the pull moved to its server id. */
  followUpStores: Set<string>;
  /** The new pull mark (and the resume point done with) once the pull reached its end; the caller saves them. */
  marks: Record<string, string | null>;
}

const isTombstone = (item: SyncItem) => item._deleted === true || item._deleted === 1;

/**
 * The pulled record as stored, in at most one copy: without the temporary id it was created under
 * (the server's note to us), and without the fields never stored, which the write would otherwise
 * leave out by copying every record of the page a second time.
 */
function storedForm(item: SyncItem): DataRecord {
  if (!Object.hasOwn(item, PULL_CREATION_FIELD) && !hasServerOnlyFields(item)) return item;
  return stripServerOnlyFields(item, PULL_CREATION_FIELD);
}

/**
 * What the rest of the pull weighs a stored record by, as `getMergeFacts` reads it: the whole
 * record kept until the last page would hold every record of a first sync in memory at once.
 */
function mergeFacts(record: DataRecord): DataRecord {
  const facts: DataRecord = { id: record.id, isDirty: 0, updatedAt: record.updatedAt };
  if (record.version !== undefined) facts.version = record.version;
  return facts;
}

function parseResumePoint(text: string | null): ResumePoint | null {
  if (!text) return null;
  try {
    const point = JSON.parse(text) as ResumePoint;
    return typeof point.cursor === 'string' ? point : null;
  } catch {
    return null;
  }
}

async function saveMeta(ctx: StoreStepContext, key: string, value: string | null): Promise<void> {
  try {
    await writeMeta(ctx.db, key, value);
  } catch (error) {
    if (isLockError(error)) throw error;
    console.warn('[SyncEngine] _saveLastSync failed:', error);
  }
}

/** The `SyncInput` of one page of a store's pull. */
export function pullInput(
  ctx: Pick<StoreStepContext, 'auth' | 'pullPageSize' | 'db'>,
  store: string,
  since: string | null,
  cursor: string | null,
): SyncInput {
  return {
    storeName: store,
    since,
    cursor,
    limit: pullPageLimit(ctx.pullPageSize, ctx.db.encryptedStores.has(store)),
    auth: { id: ctx.auth.id, type: ctx.auth.type },
  };
}

/**
 * Pulls the store. `facts`, when the step read them just before and nothing since could have moved
 * them (the store had no change to send), stand in for the pull's own reads of the mark, of the
 * rows under temporary ids and of the records with unsent changes. `takeAhead` hands over the first
 * page asked for earlier in the run; it is taken only with such facts, as the pull begins, and used
 * only when it was asked from the mark read now.
 */
export async function pullPhase(
  ctx: StoreStepContext,
  config: SyncConfig,
  facts: SyncStepFacts | null = null,
  takeAhead?: () => AskedPage | undefined,
): Promise<PullOutcome> {
  const { db, emit } = ctx;
  const store = config.storeName;
  const strategy = mergeStrategyOf(store);

  // The mark and the resume point in one read.
  const marks =
    facts?.meta ??
    (await readMetaMany(db, [pullMarkKey(store), pullResumeKey(store)]).catch((error: unknown) => {
      if (isLockError(error)) throw error;
      return {} as Record<string, string | null>;
    }));
  const since = marks[pullMarkKey(store)] ?? null;
  const storedResume = parseResumePoint(marks[pullResumeKey(store)] ?? null);
  // A mark reset since then (a scope change, a key rotation) asks for a fresh pull instead.
  const resume = storedResume?.since === since ? storedResume : null;

  // A full pull weighs every local row against what it sees (what it does not see has gone); a
  // catch-up starts from the records made here and reads the others as its pages name them, so
  // a pull that brings nothing new costs little however large the store.
  const everyRow = since === null && !resume;
  const local = new Map<string, DataRecord>();
  try {
    if (everyRow || facts?.temporaryRows !== false) {
      const rows = await db.getMergeFacts(store, everyRow ? undefined : { temporary: true });
      for (const record of rows) local.set(String(record.id), record);
    }
  } catch (error) {
    if (isLockError(error)) throw error;
    console.warn(`[SyncEngine] reading the local rows of "${store}" failed:`, error);
    return { pulled: 0, pages: 0, wentOffline: false, followUpStores: new Set(), marks: {} };
  }
  // Ids read for a page and found absent here, so a later page does not ask again.
  const absent = new Set<string>();
  const readFactsOf = async (items: SyncItem[]): Promise<void> => {
    if (everyRow) return;
    const ids = [...new Set(items.filter((item) => item && hasId(item)).map((item) => String(item.id)))].filter(
      (id) => !local.has(id) && !absent.has(id),
    );
    if (ids.length === 0) return;
    for (const record of await db.getMergeFacts(store, { ids })) local.set(String(record.id), record);
    for (const id of ids) if (!local.has(id)) absent.add(id);
  };
  const own = await ownTemporaryIds(ctx, store, local, facts?.openChanges !== 0);
  const followUpStores = new Set<string>();
  // Records moved to their server id whose local values stay: the user changed them since.
  const keepLocal = new Set<string>();
  let cursor: string | null = resume?.cursor ?? null;
  let timeToSave: string | null = resume?.lastSync ?? null;

  const seen = new Set<string>();
  // The write of the page before, running while this page is mapped and sealed.
  let writing: Promise<void> = Promise.resolve();
  let pages = 0;
  let total = 0;
  let stoppedEarly = false;
  let reachedEnd = false;
  let refusedRows = 0;

  const ask = (from: string | null): Promise<Partial<SyncChangesPage>> => {
    const input = pullInput(ctx, store, since, from);
    ctx.pullSent?.(store);
    const answer = ctx.client
      .query<Record<string, SyncChangesPage | null>>({
        query: config.syncQuery,
        variables: { input },
        fetchPolicy: 'no-cache',
      })
      .then((result) => result.data?.[config.syncName] ?? {});
    // Taken up only after the page before is handed over; a failure waits there until then.
    answer.catch(() => {});
    return answer;
  };
  let next: Promise<Partial<SyncChangesPage>>;
  const ahead = facts && !resume ? takeAhead?.() : undefined;
  if (ahead && ahead.since === since) {
    ctx.pullSent?.(store);
    // A page that did not come with the others is asked for alone, so its failure is met as ever.
    next = ahead.page.then((page) => page ?? ask(null));
    next.catch(() => {});
  } else {
    next = ask(cursor);
  }

  try {
    for (;;) {
      const page = await next;
      // Whether the pull goes on is decided as each page comes, since the page after is asked for
      // then. A stop since a page was asked for ahead drops that page: after a sign-out nothing
      // more is written. Going offline keeps it, as it came.
      const offline = !ctx.isOnline();
      const stopped = ctx.isStopped();
      if (stopped && pages > 0) {
        console.warn(`[SyncEngine] "${store}" — stop() called during paginated pull, stopping at page ${pages}`);
        stoppedEarly = true;
        break;
      }
      const items: SyncItem[] = Array.isArray(page.items) ? page.items : [];
      const hasMore = page.hasMore === true;
      const nextCursor = page.cursor ?? null;
      timeToSave = page.lastSync ?? timeToSave ?? new Date().toISOString();
      // At most three pages in hand: the one being stored, this one, and the one asked for here.
      if (!offline && !stopped && hasMore && nextCursor && pages + 1 < MAX_PULL_PAGES) next = ask(nextCursor);

      await readFactsOf(items);
      const adopting = items.filter((item) => createdHere(item, own));
      if (adopting.length > 0) {
        // The moves must land after the page before, and before this page is weighed and written.
        await writing;
        for (const item of adopting) {
          await adopt(ctx, store, item, own, local, keepLocal, followUpStores);
        }
      }

      const tombstones: string[] = [];
      const accepted: DataRecord[] = [];
      for (const item of items) {
        if (!item || !hasId(item)) {
          console.warn(`[SyncEngine] "${store}" skipping item with no id:`, item);
          continue;
        }
        const id = String(item.id);
        if (isTombstone(item)) {
          tombstones.push(id);
          local.delete(id);
          seen.add(id);
          continue;
        }
        const missing = missingRequiredFields(store, item);
        if (missing.length > 0) {
          console.warn(`[SyncEngine] "${store}" skipping item ${id} — missing required fields: ${missing.join(', ')}`);
          continue;
        }
        seen.add(id);
        // Changed here since: the local values stay. (A record deleted here and not yet answered is
        // left out as its page is written, see writePage.)
        if (keepLocal.has(id)) continue;
        const current = local.get(id);
        const record = storedForm(item);
        const recent = current !== undefined && isRecentlySaved(store, id, record.updatedAt);
        if (!recent && shouldAcceptServerItem({ local: current, serverItem: record, mergeStrategy: strategy })) {
          accepted.push(record);
          local.set(id, mergeFacts(record));
        }
      }

      pages += 1;
      total += items.length;
      cursor = nextCursor;
      const progress = { store, page: pages, pulled: items.length, total, hasMore };
      // This page is mapped and sealed while the one before is still being stored, and is sent
      // after it: the local side's two halves overlap instead of taking turns.
      const previous = writing;
      writing = writePage(ctx, store, tombstones, accepted, previous).then((refused) => {
        refusedRows += refused;
        emit('syncPage', progress);
      });
      // Awaited before the page after is taken up or the pull ends; until then a failure waits there.
      writing.catch(() => {});
      await previous;

      if (offline) {
        console.warn(`[SyncEngine] "${store}" — went offline during paginated pull, stopping at page ${pages}`);
        stoppedEarly = true;
        break;
      }
      if (stopped) {
        console.warn(`[SyncEngine] "${store}" — stop() called during paginated pull, stopping at page ${pages}`);
        stoppedEarly = true;
        break;
      }
      if (!hasMore) {
        reachedEnd = true;
        break;
      }
      if (!cursor) {
        console.warn(`[SyncEngine] "${store}" server returned hasMore=true but no cursor — stopping`);
        stoppedEarly = true;
        break;
      }
      if (pages >= MAX_PULL_PAGES) {
        await writing;
        console.warn(`[SyncEngine] "${store}" — ${MAX_PULL_PAGES} pages pulled; the next sync resumes from here`);
        await saveMeta(
          ctx,
          pullResumeKey(store),
          JSON.stringify({ cursor, since, lastSync: timeToSave } satisfies ResumePoint),
        );
        stoppedEarly = true;
        break;
      }
    }
  } catch (error) {
    // A page that failed to come still lets the one before finish writing before the pull gives up.
    await writing.catch(() => {});
    throw error;
  }

  await writing;
  const newMarks: Record<string, string | null> = {};
  if (reachedEnd) {
    // A resumed pull has not seen the pages of the earlier run, so it cannot judge staleness.
    if (!resume) await removeStaleRecords(ctx, store, local, seen, since === null);
    if (refusedRows > 0) {
      // The mark stays where it was, so the records left out come again with the next pull.
      console.warn(`[SyncEngine] "${store}": ${refusedRows} record(s) left out; the next pull asks for them again`);
    } else {
      // Saved with the store's success stamp, in one write.
      newMarks[pullMarkKey(store)] = timeToSave;
      if (resume) newMarks[pullResumeKey(store)] = null;
    }
  }
  return { pulled: total, pages, wentOffline: stoppedEarly, followUpStores, marks: newMarks };
}
