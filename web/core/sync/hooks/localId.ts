/**
 * A temporary id for a record made on this computer. The random part keeps
 * two records made within the same millisecond apart; the sync replaces the
 * id with the server's after the first push.
 */
export function newLocalId(now: number = Date.now()): string {
  return `local_${now}_${globalThis.crypto.randomUUID().slice(0, 8)}`;
}
