/**
 * Which stores each role keeps encrypted, and which columns of their tables
 * are blanked in encrypted rows (the values then live only in `enc_payload`).
 * Read off the store definitions (`stores/storeDefinitions.ts`).
 */
import type { DatabaseRole } from './databaseName';
import { STORE_DEFINITIONS, byStore, byTable } from './stores/storeDefinitions';

const encryptedBy = (role: DatabaseRole): readonly string[] =>
  STORE_DEFINITIONS.filter((d) => d.encrypted?.includes(role)).map((d) => d.name);

export const ADMIN_ENCRYPTED_STORES: readonly string[] = encryptedBy('admin');

export const TEACHER_ENCRYPTED_STORES: readonly string[] = encryptedBy('teacher');

export const STAFF_ENCRYPTED_STORES: readonly string[] = encryptedBy('non-teaching-staff');

export const SENSITIVE_COLUMNS: Readonly<Record<string, readonly string[]>> = byTable((d) => d.sensitive);

/**
 * Views that show sensitive fields of encrypted tables, with the tables their
 * rows come from (tried in this order). Their rows get the decrypted fields
 * laid over them while a key is in memory.
 */
export const VIEW_SOURCE_STORES: Readonly<Record<string, readonly string[]>> = byStore((d) => d.view?.sources);
