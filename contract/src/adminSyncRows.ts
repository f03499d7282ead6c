import { syncRowsOf } from './stores/index.js';

/**
 * The administrator's store table: each row names the entity of the store's pull
 * (`Get<entity>Changes`) and push (`Sync<entity>`) operations, in sync order. Read off the store
 * descriptions (`stores/`): the page generates its administrator sync documents from it and the
 * stand-in school server registers the administrator's pull and push root fields from it, so the
 * two cannot name different operations.
 *
 * A pull is normally answered on the root field `get<entity>Changes`; a pull given as
 * [entity, root field] answers on the root field named there instead.
 */

/** [store, pull entity (or [entity, root field]) or null, push entity or null, the pull answers whole records]. */
export const ADMIN_SYNC_ROWS: ReadonlyArray<
  readonly [
    store: string,
    pull: string | readonly [entity: string, rootField: string] | null,
    push: string | null,
    whole?: 'whole',
  ]
> = syncRowsOf('admin');
