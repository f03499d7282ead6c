import { syncRowsOf } from './stores/index.js';

/**
 * The teacher's store table: each row names the entity of the store's pull (`Get<entity>Changes`)
 * and push (`Sync<entity>`) operations, in sync order. Read off the store descriptions
 * (`stores/`): the page generates its teacher sync documents from it and the stand-in school
 * server registers the teacher's pull and push root fields from it, so the two cannot name
 * different operations.
 */

/** [store, pull entity or null, push entity or null, the pull answers whole records]. */
export const TEACHER_SYNC_ROWS: ReadonlyArray<
  readonly [store: string, pull: string | null, push: string | null, whole?: 'whole']
> = syncRowsOf('teacher') as ReadonlyArray<readonly [string, string | null, string | null, 'whole'?]>;
