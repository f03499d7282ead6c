/**
 * SQL that reads a reference out of a record's JSON the way the server's code reads it: records
 * keep references as the page sent them (`classId`, `class: "…"` or `class: {id}`), and the id is
 * the one `refOf` in the features answers, so a filter in SQL and a check in code agree on every
 * record, odd shapes included.
 */

/** A reference name as the server's own code writes it; never a caller's text. */
const REFERENCE_NAME = /^[A-Za-z][A-Za-z0-9_]{0,63}$/;

/** The id a JSON value at `path` holds as a reference: the text itself, or the object's `id` (or `_id`) text. */
function referenceIdAt(path: string): string {
  const text = (at: string) => `json_type(data, '${at}') = 'text' THEN json_extract(data, '${at}')`;
  return (
    `CASE json_type(data, '${path}') WHEN 'text' THEN json_extract(data, '${path}') ` +
    `WHEN 'object' THEN CASE WHEN ${text(`${path}.id`)} WHEN ${text(`${path}._id`)} END END`
  );
}

/**
 * The SQL expression for the id a record's `data` holds for the reference `name`: its `<name>Id`
 * when that holds one, else its `<name>`; NULL when neither does.
 * Throws for a name that is not a plain identifier (the name is part of the SQL text, so only the
 * server's own fixed names may reach it).
 */
export function referenceSql(name: string): string {
  if (!REFERENCE_NAME.test(name)) throw new Error(`"${name.slice(0, 64)}" is not a reference name`);
  return `coalesce(${referenceIdAt(`$.${name}Id`)}, ${referenceIdAt(`$.${name}`)})`;
}

/**
 * The SQL expression for the id `refId(data.<name> ?? data.<fallback>)` answers: the reference `name`
 * when the record holds anything there (a value that is no reference reads as none), else
 * `fallback`; NULL when neither holds one. Only the server's own fixed names may reach it.
 */
export function heldReferenceSql(name: string, fallback: string): string {
  for (const field of [name, fallback]) {
    if (!REFERENCE_NAME.test(field)) throw new Error(`"${field.slice(0, 64)}" is not a reference name`);
  }
  return (
    `CASE WHEN coalesce(json_type(data, '$.${name}'), 'null') = 'null' THEN ${referenceIdAt(`$.${fallback}`)} ` +
    `ELSE ${referenceIdAt(`$.${name}`)} END`
  );
}
