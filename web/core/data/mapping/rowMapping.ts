/**
 * Records (camelCase fields, embedded references, nested values) to rows
 * (snake_case columns, `_id` references, JSON text, 1/0 flags) and back.
 */
import {
  COLUMN_OVERRIDES,
  FOREIGN_KEY_COLUMNS,
  JSON_COLUMNS,
  RAW_JSON_COLUMNS,
  SERVER_ONLY_FIELDS,
  ownEntry,
} from './mappingTables';

export type DataRecord = Record<string, unknown>;
export type Row = Record<string, unknown>;

/** "classSectionId" -> "class_section_id"; each capital gets its own underscore ("overallGPA" -> "overall_g_p_a"). */
/** Field names seen so far: a bulk write converts the same few dozen names for every record. */
const snakeCases = new Map<string, string>();
const SNAKE_CACHE_LIMIT = 10_000;

export function toSnakeCase(field: string): string {
  let snake = snakeCases.get(field);
  if (snake === undefined) {
    snake = field.replace(/[A-Z]/g, (capital) => `_${capital}`).toLowerCase();
    // Field names come from records: a bounded cache, so odd keys never grow it for good.
    if (snakeCases.size >= SNAKE_CACHE_LIMIT) snakeCases.clear();
    snakeCases.set(field, snake);
  }
  return snake;
}

/** "class_section_id" -> "classSectionId", "_deleted" -> "Deleted"; an underscore before a digit stays. */
export function toCamelCase(column: string): string {
  return column.replace(/_([a-zA-Z])/g, (_, letter: string) => letter.toUpperCase());
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The id an embedded record stands for: its `_id`, else its `id`, as text. */
function referenceId(value: Record<string, unknown>): string | undefined {
  if (value._id !== undefined && value._id !== null) return String(value._id);
  if (value.id !== undefined && value.id !== null) return String(value.id);
  return undefined;
}

function isJsonColumn(table: string, name: string): boolean {
  return ownEntry(JSON_COLUMNS, table)?.has(name) ?? false;
}

function isRawJsonColumn(table: string, name: string): boolean {
  return ownEntry(RAW_JSON_COLUMNS, table)?.has(name) ?? false;
}

function columnOf(table: string, field: string): string {
  const override = ownEntry(COLUMN_OVERRIDES, table);
  const overridden = override ? ownEntry(override, field) : undefined;
  if (overridden) return overridden;
  const snake = toSnakeCase(field);
  return ownEntry(FOREIGN_KEY_COLUMNS, snake) ?? snake;
}

function jsonText(value: unknown): string | null {
  return value === null || value === undefined ? null : JSON.stringify(value);
}

function jsonColumnValue(raw: boolean, value: unknown): string | null {
  if (raw || !Array.isArray(value)) return jsonText(value);
  // Lists of embedded records are kept as lists of their ids.
  return JSON.stringify(value.map((item) => (isPlainObject(item) ? (referenceId(item) ?? item) : item)));
}

/** Where a field of a table's records goes: its column, and whether that holds JSON (kept whole or as ids). */
interface FieldPlan {
  column: string;
  json: boolean;
  raw: boolean;
}

/** Plans per table and field: a bulk write maps the same few dozen fields for every record. */
const fieldPlans = new Map<string, Map<string, FieldPlan>>();

function planOf(table: string, field: string): FieldPlan {
  let plans = fieldPlans.get(table);
  if (!plans) fieldPlans.set(table, (plans = new Map()));
  let plan = plans.get(field);
  if (plan === undefined) {
    const column = columnOf(table, field);
    const snake = toSnakeCase(field);
    plan = {
      column,
      json: isJsonColumn(table, column) || isJsonColumn(table, snake),
      raw: isRawJsonColumn(table, column) || isRawJsonColumn(table, snake),
    };
    // Field names come from records: bounded, as the snake_case cache is.
    if (plans.size >= SNAKE_CACHE_LIMIT) plans.clear();
    plans.set(field, plan);
  }
  return plan;
}

function putField(table: string, row: Row, field: string, value: unknown): void {
  const plan = planOf(table, field);
  if (plan.json) {
    row[plan.column] = jsonColumnValue(plan.raw, value);
  } else if (isPlainObject(value)) {
    row[plan.column] = referenceId(value) ?? null; // an embedded record becomes a reference
  } else if (typeof value === 'boolean') {
    row[plan.column] = value ? 1 : 0;
  } else {
    row[plan.column] = value;
  }
}

/**
 * The row of a record for `table`. Fields are taken in order; a later field
 * that maps to the same column wins. Every resulting column must exist in the
 * table, or the write fails in the engine.
 *
 * `overrides` map as `{ ...record, ...overrides }` would, without that copy of every record of a
 * bulk write: each replaces the record's own field in its place, or comes after the record's fields.
 */
export function recordToRow(table: string, record: DataRecord, overrides?: DataRecord): Row {
  const row: Row = {};
  const valueOf = (field: string) => (overrides && Object.hasOwn(overrides, field) ? overrides : record)[field];
  for (const field of Object.keys(record)) putField(table, row, field, valueOf(field));
  if (overrides) {
    for (const field of Object.keys(overrides)) {
      if (!Object.hasOwn(record, field)) putField(table, row, field, overrides[field]);
    }
  }
  applyTableRules(table, valueOf, row);
  return row;
}

/** Columns some tables derive from a reference of several kinds ({id, model}). */
function applyTableRules(table: string, fieldOf: (field: string) => unknown, row: Row): void {
  switch (table) {
    case 'equipment_assignments': {
      const assignedTo = fieldOf('assignedTo');
      if (isPlainObject(assignedTo) && assignedTo.model !== undefined && assignedTo.model !== null) {
        row.assigned_to_model = assignedTo.model;
      }
      return;
    }
    case 'maintenance_logs': {
      const ref = fieldOf('ref');
      if (isPlainObject(ref) && ref.model !== undefined && ref.model !== null) {
        row.item_type = ref.model;
        if (ref.id !== undefined && ref.id !== null) row.item_id = String(ref.id);
      }
      if (isSet(row.item_type) && !isSet(row.item_type_ref)) row.item_type_ref = row.item_type;
      return;
    }
    case 'disciplinary_records':
      if (isSet(row.category)) row.type = row.category;
      return;
  }
}

function isSet(value: unknown): boolean {
  return value !== undefined && value !== null && value !== '';
}

function parseJsonOr(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

function looksLikeJson(text: string): boolean {
  return text.startsWith('{') || text.startsWith('[') || text === 'true' || text === 'false';
}

/**
 * The record of a row of `table` (a table or view): every column as its
 * camelCase field, JSON columns parsed. Integers stay integers, so flags read
 * back as 1 and 0. No row gives null.
 */
export function rowToRecord(table: string, row: Row | null | undefined): DataRecord | null {
  if (!row) return null;
  const record: DataRecord = {};
  for (const [column, value] of Object.entries(row)) {
    const field = toCamelCase(column);
    if (isJsonColumn(table, column)) {
      const empty = value === null || value === undefined || value === '' || value === 0;
      record[field] = empty ? null : typeof value === 'string' ? parseJsonOr(value) : value;
    } else if (typeof value === 'string' && looksLikeJson(value)) {
      record[field] = parseJsonOr(value);
    } else {
      record[field] = value;
    }
  }
  if (table === 'sessions_with_terms') attachTermLists(record);
  return record;
}

function parseListOrEmpty(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return [];
  }
}

/** Terms inside a session row carry their assessment ids and holidays as text; screens want lists. */
function attachTermLists(record: DataRecord): void {
  if (!Array.isArray(record.terms)) return;
  record.terms = record.terms.map((term: unknown) => {
    if (!isPlainObject(term)) return term;
    const copy: DataRecord = { ...term };
    const cassIds = term.cassIds;
    copy.cass = typeof cassIds === 'string' ? parseListOrEmpty(cassIds) : (cassIds ?? []);
    if (typeof term.holidayIds === 'string') copy.holidayIds = parseListOrEmpty(term.holidayIds);
    return copy;
  });
}

/** Whether a record carries a field that is never stored (see `stripServerOnlyFields`). */
export function hasServerOnlyFields(record: unknown): boolean {
  if (!isPlainObject(record)) return false;
  for (const field of SERVER_ONLY_FIELDS) if (Object.hasOwn(record, field)) return true;
  return false;
}

/**
 * A shallow copy of a record without the fields that are never stored, and without `alsoLeaveOut`
 * when given; other values come back unchanged.
 */
export function stripServerOnlyFields<T>(record: T, alsoLeaveOut?: string): T {
  if (!isPlainObject(record)) return record;
  const copy: DataRecord = {};
  for (const [field, value] of Object.entries(record)) {
    if (!SERVER_ONLY_FIELDS.has(field) && field !== alsoLeaveOut) copy[field] = value;
  }
  return copy as T;
}
