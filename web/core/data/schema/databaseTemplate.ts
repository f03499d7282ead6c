/**
 * The database a user's new database starts from. Building the schema (hundreds of tables, views,
 * triggers and full-text tables) takes SQLite about a second, which a first sign-in on this
 * computer would otherwise spend while the user watches. The page brings the template up to date
 * once per launch, in idle time; the bridge copies it when a database is made.
 */
import { errorText } from '../errors';
import { closeDatabase, loadDatabase } from '../sqlBridge';
import { schemaScript } from './schemaScript';
import { upgradeDatabase } from './upgradeDatabase';

export const TEMPLATE_DATABASE = 'mirevald-template';

/**
 * Brings the template to the current schema and fixes, then closes it: the bridge copies only a
 * template nobody holds open. A failure is logged and leaves new databases to build their schema.
 */
export async function prepareDatabaseTemplate(script: string = schemaScript): Promise<void> {
  const connection = `sqlite:${TEMPLATE_DATABASE}.db`;
  try {
    const handle = await loadDatabase(connection);
    try {
      await upgradeDatabase(handle, TEMPLATE_DATABASE, script);
    } finally {
      await closeDatabase(connection);
    }
  } catch (error) {
    console.warn('[DB] the database template could not be prepared:', errorText(error));
  }
}
