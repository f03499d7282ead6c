/**
 * Opening a database: load it over the bridge, set a damaged file aside and start afresh from what
 * could be read, bring the schema up to date, read the key version and put back changes an
 * interrupted run left half-sent.
 */
import { connectionStringOf } from './databaseName';
import type { DatabaseState } from './databaseState';
import { databaseDamage, restoreSalvage, salvage, type Salvage } from './damagedDatabase';
import { errorText } from './errors';
import { requeueUnmovedCreations } from './replaceTempId';
import type { SqlHandle } from './sqlBridge';
import { forgetColumns } from './tableColumns';

/**
 * The upgrade every open runs and the product's schema script, loaded with the first open: some
 * 120 KB of statements and fixes that the sign-in page never needs, so they stay out of the script
 * the window starts with.
 */
async function schemaUpgrade() {
  const [{ upgradeDatabase }, { schemaScript }] = await Promise.all([
    import('./schema/upgradeDatabase'),
    import('./schema/schemaScript'),
  ]);
  return { upgradeDatabase, schemaScript };
}

/** Opens `dbName` into `state` and brings it up to date; resolves to the open handle. */
export async function openDatabase(
  state: DatabaseState,
  dbName: string,
  encryptedStores: readonly string[],
): Promise<SqlHandle> {
  state.encrypted = new Set(encryptedStores);
  const connection = connectionStringOf(dbName);
  // The shell's template holds the product's schema: a service built on another script builds its own.
  const fromTemplate = state.script === null;
  let handle = await state.load(connection, { fromTemplate });
  state.damage = null;
  // A damaged file is found before anything is written to it, and is never written to: it is
  // set aside whole, and the name starts afresh from what could be read and from the server.
  const damage = await databaseDamage(handle);
  let saved: Salvage | null = null;
  let setAsideAs = '';
  if (damage !== null) {
    console.error(`[DB] ${dbName} is damaged (${damage}); setting it aside and starting afresh`);
    saved = await salvage(handle);
    setAsideAs = await state.setAside(connection);
    forgetColumns(handle);
    handle = await state.load(connection, { fromTemplate });
  }
  state.handle = handle;
  state.forgetCatalogue();
  state.readCache.clear();
  const { upgradeDatabase, schemaScript } = await schemaUpgrade();
  await upgradeDatabase(handle, dbName, state.script ?? schemaScript);
  if (saved) {
    let recoveredChanges = 0;
    try {
      recoveredChanges = await restoreSalvage(handle, saved);
    } catch (error) {
      console.warn('[DB] damaged database: the changes read from it could not be queued again:', errorText(error));
    }
    state.damage = { setAsideAs, recoveredChanges, detail: damage ?? '' };
  }
  state.keyVersion = await readKeyVersion(handle);
  // The upgrade and the fixes may have rebuilt tables whose columns were read meanwhile.
  forgetColumns(handle);
  try {
    await resetStuckSyncing(handle);
  } catch (error) {
    console.warn('[DB] resetting interrupted changes failed:', errorText(error));
  }
  return handle;
}

/** Puts changes left "syncing" by an interrupted run back in the queue; returns how many. */
export async function resetStuckSyncing(handle: SqlHandle): Promise<number> {
  const { rowsAffected } = await handle.execute("UPDATE sync_log SET status = 'pending' WHERE status = 'syncing'");
  if (rowsAffected > 0) {
    console.info(`[DB] resetStuckSyncing: ${rowsAffected} interrupted change(s) back in the queue`);
  }
  return rowsAffected + (await requeueUnmovedCreations(handle));
}

async function readKeyVersion(handle: SqlHandle): Promise<number> {
  const rows = await handle.select<{ value: string | null }>("SELECT value FROM _meta WHERE key = 'kek_version'");
  const version = rows.length > 0 ? Number.parseInt(String(rows[0].value), 10) : NaN;
  return Number.isInteger(version) && version > 0 ? version : 1;
}
