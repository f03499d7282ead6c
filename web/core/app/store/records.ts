/** A record as the server sent it: camelCase fields, text ids. */
export type ServerRecord = Record<string, unknown> & { id?: string };

/** Replaces the record with the same id, or appends it when none has that id. */
export function upsertById<T extends ServerRecord>(list: T[], record: T): T[] {
  const index = list.findIndex((item) => item.id === record.id);
  if (index === -1) return [...list, record];
  const next = list.slice();
  next[index] = record;
  return next;
}

/** The list without the records that carry this id. */
export function withoutId<T extends ServerRecord>(list: T[], id: string): T[] {
  return list.filter((item) => item.id !== id);
}
