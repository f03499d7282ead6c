/**
 * A filter object of a list screen to the `WhereClause` of a paged read:
 * each camelCase key becomes its column, each value its condition.
 */
import type { SqlValue } from './sqlBridge';
import type { WhereClause } from './recordReads';

export type FilterValue =
  | SqlValue
  | readonly SqlValue[]
  | {
      isNull?: boolean;
      eq?: SqlValue;
      neq?: SqlValue;
      gte?: SqlValue;
      lte?: SqlValue;
      gt?: SqlValue;
      lt?: SqlValue;
      in?: readonly SqlValue[];
      notIn?: readonly SqlValue[];
    };

export type Filters = Record<string, FilterValue>;

const FIELD = /^[A-Za-z_][A-Za-z0-9_]*$/;

function isBlank(value: unknown): boolean {
  return value === null || value === undefined || value === '';
}

function columnOf(field: string): string {
  // Keys are written by screens; anything but a plain name would be SQL text.
  if (!FIELD.test(field)) throw new Error(`Invalid filter field "${field}"`);
  return field.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`).toLowerCase();
}

function list(column: string, op: 'IN' | 'NOT IN', values: readonly SqlValue[], params: SqlValue[]): string {
  params.push(...values);
  return `${column} ${op} (${values.map(() => '?').join(', ')})`;
}

/** The where clause of a filter object, or undefined when no key gives a condition. */
export function buildWhereClause(filters: unknown): WhereClause | undefined {
  if (typeof filters !== 'object' || filters === null || Array.isArray(filters)) return undefined;
  const conditions: string[] = [];
  const params: SqlValue[] = [];
  for (const [field, value] of Object.entries(filters as Filters)) {
    if (isBlank(value)) continue;
    const column = columnOf(field);
    if (Array.isArray(value)) {
      if (value.length > 0) conditions.push(list(column, 'IN', value, params));
      continue;
    }
    if (typeof value === 'object' && value !== null) {
      const v = value as Exclude<FilterValue, SqlValue | readonly SqlValue[]>;
      if (v.isNull !== undefined) {
        conditions.push(`${column} ${v.isNull ? 'IS NULL' : 'IS NOT NULL'}`);
      } else if (!isBlank(v.eq)) {
        conditions.push(`${column} = ?`);
        params.push(v.eq);
      } else if (!isBlank(v.neq)) {
        conditions.push(`${column} != ?`);
        params.push(v.neq);
      } else {
        const bounds = [
          ['gte', '>='],
          ['lte', '<='],
          ['gt', '>'],
          ['lt', '<'],
        ] as const;
        for (const [key, op] of bounds) {
          if (v[key] !== undefined) {
            conditions.push(`${column} ${op} ?`);
            params.push(v[key]);
          }
        }
        if (Array.isArray(v.in) && v.in.length > 0) conditions.push(list(column, 'IN', v.in, params));
        if (Array.isArray(v.notIn) && v.notIn.length > 0) conditions.push(list(column, 'NOT IN', v.notIn, params));
      }
      continue;
    }
    conditions.push(`${column} = ?`);
    params.push(typeof value === 'boolean' ? (value ? 1 : 0) : value);
  }
  return conditions.length > 0 ? { clause: conditions.join(' AND '), params } : undefined;
}
